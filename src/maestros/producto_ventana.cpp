/*
 * Builds and runs the Centro de Costos window: three grids for the classification levels above two
 * tabs, the product list and a sales page. Selecting a row in a level refills the level below,
 * clearing deeper ones. It then lists the products under the prefix of the selected numbers,
 * filtered by the type given at creation and, in look-up mode, by the active flag. Context menus
 * add, rename and delete tree nodes and open the product and stock forms. In look-up mode a
 * double-clicked code and Enter go to the console before the window closes.
 */
#include <string>
#include <vector>

#include "comun/permisos.h"
#include "kit/console.h"
#include "kit/form.h"
#include "kit/windows.h"
#include "maestros/internal/productos.h"
#include "maestros/producto_arbol.h"
#include "maestros/productos.h"

namespace ventas::maestros {

namespace {

// Control names of the level grids indexed 0 to 2; kTitulos holds their captions at the same
// index.
constexpr const char* kNiveles[] = {"grd_familia", "grd_subfamilia", "grd_subsub"};
constexpr const char* kTitulos[] = {"Familia", "Sub-Familia", "Sub-Clasificación"};

// The window's state: which node is selected at each level and how the
// product list is filtered.
class CentroCostos {
 public:
  // Controls are created before on_open is set, so loading the families and focusing the search
  // box find them when the window opens.
  CentroCostos(bool help, std::string_view tipo)
      : form_("win_centro_costos", "Centro de Costos", 955, 669), help_(help), tipo_(tipo) {
    armar_arbol();
    armar_busqueda();
    armar_paginas();
    form_.on_open = [this] {
      cargar_nivel(0);
      form_.focus("txt_buscar");
    };
  }
  void run() { form_.run(); }

 private:
  kit::Grid& nivel(int n) const { return form_.get<kit::Grid>(kNiveles[n]); }
  kit::Grid& productos() const { return form_.get<kit::Grid>("grd_productos"); }

  // The selected number of a level, 0 when none.
  int numero(int n) const {
    const kit::Grid& grid = nivel(n);
    const int row = grid.selected_row();
    if (row < 0) return 0;
    // Column 0 holds the level's number, read as a Decimal and narrowed to int.
    return static_cast<int>(std::get<Decimal>(grid.value(row, 0)).to_int());
  }
  // Levels below n are zeroed, so nodo(0) with family 3 selected is {3, 0, 0} even when deeper
  // rows are selected.
  NodoArbol nodo(int n) const {
    return {numero(0), n >= 1 ? numero(1) : 0, n >= 2 ? numero(2) : 0};
  }
  // The deepest level with a selection; -1 when none.
  int nivel_elegido() const {
    // Walks down while the next level has a selection: family and sub-family selected give 1,
    // nothing selected gives -1.
    int n = -1;
    while (n < 2 && numero(n + 1) != 0) ++n;
    return n;
  }

  void armar_arbol() {
    for (int n = 0; n < 3; ++n) {
      // The three grids sit 310 pixels apart, at x = 10, 320 and 630.
      kit::Grid& grid = form_.add<kit::Grid>(kNiveles[n], {10 + n * 310, 30, 300, 200});
      grid.columns = {{"Nº", 35, kit::Align::Right}, {"Descripción", 250}};
      // Levels 0 and 1 refill the next level before listing, so the lower grids and the list
      // follow the new row; a negative row does nothing.
      grid.on_row_change = [this, n](int row) {
        if (row < 0) return;
        if (n < 2) cargar_nivel(n + 1);
        listar(n);
      };
      grid.on_double_click = [this, n] { modificar(n); };
      grid.context_menu = {{"Agregar", [this, n] { agregar(n); }},
                           {"Modificar", [this, n] { modificar(n); }},
                           {"Eliminar", [this, n] { eliminar(n); }}};
      // Skipping the first four characters drops "grd_", so grd_familia gets the label
      // lbl_familia.
      form_.add<kit::Label>(std::string("lbl_") + (kNiveles[n] + 4), {10 + n * 310, 10, 300, 18})
          .set_caption(kTitulos[n]);
    }
    // Products are added only from the deepest level, where all three numbers of the code prefix
    // are chosen.
    nivel(2).context_menu.push_back({"Agregar Producto", [this] { agregar_producto(); }});
  }

