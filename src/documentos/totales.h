// The totals of an open document, computed from the lines in memory (no query):
// the special taxes of a line and the document's totals as the line screen, the
// save and the electronic file use them.
#pragma once

#include <array>

#include "base/decimal.h"
#include "documentos/documento.h"

namespace ventas::documentos {

// The four special-tax amounts of one line (slot 1 is element 0), from the
// line's product slot and rate, unrounded. A receipt, and a credit note against
// one, carries the special tax inside its prices, so its lines have none; an
// exempt line has none either.
std::array<Decimal, 4> CALCIMPESP(const DocumentoVenta& documento, const LineaDocumento& linea);

// The document's totals: the line nets in whole pesos, VAT once on the taxable
// sum, the special taxes per slot from the unrounded line amounts, each sum
// rounded once.
TotalesDocumento calcular_totales(const DocumentoVenta& documento);

// Folds the special tax into a price typed (or taken from the list) in the line
// form of a receipt. `precio_anterior` is the line's price before the form: a
// price left as it was is already folded and stays as it is, so a line edited
// again, or loaded from the database, is never folded twice.
void plegar_precio(const DocumentoVenta& documento, LineaDocumento& linea, Decimal precio_anterior);

}  // namespace ventas::documentos
