// The totals panel of the line screen (rows 30 to 33): items, subtotal,
// discount, special taxes, taxable and exempt net, VAT and the total box.
#pragma once

#include "documentos/documento.h"

namespace ventas::documentos {

// Computes the document's totals from its lines (no query), keeps them in
// `documento.totales` and, when `mostrar`, draws the panel. The totals.
TotalesDocumento DSPTOTALES(DocumentoVenta& documento, bool mostrar = true);

}  // namespace ventas::documentos