  void armar_busqueda() {
    form_.add<kit::Frame>("frm_buscar", {10, 240, 600, 50}).caption = "Descripción";
    auto& buscar = form_.add<kit::TextBox>("txt_buscar", {20, 260, 400, 22});
    buscar.max_length = 40;
    // Enter lists with the search text under the deepest selection.
    buscar.on_enter = [this] { listar(nivel_elegido()); };
    form_.add<kit::Button>("btn_todos", {630, 255, 100, 28}).caption = "Todos";
    form_.get<kit::Button>("btn_todos").on_click = [this] { todos(); };
  }

  void armar_paginas() {
    auto& tabs = form_.add<kit::Tabs>("tab_paginas", {10, 300, 930, 355});
    tabs.pages = {"Productos", "Ventas"};
    armar_productos();
    armar_ventas();
  }

  void armar_productos() {
    auto& grid = form_.add<kit::Grid>("grd_productos", {10, 30, 905, 310});
    grid.tabs = "tab_paginas";
    // Column order must match the values listar passes to add_row.
    grid.columns = {{"Código", 100},
                    {"Descripción", 300},
                    {"Unid", 70, kit::Align::Centre},
                    {"Cuenta", 70, kit::Align::Right, "@E 999,999,999"},
                    {"Costo", 90, kit::Align::Right, "@E 999,999,999"},
                    {"Precio", 90, kit::Align::Right, "@E 999,999,999"},
                    {"Ctrl-Stk", 60, kit::Align::Centre},
                    {"Activo", 60, kit::Align::Centre}};
    grid.on_double_click = [this] { elegir_producto(); };
    grid.context_menu = {{"Modificar", [this] { modificar_producto(); }},
                         {"Eliminar", [] { kit::MSGINFO2("No implementado"); }},
                         {"Ajustar stock", [this] { ajustar_stock(); }}};
  }

  // The sales page holds its controls only; it computes nothing yet.
  void armar_ventas() {
    // Moves a control to page 1 of tab_paginas, the Ventas page.
    auto en_ventas = [](kit::Control& control) {
      control.tabs = "tab_paginas";
      control.page = 1;
    };
    en_ventas(form_.add<kit::Label>("lbl_desde", {10, 30, 60, 20}));
    form_.get<kit::Label>("lbl_desde").set_caption("Desde");
    en_ventas(form_.add<kit::DatePicker>("dpk_desde", {70, 30, 120, 22}));
    en_ventas(form_.add<kit::Label>("lbl_hasta", {200, 30, 60, 20}));
    form_.get<kit::Label>("lbl_hasta").set_caption("Hasta");
    en_ventas(form_.add<kit::DatePicker>("dpk_hasta", {260, 30, 120, 22}));
    auto& procesar = form_.add<kit::Button>("btn_procesar", {400, 28, 100, 26});
    procesar.caption = "Procesar";
    procesar.on_click = [] { kit::MSGINFO2("Procesar....."); };
    en_ventas(procesar);
    auto& salir = form_.add<kit::Button>("btn_salir", {510, 28, 100, 26});
    salir.caption = "Salir";
    // Closes the whole window, not only the page.
    salir.on_click = [this] { form_.close(); };
    en_ventas(salir);
    auto& ventas = form_.add<kit::Grid>("grd_ventas", {10, 60, 600, 250});
    ventas.columns = {{"Fecha", 100}, {"Documento", 200}};
    en_ventas(ventas);
    en_ventas(form_.add<kit::Label>("lbl_total", {620, 60, 200, 20}));
    form_.get<kit::Label>("lbl_total").set_caption("Total");
  }

  // Fills a level and empties the levels below it.
  void cargar_nivel(int n) {
    // Levels n to 2 are emptied first, so no stale lower rows survive. The parent key carries the
    // family, plus the sub-family only when filling level 2.
    for (int m = n; m < 3; ++m) nivel(m).clear();
    db::Result<std::vector<Clasificacion>> entradas =
        leer_clasificaciones(n, {numero(0), n == 2 ? numero(1) : 0, 0});
    if (!entradas) {
      kit::MSGSTOP("Error al recuperar datos");
      return;
    }
    for (const Clasificacion& c : *entradas) nivel(n).add_row({c.numero, c.descripcion});
  }

