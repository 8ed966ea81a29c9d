// The loop of the ledger's counterpart screens: ask a counterpart and a date,
// work on it, and ask again until the prompt is left with Esc.
#pragma once

#include <string>

#include "base/date.h"
#include "base/text.h"

namespace ventas::ctacte::detail {

// `trabajar(rut, sucursal, fecha)` runs for each counterpart chosen. Every
// counterpart at once (an empty RUT) means nothing here: the prompt asks again.
template <class Libro, class Trabajo>
void por_contraparte(Libro& libro, const Trabajo& trabajar) {
  while (true) {
    typename Libro::RutYFechas elegido = libro.Pantalla_GetRut("Fecha");
    if (!elegido.rut) return;
    if (trim(*elegido.rut).empty()) continue;
    trabajar(*elegido.rut, elegido.sucursal, elegido.fecha1);
  }
}

}  // namespace ventas::ctacte::detail
