#include <optional>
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
#include "kit/windows.h"
#include "maestros/ayudas.h"
#include "maestros/internal/productos.h"
#include "maestros/productos.h"

namespace ventas::maestros {

using comun::consulta;
using comun::texto;
using detail::caracteres;

namespace {

constexpr std::size_t kMinimoBusqueda = 2;

class AyudaProductos {
 public:
  AyudaProductos(std::string_view empresa, int bodega, bool solo_stock, bool elige_bodega,
                 std::string_view aviso)
      : form_("win_help_productos", "Productos", 1025, 445),
        elige_bodega_(elige_bodega),
        aviso_(aviso) {
    const std::string code = empresa.empty() ? comun::sesion().cod_empresa : std::string(empresa);
    base_ = comun::base_datos_empresa(db::oServer().get(), code, "");
    productos_ = db::DB_ORIGEN(code, "prodvtas");
    armar();
    cargar_bodegas(bodega);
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
    grid.columns = {{"Código", 90}, {"Frm", 40}, {"Descripción", 350}, {"Uni", 50}, {"", 0}};
    grid.on_row_change = [this](int) { cargar_stock(); };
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
    numeros_ = {0};
    const db::FetchedRows rows =
        consulta(db::Sql("select nombre_bod, numero_bod from {} where l_activo order by nombre_bod",
                         db::QualifiedName(base_ + ".bodegas")));
    for (const db::Row& row : rows.rows) {
      nombres.push_back(db::rtrim(texto(row[0])));
      numeros_.push_back(static_cast<int>(row[1].as_decimal().to_int()));
    }
    auto& combo = form_.get<kit::ComboBox>("cmb_bodega");
    combo.set_items(nombres);
    combo.select(0);
    for (std::size_t i = 0; i < numeros_.size(); ++i)
      if (numeros_[i] == inicial) combo.select(static_cast<int>(i));
  }

  void cambiar_solo_stock() {
    auto& combo = form_.get<kit::ComboBox>("cmb_bodega");
    combo.enabled = solo_stock();
    if (!solo_stock()) combo.select(0);
    combo.changed();
    buscar();
  }

  db::Sql consulta_productos(const std::string& texto_buscado) const {
    db::Sql sql(
        "select p.codi_prod, p.codi_form, p.desc_prod, p.unid_med, p.costo_cst from {} p where "
        "p.l_activo",
        db::QualifiedName(productos_));
    std::istringstream palabras(texto_buscado);
    for (std::string palabra; palabras >> palabra;)
      sql += db::Sql(" and instr(p.desc_prod,{})", palabra);
    if (solo_stock()) {
      sql += db::Sql(
          " AND EXISTS (SELECT s.stock FROM {} s WHERE s.tipo_prd='P' AND "
          "s.codi_prod=p.codi_prod AND s.codi_form=p.codi_form AND s.stock>0",
          db::QualifiedName(base_ + ".stock_bodegas"));
      if (bodega() != 0) sql += db::Sql(" and s.numero_bod={}", bodega());
      sql += db::Sql(")");
    }
    return sql + db::Sql(" order by p.desc_prod limit 1000");
  }

  void buscar() {
    const std::string text = form_.get<kit::TextBox>("txt_buscar").value();
    if (caracteres(text) < kMinimoBusqueda) return;
    productos().clear();
    stock().clear();
    const db::FetchedRows rows = consulta(consulta_productos(text));
    if (rows.NetErr()) return notify::info("Error al recuperar datos");
    for (const db::Row& r : rows.rows) {
      productos().add_row({db::rtrim(texto(r[0])), db::rtrim(texto(r[1])), db::rtrim(texto(r[2])),
                           db::rtrim(texto(r[3])), r[4].as_decimal()});
    }
  }

  void cargar_stock() {
    stock().clear();
    const int row = productos().selected_row();
    if (row < 0) return;
    db::Sql sql(
        "SELECT b.numero_bod, b.nombre_bod, ifnull(s.stock,0) FROM {} b LEFT JOIN {} s ON "
        "s.numero_bod=b.numero_bod and s.tipo_prd='P' and s.codi_prod={} and s.codi_form={} "
        "where b.l_activo",
        db::QualifiedName(base_ + ".bodegas"), db::QualifiedName(base_ + ".stock_bodegas"),
        productos().cell_text(row, 0), productos().cell_text(row, 1));
    if (form_.get<kit::CheckBox>("chk_stock_grilla").checked())
      sql += db::Sql(" and ifnull(s.stock,0)>0");
    const db::FetchedRows rows = consulta(sql + db::Sql(" order by ifnull(s.stock,0) desc"));
    for (const db::Row& r : rows.rows)
      stock().add_row({r[0].as_decimal(), db::rtrim(texto(r[1])), r[2].as_decimal()});
  }

  void elegir(std::optional<int> numero_bodega) {
    const int row = productos().selected_row();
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
    if (!elige_bodega_) {
      kit::MSGINFO2(aviso_);
      return;
    }
    elegir(static_cast<int>(std::get<Decimal>(stock().value(row, 0)).to_int()));
  }

  kit::Form form_;
  bool elige_bodega_;
  std::string aviso_;
  std::string base_;
  std::string productos_;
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
