// The ledger's counterpart screens: the loop that asks a counterpart and a date
// until Esc, and the wait while a counterpart's open documents are read.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/text.h"
#include "ctacte/ctacte.h"

namespace ventas::ctacte::detail {

// A ledger screen on one counterpart, from a date (empty: today).
using PantallaContraparte = void (CTACTE::*)(std::string_view rut, std::string_view sucursal,
                                             Date fecha);

// `pantalla(rut, sucursal, fecha)` runs for each counterpart chosen. Every
// counterpart at once (an empty RUT) means nothing here: the prompt asks again.
template <class Libro>
void por_contraparte(Libro& libro, PantallaContraparte pantalla) {
  while (true) {
    typename Libro::RutYFechas elegido = libro.Pantalla_GetRut("Fecha");
    if (!elegido.rut) return;
    if (trim(*elegido.rut).empty()) continue;
    (libro.*pantalla)(*elegido.rut, elegido.sucursal, elegido.fecha1);
  }
}

// Shows "Buscando documentos..." in the ledger screens' colours while the
// counterpart's open documents are read, clears the work area below the title
// and gives them to `trabajar`; a failed read shows `error` instead. The screen
// and the colours come back as they were.
void con_documentos_abiertos(
    CTACTE& libro, std::string_view rut, std::string_view sucursal, const char* error,
    const std::function<void(const std::vector<DocumentoAbierto>&)>& trabajar);

}  // namespace ventas::ctacte::detail
