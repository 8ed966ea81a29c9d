/*
 * Runs the sales-conditions screen. All rows are loaded into a local work table, which the browse
 * shows in one of two orders. Each edit goes through a Gets form and is saved with
 * guardar_condicion. After a successful save, the form's values are copied into the work table
 * instead of querying again, so a failed save leaves the list as it was. Access to the screen is
 * checked once on entry, and access to editing is checked on every edit or add.
 */
#include "maestros/condvtas.h"

#include <string>

#include "base/notify.h"
#include "base/picture.h"
#include "base/text.h"
#include "comun/ayuda_sistemas.h"
#include "comun/carga_lista.h"
#include "comun/permisos.h"
#include "kit/browse.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/routines.h"
#include "maestros/condvtas_datos.h"
#include "maestros/consultas.h"

namespace ventas::maestros {

namespace {

constexpr char kEncabezado[] =
    "Nivel  Cod  Descripción                              Plazo Pagos Docum Activo";
constexpr char kAyuda[] = "[Enter]Editar     [Ins]Agregar     [F5]Cambiar orden     [Escape]Salir";
// These numbers must match the order in which tabla_condvtas calls add_order: description first,
// then level.
constexpr int kOrdenDescripcion = 1;
constexpr int kOrdenNivel = 2;

std::string si_no(bool flag) {
  return flag ? "SI" : "NO";
}

// Level and days are formatted with the "999" picture, and the three flags appear as SI or NO.
std::string linea_condicion(const kit::Row& r) {
  return "  " + format_picture(r.number("N_NIVEL"), "999") + "  " + r.text("C_CONDVTA") + "  " +
         r.text("C_DESCRIP") + "  " + format_picture(r.number("N_DIAS"), "999") + "   " +
         si_no(r.logical("L_PAGO")) + "    " + si_no(r.logical("L_DOCUM")) + "     " +
         si_no(r.logical("L_ACTIVO")) + "   ";
}

std::string sn(bool flag) {
  return flag ? "S" : "N";
}

// The values must follow Condicion's member order: code, description, level, days, then the three
// flags turned back into the "S"/"N" the form expects.
Condicion condicion_actual(const kit::LocalTable& tabla) {
  return {tabla.text("C_CONDVTA"),      tabla.text("C_DESCRIP"),     tabla.number("N_NIVEL"),
          tabla.number("N_DIAS"),       sn(tabla.logical("L_PAGO")), sn(tabla.logical("L_DOCUM")),
          sn(tabla.logical("L_ACTIVO"))};
}

bool es_sn(const std::string& value) {
  return value == "S" || value == "N";
}

// The lambdas hold c by reference, so c must outlive the reads of gets. The code can be typed only
// for a new condition. Its check fails, and warns, when the code already exists.
void agregar_campos(kit::Gets& gets, Condicion& c, bool nuevo) {
  gets.add(8, 15, "Código     :", c.codigo, "@!").when([nuevo] { return nuevo; }).valid([&c] {
    return !EXISTE_CONDVTA(c.codigo, true);
  });
  gets.add(9, 15, "Descripción:", c.descripcion).valid([&c] {
    return !trim(c.descripcion).empty();
  });
  gets.add(11, 15, "Nivel :", c.nivel, "999");
  gets.add(13, 15, "Plazo de pago (Dias):", c.dias, "999");
  gets.add(15, 15, "Debe obligatoriamente dejar un pago (S/N)", c.pago, "!").valid([&c] {
    return es_sn(c.pago);
  });
  gets.add(16, 15, "Aceptar documentos en parte de pago (S/N)", c.documentos, "!").valid([&c] {
    return es_sn(c.documentos);
  });
  gets.add(18, 15, "Activo (S/N)", c.activo, "!").valid([&c] { return es_sn(c.activo); });
}

// The separators at rows 10, 12, 14 and 17 fall between the field groups placed at rows 8–9, 11,
// 13, 15–16 and 18.
void dibujar_formulario() {
  kit::BOX(7, 13, 19, 67);
  for (int row : {10, 12, 14, 17}) kit::DISPLINEA(row, 13, 67);
}

// A save the server refused is told as the session helpers told it.
bool grabar(bool nuevo, const Condicion& c) {
  db::Result<bool> hecho = guardar_condicion(nuevo, c);
  if (!hecho) notify::info("Error: " + hecho.error().text);
  return hecho.ok();
}

// Code and description are trimmed the same way guardar_condicion trims them, so the work table
// shows the row as it was stored.
void escribir_fila(kit::LocalTable& tabla, bool nuevo, const Condicion& c) {
  if (nuevo) tabla.append();
  tabla.replace("C_CONDVTA", std::string(trim(c.codigo)));
  tabla.replace("C_DESCRIP", std::string(trim(c.descripcion)));
  tabla.replace("N_DIAS", c.dias);
  tabla.replace("N_NIVEL", c.nivel);
  tabla.replace("L_PAGO", c.pago == "S");
  tabla.replace("L_DOCUM", c.documentos == "S");
  tabla.replace("L_ACTIVO", c.activo == "S");
}

// The edit permission is checked on each key press, not once for the whole screen.
void editar(kit::Browse& lista, bool nuevo) {
  if (!comun::SISTEMA_PERMITE("acc_add_condvtas")) return;
  // Only an add moves the browse to its first line, so the new row can appear in its sorted place.
  if (EDICION(nuevo, lista.table()) && nuevo) lista.to_first_line();
}

void dibujar_pantalla() {
  kit::say(3, 5, "Condiciones de ventas");
  kit::BOX(4, 5, 33, 95, "+gr/bg");
  kit::MSG(kAyuda);
}

}  // namespace

kit::LocalTable tabla_condvtas() {
  kit::LocalTable tabla("CONDVTAS", {{"C_CONDVTA", kit::FieldType::Text, 3},
                                     {"C_DESCRIP", kit::FieldType::Text, 40},
                                     {"N_DIAS", kit::FieldType::Number, 3},
                                     {"N_NIVEL", kit::FieldType::Number, 3},
                                     {"L_PAGO", kit::FieldType::Logical, 1},
                                     {"L_DOCUM", kit::FieldType::Logical, 1},
                                     {"L_ACTIVO", kit::FieldType::Logical, 1}});
  tabla.add_order([](const kit::Row& r) { return upper_latin(r.text("C_DESCRIP")); });
  // Levels are compared as text, so they go in zero-padded and offset to keep -1 first.
  tabla.add_order([](const kit::Row& r) { return STRZERO(r.number("N_NIVEL") + 1000, 5); });
  tabla.set_order(kOrdenDescripcion);
  return tabla;
}

bool cargar_condvtas(kit::LocalTable& tabla) {
  db::Result<std::size_t> cargadas = comun::cargar_lista(tabla, leer_condvtas());
  if (!cargadas) notify::console("Error:" + cargadas.error().text);
  return cargadas.ok();
}

// Esc, or leaving without changing anything, returns false before anything is asked or written.
// The save comes before the work table is touched.
bool EDICION(bool lNuevo, kit::LocalTable& tabla) {
  kit::ScreenGuard keep;
  Condicion c = lNuevo ? Condicion() : condicion_actual(tabla);
  dibujar_formulario();
  kit::Gets gets;
  agregar_campos(gets, c, lNuevo);
  // Returning here lets the ScreenGuard restore the screen under the form.
  if (gets.read() == kit::Key::Esc || !gets.updated()) return false;
  if (!kit::CONFIRMA("Confirma grabar") || !grabar(lNuevo, c)) return false;
  escribir_fila(tabla, lNuevo, c);
  return true;
}

void ABM_CONDVTAS() {
  if (!comun::SISTEMA_PERMITE("acc_ver_condvtas")) return;
  // F1 looks fields up; this screen has none, so the key does nothing here.
  kit::ScopedHotKey sin_ayuda(kit::Key::F1, {});
  kit::ScreenGuard keep;
  kit::LocalTable tabla = tabla_condvtas();
  // A failed load leaves the screen before anything is drawn.
  if (!cargar_condvtas(tabla)) return;
  dibujar_pantalla();
  kit::Browse lista(tabla, {5, 6, 32, 94}, "+w/bg,+w/r");
  lista.heading(kEncabezado)
      .line(linea_condicion)
      .on_edit([](kit::Browse& l) { editar(l, false); })
      .on_add([](kit::Browse& l) { editar(l, true); })
      .on_key(kit::Key::F5,
              [](kit::Browse& l) {
                // F5 switches between the two orders. It then moves to the top of the table and to
                // the list's first line, so the browse redraws from the start of the new order.
                l.table().set_order(l.table().order() == kOrdenDescripcion ? kOrdenNivel
                                                                           : kOrdenDescripcion);
                l.table().go_top();
                l.to_first_line();
              })
      .on_key(kit::ctrl(kit::Key::F6),
              [](kit::Browse&) { comun::HELP_SISTEMAS_VER("ABM_CONDVTAS"); })
      .on_key(kit::alt(kit::Key::F6),
              [](kit::Browse&) { comun::HELP_SISTEMAS_CFG("ABM_CONDVTAS"); });
  lista.run();
}

}  // namespace ventas::maestros
