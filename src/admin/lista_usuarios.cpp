// The users list: its work area, the searches and the keys of the screen.
#include <string>

#include "admin/accesos.h"
#include "admin/usuario.h"
#include "admin/usuarios.h"
#include "admin/usuarios_datos.h"
#include "base/notify.h"
#include "base/picture.h"
#include "comun/carga_lista.h"
#include "comun/consulta.h"
#include "comun/passroot.h"
#include "comun/permisos.h"
#include "kit/browse.h"
#include "kit/console.h"
#include "kit/routines.h"

namespace ventas::admin {

namespace {

// When the text is all blanks, find_last_not_of returns npos, and npos + 1 wraps to 0, giving an
// empty string.
std::string rtrim(std::string_view text) {
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

constexpr char kEstado[] =
    "[F4]Accesos   [F8]Filtro   [Enter]Buscar/Modificar   [INS]Agregar   [Control+Enter]Otros "
    "accesos";
constexpr char kEncabezado[] =
    "Usuario         Nombre                                   Mail                               "
    "  Activo";

kit::LocalTable area_de_trabajo() {
  kit::LocalTable tabla("USUARIOS", {{"USUARIO", kit::FieldType::Text, 15},
                                     {"NOMBRE", kit::FieldType::Text, 40},
                                     {"MAIL", kit::FieldType::Text, 50},
                                     {"L_ACTIVO", kit::FieldType::Logical, 1}});
  // Rows are ordered by the uppercased name, so case does not affect the order.
  tabla.set_order(tabla.add_order([](const kit::Row& r) { return upper_latin(r.text("NOMBRE")); }));
  return tabla;
}

std::string linea_usuario(const kit::Row& r) {
  // Only the mail is cut or padded, to 40 characters; the other fields keep their stored widths.
  return r.text("USUARIO") + " " + r.text("NOMBRE") + " " + comun::ajustado(r.text("MAIL"), 40) +
         " " + (r.logical("L_ACTIVO") ? "SI" : "NO");
}

// Fills the work area with the users the search finds, in name order.
void cargar(kit::LocalTable& tabla, Busqueda busqueda, std::string_view nombre = {}) {
  // On failure the table is left unchanged and the count is not redrawn.
  db::Result<std::size_t> cargadas = comun::cargar_lista(tabla, buscar_usuarios(busqueda, nombre));
  if (!cargadas) {
    notify::console("Error:" + cargadas.error().text);
    return;
  }
  // Row 33 is redrawn first so that the previous count is cleared before the new one is printed.
  kit::DISPLINEA(33, 0, kit::MAXCOL(), "+g/b");
  kit::say(33, 55, "(" + std::to_string(tabla.count()) + ")", "+g/b");
}

// The search by the name: its beginning, or anywhere in it (the F8 filter), the
// typed text taken literally.
void buscar(kit::Browse& list, bool filtro) {
  {
    kit::ScreenGuard keep(20, 50, 22, 65);
    kit::BOX(20, 50, 22, 65, "+w/r");
    kit::say(21, 52, "Buscando...", "+gr/r");
    kit::console().refresh();
    const std::string& texto = list.search_text();
    cargar(list.table(), filtro ? Busqueda::Contiene : Busqueda::Prefijo, texto);
  }
  // The mark goes after the count that cargar printed on the same row.
  if (filtro) kit::say(33, 80, "(filtro)", "+g/b");
  list.to_first_line();
}

std::string login_resaltado(kit::Browse& list) {
  // USUARIO is a 15-character field; its trailing blanks are cut before the login is used.
  return rtrim(list.table().text("USUARIO"));
}

// A protected login is opened or changed only after the supervisor password.
bool puede_abrir(const std::string& login) {
  // An unprotected login never asks for the supervisor password, because of the short-circuit.
  return !es_usuario_protegido(login) || comun::PASSROOT();
}

void dibujar_pantalla() {
  kit::set_colour("w/b,r/w,,,n/w");
  kit::clear_area({2, 0, kit::MAXROW(), kit::MAXCOL()}, "+g/b");
  kit::say(2, 34, "Usuarios de Sistemas", "+w/b");
  kit::DISPLINEA(3, 0, kit::MAXCOL(), "+g/b");
  kit::DISPLINEA(33, 0, kit::MAXCOL(), "+g/b");
  kit::say(34, 30, "Buscar:<", "+g/b");
  kit::say(34, 88, ">", "+g/b");
  kit::MSG(kEstado);
}

void instalar_teclas(kit::Browse& list) {
  list.on_search([](kit::Browse& l) { buscar(l, false); })
      .on_clear([](kit::Browse& l) {
        l.table().zap();
        kit::DISPLINEA(33, 0, kit::MAXCOL(), "+g/b");
      })
      .on_add([](kit::Browse& l) { SETUSUARIO({}, &l.table()); })
      // After a search the text stays: Enter belongs to the search until it is cleared.
      .on_edit([](kit::Browse& l) {
        // While search text remains, Enter belongs to the search, so nothing is opened.
        if (!l.search_text().empty()) return;
        const std::string login = login_resaltado(l);
        if (puede_abrir(login)) SETUSUARIO(login, &l.table());
      })
      .on_key(kit::ctrl(kit::Key::Enter),
              [](kit::Browse& l) {
                // eof means no row is highlighted, for example when the table is empty.
                if (l.table().eof()) return;
                // Control+Enter always asks for the supervisor password, whether or not the login
                // is protected.
                if (comun::PASSROOT()) EDIT_USUARIO(login_resaltado(l), &l.table());
              })
      .on_key(kit::Key::F4,
              [](kit::Browse& l) {
                if (l.table().eof()) return;
                const std::string login = login_resaltado(l);
                if (puede_abrir(login)) ACCESOS(login);
              })
      .on_key(kit::Key::F8,
              [](kit::Browse& l) {
                // F8 with no search text does nothing.
                if (!l.search_text().empty()) buscar(l, true);
              })
      // Right steps down the list as Down does (Left is the look-up's pick).
      .on_key(kit::Key::Right, [](kit::Browse& l) { l.move(kit::Key::Down); });
}

}  // namespace

void ABM_USUARIOS(bool pickMode) {
  // Without the acc_admin_usuarios permission, the user must both confirm and give the
  // administrator password; declining either one leaves.
  if (!comun::SISTEMA_PERMITE("acc_admin_usuarios") &&
      (!kit::CONFIRMA("Desea ingresar password de administrador") || !comun::PASSROOT())) {
    return;
  }
  kit::ScreenGuard keep;
  dibujar_pantalla();
  kit::LocalTable tabla = area_de_trabajo();
  // Every user is loaded before the first search.
  cargar(tabla, Busqueda::Todos);
  kit::Browse list(tabla, {4, 0, 32, kit::MAXCOL()}, "w/b,+w/bg");
  list.heading(kEncabezado).line(linea_usuario).search_at(34, 38, 50).lookup(pickMode);
  instalar_teclas(list);
  const kit::BrowseResult result = list.run();
  // In lookup mode, Left on a picked row hands the login back by queuing it as typed text followed
  // by Enter.
  if (result.key == kit::Key::Left && result.picked) {
    // Moves the table to the picked row so that text("USUARIO") reads it.
    tabla.go_to(*result.picked);
    kit::console().push_text(rtrim(tabla.text("USUARIO")));
    kit::console().push_key(kit::Key::Enter);
  }
}

}  // namespace ventas::admin
