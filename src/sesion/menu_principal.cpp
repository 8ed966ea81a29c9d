#include "sesion/menu_principal.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "admin/usuarios.h"
#include "ctacte/ctacte.h"
#include "db/origen.h"
#include "kit/console.h"
#include "kit/form.h"
#include "kit/menus.h"
#include "kit/routines.h"
#include "kit/windows.h"
#include "maestros/clientes.h"
#include "maestros/condvtas.h"
#include "maestros/productos.h"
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

// An option whose screen comes with a later version of the program.
Accion pendiente(std::string opcion) {
  return [opcion] { aun_no_disponible(opcion); };
}

// A light-bar sub-menu in its box; Esc returns without action.
void submenu(Rect caja, const std::vector<Opcion>& opciones) {
  ScreenGuard keep;
  set_colour("n/bg,b/w");
  BOX(caja.top, caja.left, caja.bottom, caja.right, "n/bg");
  kit::Menu menu;
  int fila = caja.top + 1;
  for (const Opcion& o : opciones) menu.prompt(fila++, caja.left + 1, o.texto);
  const int eleccion = menu.choose();
  if (eleccion > 0) opciones[eleccion - 1].accion();
}

void submenu_guias() {
  submenu({3, 20, 6, 38}, {{" Guías de Ventas ", pendiente("Guías de Ventas")},
                           {" Guías NO Ventas ", pendiente("Guías NO Ventas")}});
}

void submenu_iva() {
  submenu({20, 20, 24, 40}, {{"Reporte I.V.A.", pendiente("Reporte I.V.A.")},
                             {"Libro I.V.A.", pendiente("Libro I.V.A.")},
                             {"Archivo I.V.A. CSV", pendiente("Archivo I.V.A. CSV")}});
}

void submenu_estadisticas() {
  submenu({21, 20, 26, 44}, {{"Estadísticas", pendiente("Estadísticas")},
                             {"Informe ventas planilla", pendiente("Informe ventas planilla")},
                             {"Ranking Ventas", pendiente("Ranking Ventas")},
                             {"Informe Anual Ventas", pendiente("Informe Anual Ventas")}});
}

void reorganizar_cuentas() {
  if (CONFIRMA("Reorganizar Cuentas Corrientes")) ctacte::REORGANIZACTACTE();
}

void submenu_otras() {
  submenu({17, 20, 35, 48},
          {{"Depósitos por ventas", pendiente("Depósitos por ventas")},
           {"Centralizar Ventas", pendiente("Centralizar Ventas")},
           {"Reorganizar Cuentas", reorganizar_cuentas},
           {"Permisos usuarios", [] { admin::ABM_USUARIOS(); }},
           {"Autorizaciones", pendiente("Autorizaciones")},
           {"Archivo Cond. Ventas", [] { maestros::ABM_CONDVTAS(); }},
           {"Registrar Folios Vtas.", pendiente("Registrar Folios Vtas.")},
           {"Compensaciones", pendiente("Compensaciones")},
           {"ChangeLog Sistemas", pendiente("ChangeLog Sistemas")},
           {"Responsables Docum. XML", RESPONSABLECOMPRASXML},
           {"Control Refacturar Docum", pendiente("Control Refacturar Docum")},
           {"Rendiciones", pendiente("Rendiciones")},
           {"Datos Clientes", pendiente("Datos Clientes")},
           {"Planilla Saldos de Clientes", pendiente("Planilla Saldos de Clientes")},
           {"Estadísticas de pagos", [] { ESTADISTICA_PAGOS(); }},
           {"Cód./productos de clientes", [] { EDITCODPRDCLI(); }},
           {"Ordenes de Clientes (OLD)", pendiente("Ordenes de Clientes (OLD)")}});
}

struct Entrada {
  int fila;
  Opcion opcion;
};

