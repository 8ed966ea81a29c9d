#include "sesion/origen_datos.h"

#include <array>
#include <vector>

#include "base/text.h"
#include "db/origen.h"
#include "db/session.h"
#include "kit/form.h"
#include "kit/windows.h"

namespace ventas::sesion {

namespace {

using namespace ventas::kit;

// The seven origins the dialog edits, in the grid's and the dialog's order.
struct Origen {
  const char* columna;
  const char* nombre_logico;
  const char* etiqueta;
  const char* titulo;
};
constexpr std::array<Origen, 7> kOrigenes{{
    {"origen_cliente", "cliente", "Origen Clientes", "Clientes"},
    {"origen_provee", "provee", "Origen Proveedores", "Proveedores"},
    {"origen_prodvtas", "prodvtas", "Origen Productos", "Productos"},
    {"origen_prodcmp", "prodcmp", "Origen Insumos", "Insumos"},
    {"origen_formulas", "formulas", "Origen Fórmulas", "Fórmulas"},
    {"origen_operario", "operario", "Origen Operarios", "Operarios"},
    {"origen_unidmed", "unidmed", "Origen Uni.Med.", "Unid.Med"},
}};

db::QualifiedName tabla_sistemas(const char* tabla) {
  return db::QualifiedName(db::sistemas_database() + "." + tabla);
}

void cargar_grilla(Grid& grid) {
  const db::Rows rows = db::SQL_SELECTARR(db::Sql(
      "select o.cod_empresa, e.nom_empresa, origen_cliente, origen_provee, origen_prodvtas, "
      "origen_prodcmp, origen_formulas, origen_operario, origen_unidmed from {} o inner join {} e "
      "on e.cod_empresa=o.cod_empresa order by e.nom_empresa",
      tabla_sistemas("origen_datos"), tabla_sistemas("empresas")));
  grid.clear();
  for (const db::Row& row : rows) {
    std::vector<CellValue> cells;
    for (const db::Value& value : row) cells.emplace_back(std::string(trim(value.as_text())));
    grid.add_row(std::move(cells));
  }
  if (grid.row_count() > 0) grid.select_row(0);
}

std::string codigo_elegido(const Grid& grid) {
  const int row = grid.selected_row();
  return row < 0 ? "" : grid.cell_text(row, 0);
}

void registrar_compartir(const std::string& codigo) {
  if (codigo.empty()) return;
  const int boton = WALERT("Registro de posibilidad de compartir datos",
                           {"Compartir", "No Compartir", "Salir"}, "Base de datos");
  if (boton != 1 && boton != 2) return;
  if (!CONFIRMAWIN("Confirma registrar opción")) return;
  db::EJECUTA_SQL(db::Sql("update {} set l_comparte_bd={} where cod_empresa={}",
                          tabla_sistemas("empresas"), boton == 1, codigo));
}

struct Eleccion {
  std::string nombre;
  std::string base_datos;
};

std::vector<Eleccion> bases_elegibles(const std::string& codigo) {
  const db::Rows rows = db::SQL_SELECTARR(
      db::Sql("select nom_empresa, base_datos from {} where cod_empresa={} or l_comparte_bd "
              "union select 'Base de datos universal', 'empresas' order by nom_empresa",
              tabla_sistemas("empresas"), codigo));
  std::vector<Eleccion> elecciones;
  for (const db::Row& row : rows)
    elecciones.push_back(
        {std::string(trim(row[0].as_text())), std::string(trim(row[1].as_text()))});
  return elecciones;
}

// The company's name and its seven origins as configured now.
std::vector<std::string> origenes_actuales(const std::string& codigo, std::string& nombre) {
  const db::Rows rows = db::SQL_SELECTARR(db::Sql(
      "select e.nom_empresa, origen_cliente, origen_provee, origen_prodvtas, origen_prodcmp, "
      "origen_formulas, origen_operario, origen_unidmed from {} o inner join {} e on "
      "e.cod_empresa=o.cod_empresa where o.cod_empresa={}",
      tabla_sistemas("origen_datos"), tabla_sistemas("empresas"), codigo));
  std::vector<std::string> origenes;
  if (rows.empty()) return origenes;
  nombre = trim(rows[0][0].as_text());
  for (std::size_t i = 1; i < rows[0].size(); ++i)
    origenes.emplace_back(trim(rows[0][i].as_text()));
  return origenes;
}

bool grabar_origenes(const std::string& codigo, const std::vector<std::string>& bases) {
  const bool ok = db::EJECUTA_SQL(db::Sql(
      "update {} set origen_cliente={}, origen_provee={}, origen_prodvtas={}, origen_prodcmp={}, "
      "origen_formulas={}, origen_operario={}, origen_unidmed={} where cod_empresa={}",
      tabla_sistemas("origen_datos"), bases[0], bases[1], bases[2], bases[3], bases[4], bases[5],
      bases[6], codigo));
  if (ok)
    for (const Origen& origen : kOrigenes) db::DB_ORIGEN(codigo, origen.nombre_logico, true);
  return ok;
}

}  // namespace

bool EDITARORIGEN(const std::string& companyCode) {
  std::string nombre;
  std::vector<std::string> bases = origenes_actuales(companyCode, nombre);
  if (bases.size() != kOrigenes.size()) return false;
  const std::vector<Eleccion> elecciones = bases_elegibles(companyCode);
  std::vector<std::string> nombres;
  nombres.reserve(elecciones.size());
  for (const Eleccion& e : elecciones) nombres.push_back(e.nombre);

  Form form("form_EditarOrigen", "Edición de origen de datos", 500, 375);
  form.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
  Label& titulo = form.add<Label>("lbl_empresa", {20, 10, 460, 24});
  titulo.set_caption(nombre);
  titulo.font = {"Arial", 12, false};
  titulo.foreground = Rgb{0, 0, 255};
  std::vector<ComboBox*> combos;
  for (std::size_t i = 0; i < kOrigenes.size(); ++i) {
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
    if (!grabar_origenes(companyCode, bases)) return;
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
  if (!WINPASSROOT("Origen de datos")) return;
  Form form("form_ConfigOrigen", "Configuración de origen de datos", 1110, 330);
  form.flags = {.esc_closes = true};
  Grid& grid = form.add<Grid>("grd_origen", {10, 10, 1090, 310});
  grid.columns = {{"Código", 50, Align::Centre}, {"Empresa", 300, Align::Left}};
  for (const Origen& origen : kOrigenes)
    grid.columns.emplace_back(origen.titulo, 100, Align::Centre);
  const auto editar = [&grid] {
    const std::string codigo = codigo_elegido(grid);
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
