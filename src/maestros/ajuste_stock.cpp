#include <optional>
#include <string>

#include <vector>

#include "base/notify.h"
#include "comun/consulta.h"
#include "comun/sesion_actual.h"
#include "comun/stock.h"
#include "db/session.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "kit/console.h"
#include "kit/form.h"
#include "kit/windows.h"
#include "maestros/productos.h"

namespace ventas::maestros {

namespace {

db::Sql movimiento_ajuste(std::string_view code, int bodega, Decimal cantidad, Date fecha) {
  return db::Sql(
      "insert into mov_stock set tipo_doc='L', nume_doc=0, fecha_doc={}, rut_doc='', "
      "sucursal='', tipo_prd='P', codi_prod={}, codi_form='', cantidad={}, numero_bod={}, "
      "bodega_rel=0, l_anular=false, usuario={}",
      fecha, code, cantidad, bodega, comun::sesion().cod_usuario);
}

struct Bodegas {
  std::vector<std::string> nombres;
  std::vector<int> numeros;
};

Bodegas bodegas_activas() {
  Bodegas bodegas;
  const db::FetchedRows rows = comun::consulta(
      db::Sql("select nombre_bod, numero_bod from bodegas where l_activo order by numero_bod"));
  for (const db::Row& row : rows.rows) {
    bodegas.nombres.push_back(db::rtrim(comun::texto(row[0])));
    bodegas.numeros.push_back(static_cast<int>(row[1].as_decimal().to_int()));
  }
  return bodegas;
}

void armar_ventana(kit::Form& form, const Bodegas& bodegas) {
  form.add<kit::Label>("lbl_fecha", {20, 20, 100, 20}).set_caption("Fecha");
  form.add<kit::DatePicker>("dpk_fecha", {130, 20, 120, 22})
      .set_value(kit::console().clock().today());
  form.add<kit::Label>("lbl_bodega", {20, 50, 100, 20}).set_caption("Bodega");
  auto& bodega = form.add<kit::ComboBox>("cmb_bodega", {130, 50, 280, 22});
  bodega.set_items(bodegas.nombres);
  if (!bodegas.nombres.empty()) bodega.select(0);
  form.add<kit::Label>("lbl_accion", {20, 80, 100, 20}).set_caption("Acción");
  auto& accion = form.add<kit::ComboBox>("cmb_accion", {130, 80, 120, 22});
  accion.set_items({"Sumar", "Restar"});
  accion.select(0);
  form.add<kit::Label>("lbl_cantidad", {20, 110, 100, 20}).set_caption("Cantidad");
  auto& cantidad = form.add<kit::TextBox>("txt_cantidad", {130, 110, 120, 22});
  cantidad.picture = "@E 999,999,999";
  cantidad.numeric = true;
  cantidad.align = kit::Align::Right;
  form.add<kit::Button>("btn_aceptar", {130, 160, 100, 28}).caption = "Aceptar";
  form.add<kit::Button>("btn_salir", {250, 160, 100, 28}).caption = "Salir";
}

// The quantity signed by the chosen action; nullopt (and the refusal shown)
// when a field is wrong.
std::optional<Decimal> cantidad_ajuste(const kit::Form& form) {
  if (form.get<kit::ComboBox>("cmb_bodega").selected() < 0) {
    kit::MSGSTOP("Bodega erronea");
    return std::nullopt;
  }
  const int accion = form.get<kit::ComboBox>("cmb_accion").selected();
  if (accion < 0) {
    kit::MSGSTOP("Acción erronea");
    return std::nullopt;
  }
  const Decimal cantidad = form.get<kit::TextBox>("txt_cantidad").number();
  if (!(cantidad > 0)) {
    kit::MSGSTOP("Cantidad erronea");
    return std::nullopt;
  }
  return accion == 0 ? cantidad : -cantidad;
}

}  // namespace

bool AJUSTARSTOCK(std::string_view cCode) {
  const Bodegas bodegas = bodegas_activas();
  kit::Form form("win_ajuste_stock", "Ajuste de Stock", 450, 240);
  armar_ventana(form, bodegas);
  bool grabado = false;
  form.get<kit::Button>("btn_aceptar").on_click = [&] {
    const std::optional<Decimal> cantidad = cantidad_ajuste(form);
    if (!cantidad || !kit::CONFIRMAWIN("Confirma Ajuste")) return;
    const int bodega = bodegas.numeros[form.get<kit::ComboBox>("cmb_bodega").selected()];
    grabado =
        GRABARAJUSTE(cCode, bodega, *cantidad, form.get<kit::DatePicker>("dpk_fecha").value());
    if (grabado) form.close();
  };
  form.get<kit::Button>("btn_salir").on_click = [&] { form.close(); };
  form.on_open = [&] { form.focus("txt_cantidad"); };
  form.run();
  return grabado;
}

// The balance and its journal row belong together: a journal that fails must
// not leave a balance nobody can account for.
bool GRABARAJUSTE(std::string_view cCode, int nBodega, Decimal cantidad, Date fecha) {
  db::Server* server = db::oServer().get();
  const bool grabado =
      server && db::run_transaction(*server, [&](db::Transaction& transaction) {
        if (!comun::SUMA_STOCK(*server, nBodega, "P", cCode, "", cantidad)) {
          return db::Outcome::Rollback;
        }
        return transaction.execute(movimiento_ajuste(cCode, nBodega, cantidad, fecha))
                   ? db::Outcome::Commit
                   : db::Outcome::Rollback;
      });
  if (!grabado) notify::info("Ha ocurrido un error");
  return grabado;
}

}  // namespace ventas::maestros