  // Two digits per level down to n: family 1 and sub-family 12 at n = 1 give 0112, and n = -1
  // gives an empty prefix.
  std::string prefijo(int n) const {
    std::string text;
    for (int m = 0; m <= n; ++m) text += detail::con_ceros(numero(m), 2);
    return text;
  }

  // help_ also serves as the active-only filter. The grid is cleared before the query, so a failed
  // query leaves it empty.
  void listar(int n, bool con_texto = true) {
    const std::string texto = con_texto ? form_.get<kit::TextBox>("txt_buscar").value() : "";
    FiltroProductos filtro{prefijo(n), tipo_, texto, help_};
    std::vector<FilaProducto> filas;
    productos().clear();
    if (!listar_productos(filtro, filas)) return;
    for (const FilaProducto& f : filas) {
      productos().add_row({f.codigo, f.descripcion, f.unidad, f.cuenta, f.costo, f.precio,
                           std::string(f.ctrl_stk ? "SI" : "NO"),
                           std::string(f.activo ? "SI" : "NO")});
    }
  }

  // Every product of the type and active filters: no selection, no search text.
  void todos() {
    cargar_nivel(0);
    // -1 gives the empty prefix, and false skips the search box without clearing it.
    listar(-1, false);
  }

  void agregar(int n) {
    // A child needs its parent selected; at level 0 the empty NodoArbol stands for the root, so a
    // family is added. After a save the level is reloaded, emptying the levels below.
    if (n > 0 && numero(n - 1) == 0) return;
    const std::string descripcion = kit::InputBox("Descripción", "Agregar");
    if (descripcion.empty()) return;
    if (agregar_clasificacion(n == 0 ? NodoArbol{} : nodo(n - 1), descripcion)) cargar_nivel(n);
  }

  void modificar(int n) {
    const int row = nivel(n).selected_row();
    if (row < 0) return;
    const std::string actual = nivel(n).cell_text(row, 1);
    const std::string descripcion = kit::InputBox("Descripción", "Modificar", actual);
    // An empty answer or a failed save leaves the row's caption unchanged.
    if (descripcion.empty() || !modificar_clasificacion(nodo(n), descripcion)) return;
    nivel(n).set_value(row, 1, descripcion);
  }

  void eliminar(int n) {
    const int row = nivel(n).selected_row();
    if (row < 0) return;
    // The row's description goes along with the node; after a deletion the level is reloaded.
    if (eliminar_clasificacion(nodo(n), nivel(n).cell_text(row, 1))) cargar_nivel(n);
  }

  void agregar_producto() {
    // Needs all three levels selected; after a save the list is refreshed under the deepest
    // selection.
    if (numero(2) == 0) return;
    if (ABMPRODUCTO(true, "", numero(0), numero(1), numero(2))) listar(nivel_elegido());
  }

  std::string producto_elegido() const {
    const int row = productos().selected_row();
    return row < 0 ? std::string() : productos().cell_text(row, 0);
  }

  void elegir_producto() {
    const std::string code = producto_elegido();
    if (code.empty()) return;
    // Outside look-up mode a double click opens the product for editing.
    if (!help_) return modificar_producto();
    // The code and Enter are pushed as console input for the calling field.
    kit::console().push_text(code);
    kit::console().push_key(kit::Key::Enter);
    form_.close();
  }

  void modificar_producto() {
    const std::string code = producto_elegido();
    // The list is refreshed only when the form reports a save.
    if (!code.empty() && ABMPRODUCTO(false, code)) listar(nivel_elegido());
  }

  void ajustar_stock() {
    const std::string code = producto_elegido();
    if (!code.empty()) AJUSTARSTOCK(code);
  }

  kit::Form form_;
  bool help_;
  std::string tipo_;
};

}  // namespace

void ABM_PRODUCTOS() {
  // Without the right the call returns with no message; otherwise the window opens outside look-up
  // mode with type A.
  if (!comun::SISTEMA_PERMITE("acc_ver_productos")) return;
  ABM_PRODUCTOS_VELMORA();
}

void ABM_PRODUCTOS_VELMORA(bool lHelp, std::string_view cTipo) {
  CentroCostos ventana(lHelp, cTipo);
  ventana.run();
}

}  // namespace ventas::maestros
