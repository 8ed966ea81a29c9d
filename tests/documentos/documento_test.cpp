// The open document and its display lines.
#include "documentos/documento.h"

#include <gtest/gtest.h>

#include "kit/screen.h"

namespace ventas::documentos {
namespace {

// A new document holds one blank line rather than none, not marked afecto, with header number 0.
TEST(DocumentoVenta, StartsWithOneBlankLine) {
  DocumentoVenta documento;
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_TRUE(documento.lineas[0].codi_prod.empty());
  EXPECT_FALSE(documento.lineas[0].afecto);
  EXPECT_EQ(documento.cabecera.n_docum, 0);
}

// Worked: 3 × 1000 = 3000, less 10 %, gives exactly 2700. Then 0.5 × 3 = 1.5 with no discount,
// which neto() must turn into 2.
TEST(LineaDocumento, NetRoundsToWholePesosAfterTheDiscount) {
  LineaDocumento linea;
  linea.cantidad = Decimal(3);
  linea.precio = Decimal(1000);
  linea.descuento = Decimal(10);
  EXPECT_EQ(linea.neto(), Decimal(2700));
  linea.cantidad = *Decimal::parse("0.5");
  linea.precio = Decimal(3);
  linea.descuento = Decimal(0);
  EXPECT_EQ(linea.neto(), Decimal(2));  // 1.5 rounds away from zero
}

TEST(LineaMostrada, ColumnsOfTheLineList) {
  LineaDocumento linea;
  linea.codi_prod = "010101001";
  linea.codi_form = "A01";
  linea.cantidad = Decimal(1234);
  linea.precio = *Decimal::parse("1500.5");
  linea.descuento = *Decimal::parse("2.5");
  linea.afecto = true;
  linea.n_item = 7;
  // The net is 1234 × 1500.5 = 1,851,617, less 2.5 %, which gives 1,805,326.575 and is shown as
  // 1.805.327. The long description is cut so the whole line stays 98 columns.
  const std::string shown = linea_mostrada(linea, "Detergente líquido industrial de cinco litros");
  EXPECT_EQ(kit::text_width(shown), 98);
  EXPECT_EQ(
      shown,
      "010101001 A01 ITEM 7: Detergente líquido industrial       1.234       1.500,50  2,50 A "
      "  1.805.327");
  linea.n_item = -1;  // explicitly without number: no prefix
  // The code fills columns 0–8 and the formula 10–12, so the description starts at column 14. With
  // n_item -1 it begins with the bare name.
  EXPECT_EQ(linea_mostrada(linea, "Cloro").substr(14, 6), "Cloro ");
}

}  // namespace
}  // namespace ventas::documentos
