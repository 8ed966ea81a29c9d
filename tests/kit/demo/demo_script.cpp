// kit-demo-script FILE: the script runner on a small demonstration screen built
// from the console routines and one window, so the runner's own tests do not
// depend on the program or a database.
#include <iostream>

#include "kit/console.h"
#include "kit/form.h"
#include "kit/headless/script.h"
#include "kit/routines.h"
#include "kit/windows.h"

namespace {

using namespace ventas::kit;
using ventas::Decimal;

// A small window: a name, a kind, a grid of amounts; "Grabar" reports the total
// and hands the name back to the console.
std::string demo_window() {
  Form form("form_Demo", "Datos del cliente", 420, 300);
  form.flags.esc_closes = true;
  form.add<Label>("lbl_nombre", {15, 15, 80, 20}).set_caption("Nombre");
  TextBox& nombre = form.add<TextBox>("txt_nombre", {100, 12, 300, 24});
  nombre.max_length = 40;
  form.add<Label>("lbl_tipo", {15, 45, 80, 20}).set_caption("Tipo");
  ComboBox& tipo = form.add<ComboBox>("cmb_tipo", {100, 42, 150, 24});
  tipo.set_items({"Cliente", "Proveedor"});
  tipo.select(0);
  Grid& items = form.add<Grid>("grd_items", {15, 75, 390, 150});
  items.columns = {{"Producto", 250}, {"Monto", 100, Align::Right, "@E 999,999", true}};
  items.add_row({std::string("Tornillos"), Decimal(1500)});
  items.add_row({std::string("Tuercas"), Decimal(800)});
  items.validate_edit = [](int, int, const CellValue& value) {
    return std::get<Decimal>(value) > 0 || MSGINFO2("Monto debe ser positivo");
  };
  std::string saved;
  Button& grabar = form.add<Button>("btn_grabar", {150, 240, 120, 28});
  grabar.caption = "Grabar";
  grabar.on_click = [&] {
    if (nombre.value().empty()) {
      MSGINFO2("Falta el nombre");
      return;
    }
    Decimal total = std::get<Decimal>(items.value(0, 1)) + std::get<Decimal>(items.value(1, 1));
    MSGINFO2(tipo.text() + " " + nombre.value() + " grabado, total " + total.str());
    saved = nombre.value();
    form.close();
  };
  form.run();
  return saved;
}

void demo_screen() {
  set_colour("w/b,+w/r,,,+w/b");
  PANTALLA("Empresa Demostración", "Sistema Ventas", "demo");
  TITULO("Consola", false);
  BOX(8, 20, 14, 79, "+w/b", true);
  say(10, 23, "Demostración de la consola de Sistema Ventas", "+w/b");
  DISPLINEA(11, 20, 79, "+w/b");
  MSG("[F2] Ventana   [Enter] Continuar   [Esc] Salir");
  MSGBOX2("Bienvenido al sistema");
  bool yes = CONFIRMA("¿ Desea continuar ?");
  say(12, 23, yes ? "Confirmado" : "Cancelado", "+gr/b");
  for (Key key = inkey(); key != Key::Esc && key != Key::Enter; key = inkey())
    if (key == Key::F2) say(13, 23, "Grabado: " + demo_window(), "+gr/b");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "uso: kit-demo-script GUION\n";
    return 2;
  }
  return run_script(argv[1], demo_screen);
}
