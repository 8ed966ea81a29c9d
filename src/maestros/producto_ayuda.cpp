/*
 * Shows the product search window and returns the product the user picks, optionally with a
 * warehouse. AyudaProductos builds the form and fills the warehouse combo, then runs it. Pressing
 * Enter in the search box, or changing the stock filter or the warehouse, reruns buscar. Moving
 * along the product grid reloads the right-hand stock grid for the selected row. A double-click or
 * Enter on either grid ends in elegir, which stores the choice in elegido_ and closes the form.
 * Closing it with Esc leaves elegido_ empty, so run returns nothing.
 */
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/notify.h"
#include "kit/form.h"
#include "kit/windows.h"
#include "maestros/ayudas.h"
#include "maestros/ayudas_datos.h"
#include "maestros/internal/productos.h"
#include "maestros/productos.h"

namespace ventas::maestros {

using detail::caracteres;

namespace {

// Length is counted in characters as typed, so a lone "ñ" (two bytes) does not search but "ña"
// does.
constexpr std::size_t kMinimoBusqueda = 2;

class AyudaProductos {
 public:
  AyudaProductos(std::string_view empresa, int bodega, bool solo_stock, bool elige_bodega,
                 std::string_view aviso)
      : form_("win_help_productos", "Productos", 1025, 445),
        elige_bodega_(elige_bodega),
        aviso_(aviso),
        origen_(origen_productos(empresa)) {
    // armar must run first, because cargar_bodegas and the next two lines look up controls by the
    // names armar gives them.
    armar();
    cargar_bodegas(bodega);
    // A starting warehouse turns the stock filter on and enables the combo, which is otherwise
    // enabled only while the filter is on.
    form_.get<kit::CheckBox>("chk_solo_stock").set_checked(bodega != 0 || solo_stock);
    form_.get<kit::ComboBox>("cmb_bodega").enabled = bodega != 0 || solo_stock;
  }

  std::optional<ProductoElegido> run() {
    form_.run();
    return elegido_;
  }

 private:
  kit::Grid& productos() const { return form_.get<kit::Grid>("grd_productos"); }
  kit::Grid& stock() const { return form_.get<kit::Grid>("grd_stock"); }
  bool solo_stock() const { return form_.get<kit::CheckBox>("chk_solo_stock").checked(); }
  int bodega() const {
    const int i = form_.get<kit::ComboBox>("cmb_bodega").selected();
    // Position 0 is "Todas" with number 0, so both all warehouses and no selection give 0. Other
    // positions index numeros_, which is filled in step with the combo items.
    return i < 0 ? 0 : numeros_[i];
  }

  void armar() {
    form_.flags.esc_closes = true;
    form_.add<kit::Label>("lbl_buscar", {10, 12, 60, 20}).set_caption("Buscar");
    auto& caja = form_.add<kit::TextBox>("txt_buscar", {70, 10, 400, 22});
    caja.max_length = 100;
    caja.on_enter = [this] { buscar(); };
    auto& check = form_.add<kit::CheckBox>("chk_solo_stock", {480, 10, 120, 22});
    check.caption = "Solo con stock ";
    check.on_change = [this] { cambiar_solo_stock(); };
    form_.add<kit::Label>("lbl_bodega", {610, 12, 60, 20}).set_caption("Bodega");
    form_.add<kit::ComboBox>("cmb_bodega", {670, 10, 250, 22}).on_change = [this] { buscar(); };
    armar_grillas();
  }

  void armar_grillas() {
    auto& grid = form_.add<kit::Grid>("grd_productos", {10, 40, 560, 360});
    // The fifth column has width 0 and carries the cost as a Decimal, which elegir reads back by
    // cell value.
    grid.columns = {{"Código", 90}, {"Frm", 40}, {"Descripción", 350}, {"Uni", 50}, {"", 0}};
    grid.on_row_change = [this](int) { cargar_stock(); };
    // Choosing from the product grid passes no warehouse.
    grid.on_double_click = [this] { elegir(std::nullopt); };
    grid.keys[kit::Key::Enter] = [this] { elegir(std::nullopt); };
    auto& existencias = form_.add<kit::Grid>("grd_stock", {580, 70, 420, 330});
    existencias.columns = {{"Nº", 30, kit::Align::Right},
                           {"Bodega", 250},
                           {"Stock", 100, kit::Align::Right, "@E 99,999,999.99"}};
    existencias.on_double_click = [this] { elegir_bodega(); };
    existencias.keys[kit::Key::Enter] = [this] { elegir_bodega(); };
    auto& check = form_.add<kit::CheckBox>("chk_stock_grilla", {580, 42, 150, 22});
    check.caption = "Solo con stock ";
    check.on_change = [this] { cargar_stock(); };
  }

