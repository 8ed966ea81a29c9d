/*
 * Builds the program's main menu from 23 fixed entries, plus the applications window. Each label
 * is tied to the action a module registered under that name, or to a notice that the screen is not
 * there yet. MENU_PRINCIPAL redraws the bar on every pass, since the actions paint over the
 * screen. It waits for a choice with F3 (reconnect) and F6 (change company) active, then runs the
 * chosen action; on Esc or the last entry it asks before leaving. The applications window only
 * records which button was pressed and runs that action after the window has closed.
 */
#include "sesion/menu_principal.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "db/origen.h"
#include "kit/console.h"
#include "kit/form.h"
#include "kit/menu_registry.h"
#include "kit/menus.h"
#include "kit/routines.h"
#include "kit/windows.h"
#include "sesion/cambio_empresa.h"
#include "sesion/conexion.h"
#include "sesion/no_disponible.h"
#include "sesion/origen_datos.h"
#include "sesion/pantallas.h"
#include "sesion/sesion.h"

namespace ventas::sesion {

namespace {

using namespace ventas::kit;
using Accion = std::function<void()>;

struct Opcion {
  std::string texto;
  Accion accion;
};

// The action a module registered for the option; without one, the option's
// screen comes with a later version of the program.
Accion registrada(std::string opcion) {
  // An empty std::function converts to false, so an unregistered name falls through to the notice.
  if (Accion accion = accion_registrada(opcion)) return accion;
  // The name is moved into the lambda, so the notice can still name the option after the caller's
  // string is gone.
  return [opcion = std::move(opcion)] { aun_no_disponible(opcion); };
}

// An entry whose label is also its name in the registry.
Opcion del_registro(const std::string& texto) {
  return {texto, registrada(texto)};
}

// A light-bar sub-menu in its box; Esc returns without action.
void submenu(Rect caja, const std::vector<Opcion>& opciones) {
  ScreenGuard keep;
  set_colour("n/bg,b/w");
  BOX(caja.top, caja.left, caja.bottom, caja.right, "n/bg");
  kit::Menu menu;
  int fila = caja.top + 1;
  // Entries take consecutive rows starting just below the box's top: in submenu_otras the box from
  // row 17 to 35 holds its 17 entries on rows 18 to 34.
  for (const Opcion& o : opciones) menu.prompt(fila++, caja.left + 1, o.texto);
  const int eleccion = menu.choose();
  // choose counts from 1 and gives 0 on Esc, so only a positive value indexes the list.
  if (eleccion > 0) opciones[eleccion - 1].accion();
}

void submenu_guias() {
  // These labels carry blanks around them, so they differ from the registry names and are not
  // built with del_registro.
  submenu({3, 20, 6, 38}, {{" Guías de Ventas ", registrada("Guías de Ventas")},
                           {" Guías NO Ventas ", registrada("Guías NO Ventas")}});
}

void submenu_iva() {
  submenu({20, 20, 24, 40}, {del_registro("Reporte I.V.A."), del_registro("Libro I.V.A."),
                             del_registro("Archivo I.V.A. CSV")});
}

void submenu_estadisticas() {
  submenu({21, 20, 26, 44}, {del_registro("Estadísticas"), del_registro("Informe ventas planilla"),
                             del_registro("Ranking Ventas"), del_registro("Informe Anual Ventas")});
}

void submenu_otras() {
  submenu({17, 20, 35, 48}, {del_registro("Depósitos por ventas"),
                             del_registro("Centralizar Ventas"),
                             del_registro("Reorganizar Cuentas"),
                             del_registro("Permisos usuarios"),
                             del_registro("Autorizaciones"),
                             del_registro("Archivo Cond. Ventas"),
                             del_registro("Registrar Folios Vtas."),
                             del_registro("Compensaciones"),
                             del_registro("ChangeLog Sistemas"),
                             {"Responsables Docum. XML", RESPONSABLECOMPRASXML},
                             del_registro("Control Refacturar Docum"),
                             del_registro("Rendiciones"),
                             del_registro("Datos Clientes"),
                             del_registro("Planilla Saldos de Clientes"),
                             {"Estadísticas de pagos", [] { ESTADISTICA_PAGOS(); }},
                             {"Cód./productos de clientes", [] { EDITCODPRDCLI(); }},
                             del_registro("Ordenes de Clientes (OLD)")});
}

struct Entrada {
  int fila;
  Opcion opcion;
};

// The 23 entries on their rows; entry 23 (leave) has no action of its own.
std::vector<Entrada> entradas(const std::string& codigo_ingreso) {
  // Entries 8 and 9 (rows 13 and 14) depend on this check; every other row is the same for all
  // companies.
  const bool velmora = es_empresa_velmora(codigo_ingreso);
  // The rows are fixed here. The last entry, "Salir del sistema", has an empty action;
  // MENU_PRINCIPAL tests kSalir before running anything, because calling an empty std::function
  // throws.
  return {
      {3, {"Guías de Despacho", submenu_guias}},
      {5, del_registro("Facturas")},
      {6, del_registro("N.Créditos")},
      {7, del_registro("N.Débitos")},
      {9, del_registro("Facturas  Export")},
      {10, del_registro("N.Crédito Export")},
      {11, del_registro("N.Débito  Export")},
      {13, velmora ? del_registro("Boletas Electrónicas")
                   : Opcion{"Ordenes de clientes", [] { PEDIDOSCLIENTES_WIN(); }}},
      {14, velmora ? del_registro("Facturas Exentas") : del_registro("Ordenes pendientes")},
      {16, del_registro("Ver Saldos Ventas")},
      {17, del_registro("Ver Mov.de Ventas")},
      {18, del_registro("Vencidos/Por Vencer")},
      {20, del_registro("Reporte de Pagos")},
      {21, del_registro("Ingresar pagos")},
      {22, del_registro("Aplicar documentos")},
      {23, del_registro("Generar depósitos")},
      {25, del_registro("Rendición de Ventas")},
      {26, {"Reportes IVA Ventas", submenu_iva}},
      {27, {"Estadísticas Ventas", submenu_estadisticas}},
      {29, del_registro("Archivo de productos")},
      {30, del_registro("Archivo de clientes")},
      {32, {"Otras Opciones", submenu_otras}},
      {34, {"Salir del sistema", {}}},
  };
}

// Rows of the lines that split the bar into groups; each one falls on a row that no entry uses.
constexpr int kSeparadores[] = {4, 8, 12, 15, 19, 24, 28, 31, 33};
// The position of "Salir del sistema" in entradas, counted from 1. It has to change if entries are
// added before it.
constexpr int kSalir = 23;

// Padded to the bar's width; the two entries of 20 characters keep their last
// letter over the box's right side, so their whole name shows.
std::string rellenar(const std::string& texto, int ancho) {
  // Pads to the width with blanks, so "Facturas" (8) gets 11 of them to reach 19. A 20-character
  // label gets none, because max keeps the count from going negative.
  return texto + std::string(std::max(0, ancho - text_width(texto)), ' ');
}

kit::Menu dibujar_menu(const std::vector<Entrada>& lista) {
  set_colour("w/b,r/w");
  clear_area({3, 0, MAXROW(), MAXCOL()});
  MSG("Seleccione opción   -   [Escape] Salir", MAXROW(), 0, MAXCOL() + 1, "w/b", "n/w");
  set_colour("+g/n,+w/g");
  BOX(2, 0, 35, 20, "g/n");
  for (int fila : kSeparadores) DISPLINEA(fila, 0, 20, "g/n");
  kit::Menu menu;
  // Every label is padded to 19, one less than the box's right column 20, so the highlight covers
  // the same width on each row.
  for (const Entrada& e : lista) menu.prompt(e.fila, 1, rellenar(e.opcion.texto, 19));
  BOX(30, 22, 33, 98, "bg/b");
  say(31, 24, "[F3] Reconectar al servidor", "+bg/b");
  say(32, 24, "[F6] Cambiar de empresa", "+bg/b");
  return menu;
}

// F6: a switch that worked redraws the title bar and reloads the table map.
void tecla_cambiar_empresa() {
  if (!CAMBIAREMPRESA(kSistemaCambioEmpresa)) return;
  const Sesion& s = actual();
  PANTALLA(s.empresa, "Sistema Ventas", s.cod_usuario, false);
  db::DB_ORIGEN(s.cod_empresa, "*");
}

void tecla_reconectar() {
  RECONECTAR(actual().servidor, actual().bd_empresa);
}

int esperar_eleccion(const kit::Menu& menu, int inicial) {
  ScopedHotKey f3(Key::F3, tecla_reconectar);
  ScopedHotKey f6(Key::F6, tecla_cambiar_empresa);
  // The hot keys are scoped to the wait, so F3 and F6 do nothing while a chosen action runs.
  return menu.choose(inicial);
}

}  // namespace

std::vector<std::string> textos_menu_principal(const std::string& codigo_ingreso) {
  std::vector<std::string> textos;
  for (const Entrada& e : entradas(codigo_ingreso)) textos.push_back(e.opcion.texto);
  return textos;
}

void MENU_PRINCIPAL() {
  const std::vector<Entrada> lista = entradas(actual().cod_empresa_ingreso);
  int ultima = 1;
  bool bienvenida = true;
  while (true) {
    const kit::Menu menu = dibujar_menu(lista);
    // std::exchange returns the old flag and clears it, so the welcome shows only on the first
    // pass.
    if (std::exchange(bienvenida, false)) BIENVENIDA();
    const int eleccion = esperar_eleccion(menu, ultima);
    // Clears the hot-key box and the area to the right of the bar, where the last action or
    // sub-menu may have drawn.
    clear_area({30, 22, 33, 98}, "b/b");
    set_colour("w/b,r/w");
    clear_area({3, 21, 34, MAXCOL()});
    // The next pass starts the light bar on the entry just chosen.
    ultima = eleccion;
    if (eleccion == 0 || eleccion == kSalir) {
      if (CONFIRMA("Desea salir del sistema")) return;
      continue;
    }
    // lista is indexed from the 1-based choice. Each action returns here, and the loop redraws the
    // menu.
    lista[eleccion - 1].opcion.accion();
  }
}

void MENUWINAPLICACIONES() {
  // A second call while the window is open returns at once, so there is only one such window.
  if (is_window_open("form_MenuWinAplicaciones")) return;
  Form form("form_MenuWinAplicaciones", "Aplicaciones", 300, 240);
  form.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  Accion elegida;
  const std::vector<Opcion> botones = {
      del_registro("Informe Stock"),
      del_registro("Admin. Guías"),
      {"Config. Origen", CONFIG_ORIGEN},
      del_registro("Transf.Empresas"),
      del_registro("Datos Clientes"),
      {"Pedidos Clientes", [] { PEDIDOSCLIENTES_WIN(); }},
      {"Reporte Pagos", [] { ESTADISTICA_PAGOS(); }},
      {"Cód.Produc.Cli", [] { EDITCODPRDCLI(); }},
  };
  for (std::size_t i = 0; i < botones.size(); ++i) {
    // The first five buttons go in the left column and the rest on the right. Button 7 (i = 6)
    // sits at x 150, y 10 + 40 × 1 = 50.
    const int x = i < 5 ? 10 : 150;
    const int y = 10 + 40 * static_cast<int>(i < 5 ? i : i - 5);
    Button& boton = form.add<Button>("btn_" + std::to_string(i + 1), {x, y, 120, 30});
    boton.caption = botones[i].texto;
    // The lambda holds its own copy of the action. form and elegida are captured by reference,
    // which stays valid because form.run blocks in this scope.
    boton.on_click = [&form, &elegida, accion = botones[i].accion] {
      elegida = accion;
      form.close();
    };
  }
  form.run();
  // Closing the window by Esc or its title bar leaves elegida empty, and nothing runs.
  if (!elegida) return;
  // The window is closed: Alt+F11 opens it again from inside the chosen screen.
  HotKeyReentry otra_vez(alt(Key::F11));
  elegida();
}

}  // namespace ventas::sesion
