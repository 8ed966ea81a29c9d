/*
 * Wraps the kit's console Menu. elegir_con_barra builds a menu from the prompts and returns the
 * one chosen; fijar_vuelta_en_menus sets wrap-around for the whole kit.
 */
#include "sesion/barras.h"

#include "kit/menus.h"

namespace ventas::sesion {

int elegir_con_barra(const std::vector<OpcionBarra>& opciones, const std::string& colores,
                     int inicial) {
  kit::Menu menu;
  for (const OpcionBarra& o : opciones) menu.prompt(o.fila, o.columna, o.texto);
  // An empty colour string keeps the menu's default colours.
  if (!colores.empty()) menu.colour(colores);
  return menu.choose(inicial);
}

void fijar_vuelta_en_menus(bool on) {
  kit::set_wrap(on);
}

}  // namespace ventas::sesion