// The 23 entries on their rows; entry 23 (leave) has no action of its own.
std::vector<Entrada> entradas(const std::string& codigo_ingreso) {
  const bool velmora = es_empresa_velmora(codigo_ingreso);
  return {
      {3, {"Guías de Despacho", submenu_guias}},
      {5, {"Facturas", pendiente("Facturas")}},
      {6, {"N.Créditos", pendiente("N.Créditos")}},
      {7, {"N.Débitos", pendiente("N.Débitos")}},
      {9, {"Facturas  Export", pendiente("Facturas  Export")}},
      {10, {"N.Crédito Export", pendiente("N.Crédito Export")}},
      {11, {"N.Débito  Export", pendiente("N.Débito  Export")}},
      {13, velmora ? Opcion{"Boletas Electrónicas", pendiente("Boletas Electrónicas")}
                   : Opcion{"Ordenes de clientes", [] { PEDIDOSCLIENTES_WIN(); }}},
      {14, velmora ? Opcion{"Facturas Exentas", pendiente("Facturas Exentas")}
                   : Opcion{"Ordenes pendientes", pendiente("Ordenes pendientes")}},
      {16, {"Ver Saldos Ventas", pendiente("Ver Saldos Ventas")}},
      {17, {"Ver Mov.de Ventas", pendiente("Ver Mov.de Ventas")}},
      {18, {"Vencidos/Por Vencer", pendiente("Vencidos/Por Vencer")}},
      {20, {"Reporte de Pagos", pendiente("Reporte de Pagos")}},
      {21, {"Ingresar pagos", pendiente("Ingresar pagos")}},
      {22, {"Aplicar documentos", pendiente("Aplicar documentos")}},
      {23, {"Generar depósitos", pendiente("Generar depósitos")}},
      {25, {"Rendición de Ventas", pendiente("Rendición de Ventas")}},
      {26, {"Reportes IVA Ventas", submenu_iva}},
      {27, {"Estadísticas Ventas", submenu_estadisticas}},
      {29, {"Archivo de productos", [] { maestros::ABM_PRODUCTOS(); }}},
      {30, {"Archivo de clientes", [] { maestros::ABM_CLIENTES(); }}},
      {32, {"Otras Opciones", submenu_otras}},
      {34, {"Salir del sistema", {}}},
  };
}

constexpr int kSeparadores[] = {4, 8, 12, 15, 19, 24, 28, 31, 33};
constexpr int kSalir = 23;

// Padded to the bar's width; the two entries of 20 characters keep their last
// letter over the box's right side, so their whole name shows.
std::string rellenar(const std::string& texto, int ancho) {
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
    if (std::exchange(bienvenida, false)) BIENVENIDA();
    const int eleccion = esperar_eleccion(menu, ultima);
    clear_area({30, 22, 33, 98}, "b/b");
    set_colour("w/b,r/w");
    clear_area({3, 21, 34, MAXCOL()});
    ultima = eleccion;
    if (eleccion == 0 || eleccion == kSalir) {
      if (CONFIRMA("Desea salir del sistema")) return;
      continue;
    }
    lista[eleccion - 1].opcion.accion();
  }
}

void MENUWINAPLICACIONES() {
  if (is_window_open("form_MenuWinAplicaciones")) return;
  Form form("form_MenuWinAplicaciones", "Aplicaciones", 300, 240);
  form.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  Accion elegida;
  const std::vector<std::pair<std::string, Accion>> botones = {
      {"Informe Stock", pendiente("Informe Stock")},
      {"Admin. Guías", pendiente("Admin. Guías")},
      {"Config. Origen", CONFIG_ORIGEN},
      {"Transf.Empresas", pendiente("Transf.Empresas")},
      {"Datos Clientes", pendiente("Datos Clientes")},
      {"Pedidos Clientes", [] { PEDIDOSCLIENTES_WIN(); }},
      {"Reporte Pagos", [] { ESTADISTICA_PAGOS(); }},
      {"Cód.Produc.Cli", [] { EDITCODPRDCLI(); }},
  };
  for (std::size_t i = 0; i < botones.size(); ++i) {
    const int x = i < 5 ? 10 : 150;
    const int y = 10 + 40 * static_cast<int>(i < 5 ? i : i - 5);
    Button& boton = form.add<Button>("btn_" + std::to_string(i + 1), {x, y, 120, 30});
    boton.caption = botones[i].first;
    boton.on_click = [&form, &elegida, accion = botones[i].second] {
      elegida = accion;
      form.close();
    };
  }
  form.run();
  if (elegida) elegida();
}

}  // namespace ventas::sesion
