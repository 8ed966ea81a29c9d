/*
 * Computes a sales document's special taxes per line and its totals from the lines in memory, and
 * folds the special tax into a price that was edited on a document whose prices include it.
 * calcular_totales walks each line once and calls CALCIMPESP for it. Each accumulated sum is
 * rounded to whole pesos only after the loop.
 */
#include "documentos/totales.h"

#include "documentos/lineas.h"

namespace ventas::documentos {
namespace {

const Decimal kCien(100);

// An exempt invoice has no taxable line, whatever a line copied into it says.
bool es_afecta(const DocumentoVenta& documento, const LineaDocumento& linea) {
  // A line is taxable only when it is marked so and the header type is not "H". On an "H" document
  // every line goes to the exempt net.
  return linea.afecto && documento.cabecera.t_docum != "H";
}

// Quantity by price less the discount, before rounding.
Decimal importe_linea(const LineaDocumento& linea) {
  // Example: 3 units at 1000 with a 10 discount give 3 × 1000 × (1 − 0.1) = 2700.
  return linea.cantidad * linea.precio * (Decimal(1) - linea.descuento / kCien);
}

}  // namespace

std::array<Decimal, 4> CALCIMPESP(const DocumentoVenta& documento, const LineaDocumento& linea) {
  std::array<Decimal, 4> impuestos{};
  const int slot = linea.impuesto_especial;
  // A slot outside 1 to 4, or a document whose prices already include the special tax, yields four
  // zeros.
  if (!es_afecta(documento, linea) || slot < 1 || slot > 4 || incluye_impuesto_especial(documento))
    return impuestos;
  impuestos[static_cast<std::size_t>(slot - 1)] =
      importe_linea(linea) * linea.tasa_impuesto_especial / kCien;
  return impuestos;
}

TotalesDocumento calcular_totales(const DocumentoVenta& documento) {
  TotalesDocumento t;
  for (const LineaDocumento& linea : documento.lineas) {
    const Decimal bruto = linea.cantidad * linea.precio;
    t.subtotal_bruto += bruto;
    t.descuento += bruto * linea.descuento / kCien;
    (es_afecta(documento, linea) ? t.neto_afecto : t.neto_exento) += linea.neto();
    const std::array<Decimal, 4> especiales = CALCIMPESP(documento, linea);
    for (std::size_t i = 0; i < especiales.size(); ++i) t.impuestos_especiales[i] += especiales[i];
  }
  // The sums are cut to whole pesos here, once each, so the line fractions add up before any
  // rounding.
  t.subtotal_bruto = t.subtotal_bruto.round(0);
  t.descuento = t.descuento.round(0);
  // VAT applies once to the taxable sum, not per line. Example: with p_iva 19, a taxable sum of
  // 10000 gives 1900.
  t.iva = (t.neto_afecto * documento.cabecera.p_iva / kCien).round(0);
  t.total = t.neto_afecto + t.neto_exento + t.iva;
  for (Decimal& impuesto : t.impuestos_especiales) {
    impuesto = impuesto.round(0);
    t.total += impuesto;
  }
  return t;
}

void plegar_precio(const DocumentoVenta& documento, LineaDocumento& linea,
                   Decimal precio_anterior) {
  // Only a document whose prices include the special tax folds it, and only when the price differs
  // from precio_anterior.
  if (!incluye_impuesto_especial(documento) || linea.precio == precio_anterior) return;
  aplicar_impuesto_especial(linea, documento.cabecera.p_iva);
}

}  // namespace ventas::documentos
