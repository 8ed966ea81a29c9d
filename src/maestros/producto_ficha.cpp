/*
 * Builds and runs the product edit form. armar_ficha lays out captions and controls from top to
 * bottom, and mostrar_ficha copies a stored FichaProducto into them when editing. When Grabar is
 * pressed, leer_ficha reads the controls back into a FichaProducto for GRABARPRODUCTO. kTipos ties
 * the Tipo combo's position to the letter stored for the product. The Impuesto combo's position
 * goes in as the tax index both ways. ABMPRODUCTO returns whether a save succeeded.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/notify.h"
#include "kit/form.h"
#include "maestros/productos.h"
#include "maestros/productos_datos.h"

namespace ventas::maestros {

namespace {

// Letters in the order of the Tipo combo items: V for sales products, C for purchase supplies, A
// for both and N for neither. Position 2 (A) is the fallback in both directions.
const std::vector<std::string> kTipos = {"V", "C", "A", "N"};

// Places a caption and its control on the next row of the form.
template <class T>
T& campo(kit::Form& form, int& y, const char* caption, std::string name, int width) {
  // The label's name replaces the control's four-character prefix, so "txt_codigo" becomes
  // "lbl_codigo"; control names need a three-letter prefix and an underscore.
  form.add<kit::Label>("lbl_" + name.substr(4), {20, y, 130, 20}).set_caption(caption);
  T& control = form.add<T>(std::move(name), {160, y, width, 22});
  // Caption rows sit 30 pixels apart; the check boxes in marca take 26.
  y += 30;
  return control;
}

kit::TextBox& numero(kit::Form& form, int& y, const char* caption, std::string name,
                     const char* picture) {
  auto& box = campo<kit::TextBox>(form, y, caption, std::move(name), 130);
  // Numeric boxes are 130 wide, right-aligned and formatted by the picture they receive.
  box.numeric = true;
  box.picture = picture;
  box.align = kit::Align::Right;
  return box;
}

kit::CheckBox& marca(kit::Form& form, int& y, const char* caption, std::string name, bool on) {
  auto& check = form.add<kit::CheckBox>(std::move(name), {160, y, 300, 22});
  check.caption = caption;
  check.set_checked(on);
  y += 26;
  return check;
}

void armar_ficha(kit::Form& form) {
  int y = 20;
  // The code is set by the caller and shown read-only, so the key is never edited here.
  campo<kit::TextBox>(form, y, "Código", "txt_codigo", 100).read_only = true;
  campo<kit::TextBox>(form, y, "Descripción", "txt_descripcion", 350).max_length = 50;
  campo<kit::TextBox>(form, y, "U.Medida", "txt_unidad", 50).max_length = 3;
  numero(form, y, "Cuenta", "txt_cuenta", "9999999999");
  auto& moneda = campo<kit::ComboBox>(form, y, "Moneda", "cmb_moneda", 150);
  moneda.set_items({"Pesos"});
  moneda.select(0);
  auto& impuesto = campo<kit::ComboBox>(form, y, "Impuesto", "cmb_impuesto", 250);
  // Without the special taxes the product can still be saved without one.
  db::Result<std::vector<std::string>> impuestos = impuestos_especiales();
  impuesto.set_items(impuestos ? *impuestos : std::vector<std::string>{"Sin impuesto"});
  impuesto.select(0);
  numero(form, y, "Precio Costo", "txt_costo", "@E 999,999,999.99");
  numero(form, y, "Precio Venta", "txt_precio", "@E 999,999,999");
  numero(form, y, "Stock Mínimo", "txt_stock_min", "@E 999,999,999");
  numero(form, y, "Stock Máximo", "txt_stock_max", "@E 999,999,999");
  auto& tipo = campo<kit::ComboBox>(form, y, "Tipo", "cmb_tipo", 200);
  tipo.set_items({"Producto (Ventas)", "Insumos (Compras)", "Ambos", "Ninguno"});
  // The default is "Ambos", which matches the fallback position of kTipos.
  tipo.select(2);
  marca(form, y, "Producto Activo ", "chk_activo", true);
  marca(form, y, "Controla Stock ", "chk_ctrl_stk", true);
  marca(form, y, "Ignorar impuestos en Ventas ", "chk_ignorar_vta", false);
  marca(form, y, "Ignorar impuestos en Compras ", "chk_ignorar_cpa", false);
  form.add<kit::Button>("btn_grabar", {160, y + 10, 100, 28}).caption = "Grabar";
  form.add<kit::Button>("btn_salir", {280, y + 10, 100, 28}).caption = "Salir";
}

int posicion_tipo(std::string_view tipo) {
  for (std::size_t i = 0; i < kTipos.size(); ++i)
    if (kTipos[i] == tipo) return static_cast<int>(i);
  // An unknown stored letter shows as "Ambos".
  return 2;
}

void mostrar_ficha(kit::Form& form, const FichaProducto& f) {
  form.get<kit::TextBox>("txt_descripcion").set_value(f.descripcion);
  form.get<kit::TextBox>("txt_unidad").set_value(f.unidad);
  form.get<kit::TextBox>("txt_cuenta").set_number(Decimal(f.cuenta));
  form.get<kit::TextBox>("txt_stock_min").set_number(f.stock_min);
  form.get<kit::TextBox>("txt_stock_max").set_number(f.stock_max);
  form.get<kit::TextBox>("txt_costo").set_number(f.costo);
  form.get<kit::TextBox>("txt_precio").set_number(f.precio);
  form.get<kit::CheckBox>("chk_activo").set_checked(f.activo);
  form.get<kit::CheckBox>("chk_ctrl_stk").set_checked(f.ctrl_stk);
  // The stored tax is a combo position, the same way leer_ficha saves it.
  form.get<kit::ComboBox>("cmb_impuesto").select(f.impuesto);
  form.get<kit::ComboBox>("cmb_tipo").select(posicion_tipo(f.tipo));
  form.get<kit::CheckBox>("chk_ignorar_vta").set_checked(f.ignorar_impuesto_vta);
  form.get<kit::CheckBox>("chk_ignorar_cpa").set_checked(f.ignorar_impuesto_cpa);
}

FichaProducto leer_ficha(const kit::Form& form) {
  FichaProducto f;
  f.descripcion = form.get<kit::TextBox>("txt_descripcion").value();
  f.unidad = form.get<kit::TextBox>("txt_unidad").value();
  // The account is read as a number and truncated to int.
  f.cuenta = static_cast<int>(form.get<kit::TextBox>("txt_cuenta").number().to_int());
  // With no tax selected, position 0 is saved.
  f.impuesto = std::max(0, form.get<kit::ComboBox>("cmb_impuesto").selected());
  f.costo = form.get<kit::TextBox>("txt_costo").number();
  f.precio = form.get<kit::TextBox>("txt_precio").number();
  f.stock_min = form.get<kit::TextBox>("txt_stock_min").number();
  f.stock_max = form.get<kit::TextBox>("txt_stock_max").number();
  const int tipo = form.get<kit::ComboBox>("cmb_tipo").selected();
  // With no type selected, the letter at position 2 ("A") is saved.
  f.tipo = kTipos[tipo < 0 ? 2 : tipo];
  f.activo = form.get<kit::CheckBox>("chk_activo").checked();
  f.ctrl_stk = form.get<kit::CheckBox>("chk_ctrl_stk").checked();
  f.ignorar_impuesto_vta = form.get<kit::CheckBox>("chk_ignorar_vta").checked();
  f.ignorar_impuesto_cpa = form.get<kit::CheckBox>("chk_ignorar_cpa").checked();
  return f;
}

}  // namespace

bool ABMPRODUCTO(bool lAdd, std::string_view cCode, int nFam, int nSub, int nSubSub) {
  kit::Form form("win_producto", "Archivo de productos", 547, 575);
  armar_ficha(form);
  std::string code(cCode);
  if (!lAdd) {
    // A row that cannot be read never opens as a blank form a save would write back.
    db::Result<std::optional<FichaProducto>> guardada = leer_producto(code);
    if (!guardada) {
      notify::info("Error al recuperar datos");
      return false;
    }
    // A missing row (no error) leaves the armar_ficha defaults with only the code filled in.
    if (*guardada) mostrar_ficha(form, **guardada);
  }
  form.get<kit::TextBox>("txt_codigo").set_value(code);
  bool grabado = false;
  // A failed save leaves the form open with what was typed.
  form.get<kit::Button>("btn_grabar").on_click = [&] {
    // The lambdas capture form, code and grabado by reference. They run only inside form.run(),
    // while all three are alive.
    grabado = GRABARPRODUCTO(lAdd, code, nFam, nSub, nSubSub, leer_ficha(form));
    if (grabado) form.close();
  };
  // Salir closes without saving, so the result is false unless a save has already closed the form.
  form.get<kit::Button>("btn_salir").on_click = [&] { form.close(); };
  // Focus starts on the description, because the code box above it is read-only.
  form.on_open = [&] { form.focus("txt_descripcion"); };
  form.run();
  return grabado;
}

}  // namespace ventas::maestros