  void cargar_bodegas(int inicial) {
    std::vector<std::string> nombres = {"Todas"};
    // numeros_[i] is the number behind combo item i, and item 0 is "Todas".
    numeros_ = {0};
    // A warehouse list that cannot be read offers "Todas" alone.
    db::Result<std::vector<Bodega>> bodegas = bodegas_activas(origen_.base, OrdenBodegas::Nombre);
    for (const Bodega& bodega : bodegas ? *bodegas : std::vector<Bodega>()) {
      nombres.push_back(bodega.nombre);
      numeros_.push_back(bodega.numero);
    }
    auto& combo = form_.get<kit::ComboBox>("cmb_bodega");
    combo.set_items(nombres);
    combo.select(0);
    // A starting number that is not in the list leaves "Todas" selected, and a starting 0 matches
    // "Todas" itself.
    for (std::size_t i = 0; i < numeros_.size(); ++i)
      if (numeros_[i] == inicial) combo.select(static_cast<int>(i));
  }

  void cambiar_solo_stock() {
    auto& combo = form_.get<kit::ComboBox>("cmb_bodega");
    combo.enabled = solo_stock();
    // Turning the filter off also resets the warehouse to "Todas", so a warehouse picked earlier
    // no longer narrows the search.
    if (!solo_stock()) combo.select(0);
    combo.changed();
    buscar();
  }

  void buscar() {
    const std::string text = form_.get<kit::TextBox>("txt_buscar").value();
    // Shorter text returns before the grids are cleared, so the previous results stay on screen.
    if (caracteres(text) < kMinimoBusqueda) return;
    productos().clear();
    stock().clear();
    db::Result<std::vector<ProductoHallado>> hallados =
        buscar_productos(origen_, text, solo_stock(), bodega());
    // After a failed search the grids stay empty and only the message is shown.
    if (!hallados) return notify::info("Error al recuperar datos");
    for (const ProductoHallado& p : *hallados)
      productos().add_row({p.codigo, p.formula, p.descripcion, p.unidad, p.costo});
  }

  // A stock that cannot be read shows no warehouses.
  void cargar_stock() {
    stock().clear();
    const int row = productos().selected_row();
    // With no product row selected, the stock grid stays empty.
    if (row < 0) return;
    db::Result<std::vector<StockBodega>> filas =
        stock_por_bodega(origen_, productos().cell_text(row, 0), productos().cell_text(row, 1),
                         form_.get<kit::CheckBox>("chk_stock_grilla").checked());
    if (!filas) return;
    for (const StockBodega& f : *filas)
      stock().add_row({Decimal(f.bodega.numero), f.bodega.nombre, f.stock});
  }

  void elegir(std::optional<int> numero_bodega) {
    const int row = productos().selected_row();
    // Without a selected product nothing is chosen and the window stays open.
    if (row < 0) return;
    const kit::Grid& g = productos();
    elegido_ = ProductoElegido{g.cell_text(row, 0),
                               g.cell_text(row, 1),
                               g.cell_text(row, 2),
                               g.cell_text(row, 3),
                               std::get<Decimal>(g.value(row, 4)),
                               numero_bodega};
    form_.close();
  }

  void elegir_bodega() {
    const int row = stock().selected_row();
    if (row < 0) return;
    // When the caller does not allow choosing a warehouse, the caller's aviso_ is shown and the
    // window stays open.
    if (!elige_bodega_) {
      kit::MSGINFO2(aviso_);
      return;
    }
    // Column 0 holds the warehouse number as a Decimal, converted back to int. For example, 3
    // chooses warehouse 3 together with the product selected in the left grid.
    elegir(static_cast<int>(std::get<Decimal>(stock().value(row, 0)).to_int()));
  }

  kit::Form form_;
  bool elige_bodega_;
  std::string aviso_;
  // Built from the company in the constructor and used by every warehouse, product and stock
  // query.
  OrigenProductos origen_;
  std::vector<int> numeros_;
  std::optional<ProductoElegido> elegido_;
};

}  // namespace

std::optional<ProductoElegido> WIN_HELP_PRODUCTOS(std::string_view cEmpresa, int nBodega,
                                                  bool lSoloConStock, bool lEligeBodega,
                                                  std::string_view cAviso) {
  AyudaProductos ventana(cEmpresa, nBodega, lSoloConStock, lEligeBodega, cAviso);
  return ventana.run();
}

}  // namespace ventas::maestros
