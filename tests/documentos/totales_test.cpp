// The totals of an open document and the special-tax fold of receipts.
#include "documentos/totales.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ventas::documentos {
namespace {

Decimal dec(const char* texto) {
  return *Decimal::parse(texto);
}

LineaDocumento linea(int cantidad, const char* precio, const char* descuento = "0",
                     bool afecto = true) {
  LineaDocumento l;
  l.codi_prod = "P1";
  l.codi_form = "F1";
  l.cantidad = Decimal(cantidad);
  l.precio = dec(precio);
  l.descuento = dec(descuento);
  l.afecto = afecto;
  return l;
}

DocumentoVenta documento(const std::string& t_docum, std::vector<LineaDocumento> lineas) {
  DocumentoVenta d;
  d.cabecera.t_docum = t_docum;
  d.cabecera.c_subtipo = "1";
  d.cabecera.p_iva = Decimal(19);
  d.lineas = std::move(lineas);
  return d;
}

TEST(CalcularTotales, DiscountedTaxableLine) {
  const TotalesDocumento t = calcular_totales(documento("F", {linea(3, "1000", "10")}));
  EXPECT_EQ(t.subtotal_bruto, Decimal(3000));
  EXPECT_EQ(t.descuento, Decimal(300));
  EXPECT_EQ(t.neto_afecto, Decimal(2700));
  EXPECT_EQ(t.neto_exento, Decimal(0));
  EXPECT_EQ(t.iva, Decimal(513));
  EXPECT_EQ(t.total, Decimal(3213));
}

TEST(CalcularTotales, ExemptInvoiceHasNoVat) {
  // A line copied as taxable into an exempt invoice still counts as exempt.
  const TotalesDocumento t =
      calcular_totales(documento("H", {linea(3, "1000", "10", false), linea(1, "500")}));
  EXPECT_EQ(t.iva, Decimal(0));
  EXPECT_EQ(t.neto_afecto, Decimal(0));
  EXPECT_EQ(t.neto_exento, Decimal(3200));
  EXPECT_EQ(t.total, Decimal(3200));
}

TEST(CalcularTotales, VatRoundsHalfAwayFromZeroOnceOnTheTaxableSum) {
  EXPECT_EQ(calcular_totales(documento("F", {linea(1, "50")})).iva, Decimal(10));  // 9.5
  // Two lines of 50: VAT on 100 is 19, not 10 + 10.
  const TotalesDocumento dos = calcular_totales(documento("F", {linea(1, "50"), linea(1, "50")}));
  EXPECT_EQ(dos.iva, Decimal(19));
  EXPECT_EQ(dos.total, Decimal(119));
}

TEST(CalcularTotales, MixedTaxableAndExemptLines) {
  const TotalesDocumento t =
      calcular_totales(documento("F", {linea(2, "1000"), linea(1, "333.5", "0", false)}));
  EXPECT_EQ(t.neto_afecto, Decimal(2000));
  EXPECT_EQ(t.neto_exento, Decimal(334));  // each line net in whole pesos
  EXPECT_EQ(t.iva, Decimal(380));
  EXPECT_EQ(t.total, Decimal(2714));
}

TEST(CalcularTotales, SpecialTaxPerSlot) {
  LineaDocumento con_impuesto = linea(2, "1000");
  con_impuesto.impuesto_especial = 2;
  con_impuesto.tasa_impuesto_especial = Decimal(10);
  const TotalesDocumento t = calcular_totales(documento("F", {con_impuesto}));
  EXPECT_EQ(t.impuestos_especiales[0], Decimal(0));
  EXPECT_EQ(t.impuestos_especiales[1], Decimal(200));
  EXPECT_EQ(t.iva, Decimal(380));
  EXPECT_EQ(t.total, Decimal(2580));
}

TEST(CalcularTotales, SpecialTaxesSumUnroundedLineAmounts) {
  // Each line's tax is 0.45: rounded per line it would be 0, summed once it is 1.
  LineaDocumento l = linea(1, "3");
  l.impuesto_especial = 1;
  l.tasa_impuesto_especial = Decimal(15);
  const TotalesDocumento t = calcular_totales(documento("F", {l, l}));
  EXPECT_EQ(t.impuestos_especiales[0], Decimal(1));
  EXPECT_EQ(t.total, Decimal(6 + 1 + 1));  // VAT of 6 is 1.14 -> 1
}

TEST(Calcimpesp, NoneOnReceiptsExemptLinesOrWithoutSlot) {
  LineaDocumento l = linea(2, "1000");
  l.impuesto_especial = 3;
  l.tasa_impuesto_especial = Decimal(10);
  EXPECT_EQ(CALCIMPESP(documento("F", {l}), l)[2], Decimal(200));
  EXPECT_EQ(CALCIMPESP(documento("J", {l}), l)[2], Decimal(0));
  DocumentoVenta nota = documento("C", {l});
  nota.referencia.t_docum = "J";
  EXPECT_EQ(CALCIMPESP(nota, l)[2], Decimal(0));
  nota.referencia.t_docum = "F";
  EXPECT_EQ(CALCIMPESP(nota, l)[2], Decimal(200));
  LineaDocumento exenta = l;
  exenta.afecto = false;
  EXPECT_EQ(CALCIMPESP(documento("F", {exenta}), exenta)[2], Decimal(0));
  LineaDocumento sin_slot = l;
  sin_slot.impuesto_especial = 0;
  for (const Decimal& monto : CALCIMPESP(documento("F", {sin_slot}), sin_slot))
    EXPECT_EQ(monto, Decimal(0));
}

TEST(PlegarPrecio, ReceiptPriceIsFoldedOnceOnly) {
  LineaDocumento l = linea(1, "1000");
  l.impuesto_especial = 1;
  l.tasa_impuesto_especial = Decimal(10);
  const DocumentoVenta boleta = documento("J", {l});
  // A new line: the list price typed in the form is folded.
  LineaDocumento nueva = l;
  plegar_precio(boleta, nueva, Decimal(0));
  EXPECT_EQ(nueva.precio, Decimal(1084));  // (1000 + 190 + 100) / 1.19
  // Edited again, or loaded from the database, without touching the price.
  LineaDocumento editada = nueva;
  plegar_precio(boleta, editada, nueva.precio);
  EXPECT_EQ(editada.precio, Decimal(1084));
  // The receipt's totals take the folded price as it is, with no special tax.
  const TotalesDocumento t = calcular_totales(documento("J", {editada}));
  EXPECT_EQ(t.impuestos_especiales[0], Decimal(0));
  EXPECT_EQ(t.neto_afecto, Decimal(1084));
  // An invoice never folds.
  LineaDocumento factura = l;
  plegar_precio(documento("F", {l}), factura, Decimal(0));
  EXPECT_EQ(factura.precio, Decimal(1000));
}

}  // namespace
}  // namespace ventas::documentos
