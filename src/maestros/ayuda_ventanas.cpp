/*
 * Runs a modal search window for one master table, set up from a Busqueda that holds everything
 * the three public entry points vary. Pressing Enter in the search box with at least
 * kMinimoBusqueda characters clears the grid and refills it from buscar_en_maestro. A double-click
 * or Enter on a grid row copies that row's cells and closes the window. The copied row is what
 * ventana_busqueda returns, so closing without a choice returns an empty vector.
 */
#include <string>
#include <vector>

#include "base/notify.h"
#include "kit/form.h"
#include "maestros/ayudas.h"
#include "maestros/ayudas_datos.h"
#include "maestros/internal/productos.h"

namespace ventas::maestros {

using detail::caracteres;

namespace {

constexpr std::size_t kMinimoBusqueda = 2;

// What differs between the search windows.
struct Busqueda {
  const char* titulo;
  std::vector<kit::GridColumn> columnas;
  Maestro maestro;
  std::string empresa;
  std::string tooltip;
};

// The grid is cleared before the query, so a failed read leaves it empty with only the notice, not
// the previous results.
void buscar(const Busqueda& busqueda, const std::string& texto_buscado, kit::Grid& grid) {
  grid.clear();
  db::Result<std::vector<std::vector<std::string>>> filas =
      buscar_en_maestro(busqueda.maestro, busqueda.empresa, texto_buscado);
  if (!filas) {
    notify::info("Error al recuperar datos");
    return;
  }
  for (const std::vector<std::string>& fila : *filas) {
    std::vector<kit::CellValue> cells;
    cells.reserve(fila.size());
    for (const std::string& texto : fila) cells.emplace_back(texto);
    grid.add_row(std::move(cells));
  }
}

// Cells of the selected row in column order; empty when no row is selected, which elegir treats as
// no choice.
std::vector<std::string> fila(const kit::Grid& grid) {
  std::vector<std::string> values;
  const int row = grid.selected_row();
  if (row < 0) return values;
  for (int col = 0; col < grid.column_count(); ++col) values.push_back(grid.cell_text(row, col));
  return values;
}

std::vector<std::string> ventana_busqueda(const Busqueda& busqueda) {
  kit::Form form("win_help", busqueda.titulo, 600, 445);
  form.flags.esc_closes = true;
  form.add<kit::Label>("lbl_buscar", {10, 12, 60, 20}).set_caption("Buscar");
  auto& caja = form.add<kit::TextBox>("txt_buscar", {70, 10, 510, 22});
  caja.max_length = 100;
  caja.tooltip = busqueda.tooltip;
  auto& grid = form.add<kit::Grid>("grd_lista", {10, 40, 570, 360});
  grid.columns = busqueda.columnas;
  caja.on_enter = [&] {
    if (caracteres(caja.value()) >= kMinimoBusqueda) buscar(busqueda, caja.value(), grid);
  };
  std::vector<std::string> elegida;
  // Shared by double-click and Enter so both choose the same way; with no row selected the window
  // stays open.
  auto elegir = [&] {
    elegida = fila(grid);
    if (!elegida.empty()) form.close();
  };
  grid.on_double_click = elegir;
  grid.keys[kit::Key::Enter] = elegir;
  form.on_open = [&] { form.focus("txt_buscar"); };
  form.run();
  return elegida;
}

}  // namespace

std::vector<std::string> WIN_HELP_INSUMOS(std::string_view cEmpresa) {
  return ventana_busqueda({"Insumos",
                           {{"Código", 90}, {"Descripción", 400}, {"Uni", 50}},
                           Maestro::Insumos,
                           std::string(cEmpresa),
                           ""});
}

std::vector<std::string> WIN_HELP_CLIENTES() {
  return ventana_busqueda({"Clientes",
                           {{"RUT", 90}, {"Suc", 40}, {"Nombre", 400}},
                           Maestro::Clientes,
                           "",
                           "Buscar por nombre o RUT"});
}

std::vector<std::string> WIN_HELP_PROVEE() {
  return ventana_busqueda(
      {"Proveedores", {{"RUT", 90}, {"Nombre", 400}}, Maestro::Proveedores, "", ""});
}

}  // namespace ventas::maestros
