// Light-bar choices of the session screens, kept apart from the window toolkit:
// the console menu and the window menus share the name Menu in the kit.
#pragma once

#include <string>
#include <vector>

namespace ventas::sesion {

struct OpcionBarra {
  int fila;
  int columna;
  std::string texto;
};

// The number of the prompt chosen (from 1), or 0 for Esc; the bar starts on `inicial`.
int elegir_con_barra(const std::vector<OpcionBarra>& opciones, const std::string& colores,
                     int inicial = 1);

// Wrap-around of every light-bar menu (Up on the first prompt goes to the last).
void fijar_vuelta_en_menus(bool on);

}  // namespace ventas::sesion
