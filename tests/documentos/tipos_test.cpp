// Names and switches of the document codes.
#include "documentos/tipos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ventas::documentos {
namespace {

// Checks the code lookups of tipos.h with table-driven cases: long and short document names, each
// letter's TipoDocumento data (tax code, counter column, last-date column, electronic flag),
// subtype names in both ledgers, subtype switches, state names and stock movement codes. Unknown
// or malformed codes get the padded text "indefinido" or an empty optional. Long names and state
// names always take exactly ten characters and short names three, so they fit fixed columns.
TEST(DescripDocum, LongAndShortNamesAreSizedForTheirColumns) {
  struct Case {
    const char* letra;
    const char* largo;
    const char* corto;
  };
  // An empty string and a two-letter code fall back like an unknown letter; matching is on the
  // whole code.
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
  // The export invoice has tax code 0 and is not electronic.
  EXPECT_EQ(tipo_documento("E")->codigo_dte, 0);
  EXPECT_FALSE(tipo_documento("E")->electronico);
  // Ledger rows are numbered by the current account, not by a counter.
  EXPECT_TRUE(tipo_documento("P")->contador.empty());
  // A letter with no type gives an empty optional rather than a default type.
  EXPECT_FALSE(tipo_documento("W"));
}

// One name per subtype, whatever the letter: guides have their own, every other
// letter (ledger rows and unknown letters too) shares the invoices' ones, and
// the purchases ledger has one set for all.
TEST(DescripSubTipo, EveryLetterOfBothLedgers) {
  struct Case {
    const char* subtipo;
    const char* guia;
    const char* otra;
    const char* compra;
  };
  const Case casos[] = {
      {"1", "Normal N/F", "Normal", "NORMAL"},
      {"2", "Consignac.", "De Guias", "COMPRAS"},
      {"3", "D.Diferido", "FactConsig", "ELECTRONIC"},
      {"4", "Normal Fac", "Desp.Difer", "IMPORTAC."},
      {"5", "No Venta  ", "indefinido", "EXENTA"},
      {"6", "indefinido", "indefinido", "indefinido"},
      {"0", "indefinido", "indefinido", "indefinido"},
      {"", "indefinido", "indefinido", "indefinido"},
      {"11", "indefinido", "indefinido", "indefinido"},
  };
  std::vector<std::string> letras{"", "GG"};
  // Every printable ASCII character plus "" and "GG": only exactly "G" gets the guide names.
  for (char c = ' '; c <= '~'; ++c) letras.emplace_back(1, c);
  for (const std::string& letra : letras) {
    for (const Case& c : casos) {
      SCOPED_TRACE("'" + letra + "' '" + c.subtipo + "'");
      EXPECT_EQ(DescripSubTipo(letra, c.subtipo), letra == "G" ? c.guia : c.otra);
      // The call without a ledger must agree with Libro::Ventas.
      EXPECT_EQ(DescripSubTipo(letra, c.subtipo, Libro::Ventas), letra == "G" ? c.guia : c.otra);
      // The purchases ledger ignores the letter.
      EXPECT_EQ(DescripSubTipo(letra, c.subtipo, Libro::Compras), c.compra);
    }
  }
  // The ones the document screens show most.
  EXPECT_EQ(DescripSubTipo("G", "4"), "Normal Fac");
  EXPECT_EQ(DescripSubTipo("F", "4"), "Desp.Difer");
  EXPECT_EQ(DescripSubTipo("P", "1"), "Normal");
  EXPECT_EQ(DescripSubTipo("X", "1"), "Normal");
}

// Ledger rows and unknown letters have names but no document may carry them.
TEST(SubtipoDocumento, OnlySalesDocumentsHaveSubtypes) {
  for (auto [letra, subtipo] :
       {std::pair{"P", "1"}, {"X", "1"}, {"G", "6"}, {"F", "5"}, {"", "1"}}) {
    EXPECT_FALSE(subtipo_documento(letra, subtipo)) << letra << subtipo;
  }
  // Guide subtype 5 exists, and its name is the same padded text DescripSubTipo gives.
  EXPECT_EQ(subtipo_documento("G", "5")->nombre, "No Venta  ");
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
  // An unknown state gets the fallback text, padded to ten like the rest.
  EXPECT_EQ(DescripEstado("9"), "indefinido");
}

TEST(TRADUCETIPO, StockMovementCodeByTypeAndSubtype) {
  struct Caso {
    const char* letra;
    const char* subtipo;
    const char* codigo;
  };
  // Guides of subtypes 1 and 3 give "0" but subtype 2 gives "9"; H shares F's "1"; J and B give
  // their own letter.
  for (const Caso& c :
       {Caso{"G", "2", "9"}, Caso{"G", "1", "0"}, Caso{"G", "3", "0"}, Caso{"F", "1", "1"},
        Caso{"H", "2", "1"}, Caso{"C", "1", "2"}, Caso{"D", "1", "3"}, Caso{"E", "1", "4"},
        Caso{"J", "1", "J"}, Caso{"B", "1", "B"}}) {
    EXPECT_EQ(TRADUCETIPO(c.letra, c.subtipo), c.codigo) << c.letra << c.subtipo;
  }
}

}  // namespace
}  // namespace ventas::documentos
