// The window "Ajuste de Stock"; the adjustment is saved by GRABARAJUSTE
// (productos_datos.cpp).
#include <optional>
#include <string>
#include <vector>

#include "kit/console.h"
#include "kit/form.h"
#include "kit/windows.h"
#include "maestros/ayudas_datos.h"
#include "maestros/productos.h"

namespace ventas::maestros {

namespace {

// Parallel lists: the combo shows nombres, and the selected index picks the matching warehouse
// number from numeros.
struct Bodegas {
  std::vector<std::string> nombres;
  std::vector<int> numeros;
};

// A warehouse list that cannot be read offers none, and the window refuses to save.
Bodegas bodegas_del_ajuste() {
  Bodegas bodegas;
  db::Result<std::vector<Bodega>> activas = bodegas_activas("", OrdenBodegas::Numero);
  // On a read error the loop runs over an empty vector, leaving both lists empty.
  for (const Bodega& bodega : activas ? *activas : std::vector<Bodega>()) {
    bodegas.nombres.push_back(bodega.nombre);
    bodegas.numeros.push_back(bodega.numero);
  }
  return bodegas;
}

void armar_ventana(kit::Form& form, const Bodegas& bodegas) {
  form.add<kit::Label>("lbl_fecha", {20, 20, 100, 20}).set_caption("Fecha");
  form.add<kit::DatePicker>("dpk_fecha", {130, 20, 120, 22})
      .set_value(kit::console().clock().today());
  form.add<kit::Label>("lbl_bodega", {20, 50, 100, 20}).set_caption("Bodega");
  auto& bodega = form.add<kit::ComboBox>("cmb_bodega", {130, 50, 280, 22});
  // Items keep the order of bodegas.nombres, so the combo index stays valid as an index into
  // bodegas.numeros.
  bodega.set_items(bodegas.nombres);
  // With no warehouses nothing is selected, and cantidad_ajuste then refuses the save.
  if (!bodegas.nombres.empty()) bodega.select(0);
  form.add<kit::Label>("lbl_accion", {20, 80, 100, 20}).set_caption("Acción");
  auto& accion = form.add<kit::ComboBox>("cmb_accion", {130, 80, 120, 22});
  // Index 0 is Sumar, which cantidad_ajuste keeps positive; index 1 negates the quantity.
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
  // Written as a negated test so zero and negatives are both refused.
  if (!(cantidad > 0)) {
    kit::MSGSTOP("Cantidad erronea");
    return std::nullopt;
  }
  // Restar with 5 typed gives -5; Sumar gives 5.
  return accion == 0 ? cantidad : -cantidad;
}

}  // namespace

bool AJUSTARSTOCK(std::string_view cCode) {
  const Bodegas bodegas = bodegas_del_ajuste();
  kit::Form form("win_ajuste_stock", "Ajuste de Stock", 450, 240);
  armar_ventana(form, bodegas);
  // Stays false when the window closes without a successful save, and is what the caller gets
  // back.
  bool grabado = false;
  form.get<kit::Button>("btn_aceptar").on_click = [&] {
    const std::optional<Decimal> cantidad = cantidad_ajuste(form);
    if (!cantidad || !kit::CONFIRMAWIN("Confirma Ajuste")) return;
    // The index is usable here because cantidad_ajuste has just refused a negative selection.
    const int bodega = bodegas.numeros[form.get<kit::ComboBox>("cmb_bodega").selected()];
    grabado =
        GRABARAJUSTE(cCode, bodega, *cantidad, form.get<kit::DatePicker>("dpk_fecha").value());
    // On a failed save the window stays open so the user can correct and retry.
    if (grabado) form.close();
  };
  form.get<kit::Button>("btn_salir").on_click = [&] { form.close(); };
  // Focus starts on the quantity, since date and warehouse already hold defaults.
  form.on_open = [&] { form.focus("txt_cantidad"); };
  form.run();
  return grabado;
}

}  // namespace ventas::maestros
