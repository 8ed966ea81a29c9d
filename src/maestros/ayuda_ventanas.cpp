#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/notify.h"
#include "comun/consulta.h"
#include "comun/sesion_actual.h"
#include "db/origen.h"
#include "db/session.h"
#include "db/sql.h"
#include "kit/form.h"
#include "maestros/ayudas.h"
#include "maestros/internal/productos.h"
#include "maestros/productos.h"

namespace ventas::maestros {

using comun::consulta;
using comun::texto;
using detail::caracteres;

namespace {

constexpr std::size_t kMinimoBusqueda = 2;

// What differs between the search windows.
struct Busqueda {
  const char* titulo;
  std::vector<kit::GridColumn> columnas;
  db::Sql inicio;                                          // up to "where l_activo"
  std::function<db::Sql(const std::string&)> por_palabra;  // the condition of one word
  db::Sql orden;
  std::string tooltip;
};

void buscar(const Busqueda& busqueda, const std::string& texto_buscado, kit::Grid& grid) {
  grid.clear();
  db::Sql sql = busqueda.inicio;
  std::istringstream palabras(texto_buscado);
  for (std::string palabra; palabras >> palabra;) sql += busqueda.por_palabra(palabra);
  const db::FetchedRows rows = consulta(sql + busqueda.orden + db::Sql(" limit 1000"));
  if (rows.NetErr()) {
    notify::info("Error al recuperar datos");
    return;
  }
  for (const db::Row& row : rows.rows) {
    std::vector<kit::CellValue> cells;
    for (const db::Value& value : row) cells.emplace_back(db::rtrim(texto(value)));
    grid.add_row(std::move(cells));
  }
}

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

db::QualifiedName tabla_de(std::string_view empresa, const char* logical) {
  const std::string code = empresa.empty() ? comun::sesion().cod_empresa : std::string(empresa);
  return db::QualifiedName(db::DB_ORIGEN(code, logical));
}

}  // namespace

std::vector<std::string> WIN_HELP_INSUMOS(std::string_view cEmpresa) {
  return ventana_busqueda(
      {"Insumos",
       {{"Código", 90}, {"Descripción", 400}, {"Uni", 50}},
       db::Sql("select codi_prod, desc_prod, unid_med from {} where l_activo",
               tabla_de(cEmpresa, "prodcmp")),
       [](const std::string& w) { return db::Sql(" and instr(desc_prod,{})", w); },
       db::Sql(" order by desc_prod"),
       ""});
}

std::vector<std::string> WIN_HELP_CLIENTES() {
  return ventana_busqueda({"Clientes",
                           {{"RUT", 90}, {"Suc", 40}, {"Nombre", 400}},
                           db::Sql("select rut_cl, sucur_cl, nombre_cl from {} where l_activo",
                                   tabla_de({}, "cliente")),
                           [](const std::string& w) {
                             return db::Sql(" and (instr(nombre_cl,{}) or left(rut_cl,{})={})", w,
                                            caracteres(w), w);
                           },
                           db::Sql(" order by nombre_cl"),
                           "Buscar por nombre o RUT"});
}

std::vector<std::string> WIN_HELP_PROVEE() {
  return ventana_busqueda(
      {"Proveedores",
       {{"RUT", 90}, {"Nombre", 400}},
       db::Sql("select codigo_pr, nombre_pr from {} where l_activo", tabla_de({}, "provee")),
       [](const std::string& w) { return db::Sql(" and instr(nombre_pr,{})", w); },
       db::Sql(" order by nombre_pr"),
       ""});
}

}  // namespace ventas::maestros
