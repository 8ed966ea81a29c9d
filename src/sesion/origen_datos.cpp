/*
 * Shows the data-origin map in a grid and lets an authorised user edit one company's seven
 * origins, or record whether the company lends its database. The grid is loaded from
 * listar_origenes, one row per company: code, name and the seven bases in kOrigenes order. That
 * order matches the columns CONFIG_ORIGEN builds. A double-click or the context menu opens
 * EDITARORIGEN for the selected code, and the grid is reloaded only when that dialog saved.
 */
#include "sesion/origen_datos.h"

#include <array>
#include <vector>

#include "base/notify.h"
#include "kit/form.h"
#include "kit/windows.h"
#include "sesion/internal/origenes.h"

namespace ventas::sesion {

namespace {

using namespace ventas::kit;
using detail::BaseElegible;
using detail::kOrigenes;
using detail::Origen;
using detail::OrigenesEmpresa;

// A failed read told as the window always told it: the server's text, then the
// statement, each in an information box.
void informar_lectura(const db::Error& error) {
  notify::info(error.text);
  notify::info(error.statement);
}

void cargar_grilla(Grid& grid) {
  const db::Result<std::vector<OrigenesEmpresa>> empresas = detail::listar_origenes();
  // A failed read is reported, but the grid is still cleared, so it ends up empty rather than
  // showing old rows.
  if (!empresas) informar_lectura(empresas.error());
  grid.clear();
  for (const OrigenesEmpresa& empresa : empresas ? *empresas : std::vector<OrigenesEmpresa>{}) {
    std::vector<CellValue> cells{empresa.codigo, empresa.empresa};
    for (const std::string& base : empresa.bases) cells.emplace_back(base);
    grid.add_row(std::move(cells));
  }
  // Selecting the first row gives codigo_elegido a code without a click.
  if (grid.row_count() > 0) grid.select_row(0);
}

std::string codigo_elegido(const Grid& grid) {
  const int row = grid.selected_row();
  // An empty code stands for no selection, and every caller skips it.
  return row < 0 ? "" : grid.cell_text(row, 0);
}

void registrar_compartir(const std::string& codigo) {
  if (codigo.empty()) return;
  const int boton = WALERT("Registro de posibilidad de compartir datos",
                           {"Compartir", "No Compartir", "Salir"}, "Base de datos");
  // Buttons count from 1, so only Compartir (1) and No Compartir (2) go on, and Compartir is
  // passed as true. Salir or closing the window returns.
  if (boton != 1 && boton != 2) return;
  if (!CONFIRMAWIN("Confirma registrar opción")) return;
  const db::Result<db::RowSet> hecho = detail::registrar_compartir(codigo, boton == 1);
  if (!hecho) notify::info("Error: " + hecho.error().text);
}

}  // namespace

bool EDITARORIGEN(const std::string& companyCode) {
  const db::Result<std::vector<OrigenesEmpresa>> actuales = detail::origenes_de(companyCode);
  if (!actuales) informar_lectura(actuales.error());
  // A failed read, or no row for the company, gives false without opening the dialog.
  if (!actuales || actuales->empty()) return false;
  const std::string nombre = actuales->front().empresa;
  std::vector<std::string> bases = actuales->front().bases;
  db::Result<std::vector<BaseElegible>> elegibles = detail::bases_elegibles(companyCode);
  if (!elegibles) informar_lectura(elegibles.error());
  // When the eligible list cannot be read, the drop-downs stay empty and saving keeps every
  // current origin.
  const std::vector<BaseElegible> elecciones =
      elegibles ? std::move(*elegibles) : std::vector<BaseElegible>{};
  std::vector<std::string> nombres;
  nombres.reserve(elecciones.size());
  for (const BaseElegible& e : elecciones) nombres.push_back(e.nombre);

  Form form("form_EditarOrigen", "Edición de origen de datos", 500, 375);
  form.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  Label& titulo = form.add<Label>("lbl_empresa", {20, 10, 460, 24});
  titulo.set_caption(nombre);
  titulo.font = {"Arial", 12, false};
  titulo.foreground = Rgb{0, 0, 255};
  std::vector<ComboBox*> combos;
  for (std::size_t i = 0; i < kOrigenes.size(); ++i) {
    // Rows are 36 apart starting at y 50, so the seventh sits at 266, above the buttons at 310.
    const int y = 50 + 36 * static_cast<int>(i);
    form.add<Label>(std::string("lbl_") + kOrigenes[i].nombre_logico, {20, y + 3, 150, 20})
        .set_caption(kOrigenes[i].etiqueta);
    ComboBox& combo =
        form.add<ComboBox>(std::string("cmb_") + kOrigenes[i].nombre_logico, {180, y, 290, 24});
    combo.set_items(nombres);
    for (std::size_t k = 0; k < elecciones.size(); ++k)
      if (elecciones[k].base_datos == bases[i]) combo.select(static_cast<int>(k));
    combos.push_back(&combo);
  }
  bool grabado = false;
  Button& grabar = form.add<Button>("btn_grabar", {130, 310, 100, 28});
  grabar.caption = "Grabar";
  grabar.on_click = [&] {
    if (!CONFIRMAWIN("Confirma grabar origen de datos ?")) return;
    // A drop-down left without a choice keeps the origin configured now.
    for (std::size_t i = 0; i < combos.size(); ++i)
      if (combos[i]->selected() >= 0) bases[i] = elecciones[combos[i]->selected()].base_datos;
    const db::Result<db::RowSet> grabados = detail::grabar_origenes(companyCode, bases);
    // On a failed save the dialog stays open and grabado stays false.
    if (!grabados) return notify::info("Error: " + grabados.error().text);
    grabado = true;
    form.close();
  };
  Button& salir = form.add<Button>("btn_salir", {270, 310, 100, 28});
  salir.caption = "Salir";
  salir.on_click = [&form] { form.close(); };
  form.run();
  return grabado;
}

void CONFIG_ORIGEN() {
  // The window opens only after WINPASSROOT accepts.
  if (!WINPASSROOT("Origen de datos")) return;
  Form form("form_ConfigOrigen", "Configuración de origen de datos", 1110, 330);
  form.flags = {.esc_closes = true};
  Grid& grid = form.add<Grid>("grd_origen", {10, 10, 1090, 310});
  grid.columns = {{"Código", 50, Align::Centre}, {"Empresa", 300, Align::Left}};
  for (const Origen& origen : kOrigenes)
    grid.columns.emplace_back(origen.titulo, 100, Align::Centre);
  const auto editar = [&grid] {
    const std::string codigo = codigo_elegido(grid);
    // Reloads the grid only when the dialog saved, so cancelling keeps the rows and the selection
    // as they were.
    if (!codigo.empty() && EDITARORIGEN(codigo)) cargar_grilla(grid);
  };
  grid.on_double_click = editar;
  grid.context_menu = {
      {"Editar origen de datos", editar},
      {"Registro de compartir base de datos",
       [&grid] { registrar_compartir(codigo_elegido(grid)); }},
      {"Crear planilla excel",
       [&grid] { grid.export_rows(GridExport::Excel, "Configuración de origen de datos"); }},
      {"Crear planilla openOffice",
       [&grid] { grid.export_rows(GridExport::OpenOffice, "Configuración de origen de datos"); }},
  };
  cargar_grilla(grid);
  form.run();
}

}  // namespace ventas::sesion
