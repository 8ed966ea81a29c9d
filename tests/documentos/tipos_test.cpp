// Names and switches of the document codes.
#include "documentos/tipos.h"

#include <gtest/gtest.h>

namespace ventas::documentos {
namespace {

TEST(DescripDocum, LongAndShortNamesAreSizedForTheirColumns) {
  struct Case {
    const char* letra;
    const char* largo;
    const char* corto;
  };
  for (const Case& c : std::initializer_list<Case>{{"F", "FACTURA   ", "FAC"},
                                                   {"R", "CRED.EXPOR", "CXP"},
                                                   {"J", "BOLETA E. ", "BOE"},
                                                   {"+", "DIF. PAGO+", "DF+"},
                                                   {"X", "indefinido", "ind"},
                                                   {"", "indefinido", "ind"},
                                                   {"FF", "indefinido", "ind"}}) {
    SCOPED_TRACE(c.letra);
    EXPECT_EQ(DescripDocum(c.letra), c.largo);
    EXPECT_EQ(DescripDocum(c.letra, true), c.corto);
  }
}

TEST(TipoDocumento, SalesTypesCarryTheirCounterDateColumnAndTaxCode) {
  const TipoDocumento factura = *tipo_documento("F");
  EXPECT_EQ(factura.codigo_dte, 33);
  EXPECT_EQ(factura.contador, "n_factura_e");
  EXPECT_EQ(factura.fecha_ultimo, "f_ult_fac");
  EXPECT_TRUE(factura.electronico);
  // The exempt invoice shares the invoices' last date; export invoices have no tax code.
  EXPECT_EQ(tipo_documento("H")->fecha_ultimo, "f_ult_fac");
  EXPECT_EQ(tipo_documento("E")->codigo_dte, 0);
  EXPECT_FALSE(tipo_documento("E")->electronico);
  // Ledger rows are numbered by the current account, not by a counter.
  EXPECT_TRUE(tipo_documento("P")->contador.empty());
  EXPECT_FALSE(tipo_documento("W"));
}

TEST(DescripSubTipo, GuidesAndOtherTypesNameTheirSubtypes) {
  EXPECT_EQ(DescripSubTipo("G", "4"), "Normal Fac");
  EXPECT_EQ(DescripSubTipo("F", "4"), "Desp.Difer");
  EXPECT_EQ(DescripSubTipo("G", "5"), "No Venta  ");
  EXPECT_EQ(DescripSubTipo("C", "2"), "De Guias");
  for (auto [letra, subtipo] : {std::pair{"G", "6"}, {"F", "5"}, {"P", "1"}, {"X", "1"}}) {
    EXPECT_EQ(DescripSubTipo(letra, subtipo), "indefinido") << letra << subtipo;
  }
}

TEST(SubtipoDocumento, SwitchesDecideStockAndAccount) {
  struct Case {
    const char* letra;
    const char* subtipo;
    bool stock, cuenta, ingresable;
  };
  for (const Case& c : std::initializer_list<Case>{{"G", "1", true, true, true},
                                                   {"G", "2", true, false, true},
                                                   {"G", "3", true, false, true},
                                                   {"G", "4", false, false, false},
                                                   {"F", "2", false, true, true},
                                                   {"J", "3", true, true, true},
                                                   {"C", "4", false, true, true}}) {
    SCOPED_TRACE(std::string(c.letra) + c.subtipo);
    const Subtipo s = *subtipo_documento(c.letra, c.subtipo);
    EXPECT_EQ(s.mueve_stock, c.stock);
    EXPECT_EQ(s.cuenta_corriente, c.cuenta);
    EXPECT_EQ(s.ingresable, c.ingresable);
  }
}

TEST(DescripEstado, NamesPaddedToTen) {
  EXPECT_EQ(DescripEstado("1"), "Pendiente ");
  EXPECT_EQ(DescripEstado("2"), "Confirmado");
  EXPECT_EQ(DescripEstado("4"), "Reservado ");
  EXPECT_EQ(DescripEstado("9"), "indefinido");
}

}  // namespace
}  // namespace ventas::documentos
