// The line screen's rules: the action menu by state, the line checks, the
// stock check and loading the lines, against the test server.
#include "documentos/lineas.h"

#include <gtest/gtest.h>

#include "comun/comun_fixture.h"
#include "comun/consulta.h"
#include "db/session.h"
#include "documentos/cabecera.h"

namespace ventas::documentos {
namespace {

// Dereferences the parse unchecked; every text given is a valid number.
Decimal dec(const char* text) {
  return *Decimal::parse(text);
}

// ---- Action menu by state --------------------------------------------------

struct CasoMenu {
  // The name is streamed on failure so a broken row is identifiable.
  const char* nombre;
  SituacionDocumento situacion;
  const char* habilitadas;  // entries 1..11, "x" enabled
};

// Builds a stored situation (second field true) of type F, subtype 1 unless told otherwise. Only
// nueva_sin_id turns that field off.
SituacionDocumento situacion(std::optional<std::string> estado, bool solicitud = false,
                             bool autorizado = false, std::string t_docum = "F",
                             std::string c_subtipo = "1") {
  return {std::move(estado), true, solicitud, autorizado, std::move(t_docum), std::move(c_subtipo)};
}

// No state enables entries 1 and 2, and pending enables 2 to 5. A request replaces 3 and 4 with 8,
// then authorisation replaces 8 with 9. Confirmed enables 4, 6 and 7, and guide subtype 4 loses 6.
// Credit notes add 10 when pending or confirmed, and 11 while requested but not authorised.
TEST(EntradasHabilitadas, TableByStateRequestAndType) {
  SituacionDocumento nueva_sin_id = situacion(std::nullopt, false, false, "C");
  nueva_sin_id.guardado = false;
  const CasoMenu casos[] = {
      {"new", situacion(std::nullopt), "xx........."},
      {"pending", situacion("1"), ".xxxx......"},
      {"pending requested", situacion("1", true), ".x..x..x..."},
      {"pending authorised", situacion("1", true, true), ".x..x...x.."},
      {"reserved", situacion("4"), ".x.x.x....."},
      {"confirmed", situacion("2"), "...x.xx...."},
      {"confirmed guide 4", situacion("2", false, false, "G", "4"), "...x..x...."},
      {"confirmed guide 1", situacion("2", false, false, "G", "1"), "...x.xx...."},
      {"annulled", situacion("3"), "...x......."},
      {"credit note pending", situacion("1", false, false, "C"), ".xxxx....x."},
      {"credit note requested", situacion("1", true, false, "C"), ".x..x..x..x"},
      {"credit note authorised", situacion("1", true, true, "C"), ".x..x...x.."},
      {"credit note confirmed", situacion("2", false, false, "C"), "...x.xx..x."},
      {"credit note new unsaved", nueva_sin_id, "xx........."},
  };
  // The booleans become an x/. string in entry order, so a failure prints the whole pattern beside
  // the case name.
  for (const CasoMenu& caso : casos) {
    const auto entradas = entradas_habilitadas(caso.situacion);
    std::string obtenidas;
    for (bool habilitada : entradas) obtenidas += habilitada ? 'x' : '.';
    EXPECT_EQ(obtenidas, caso.habilitadas) << caso.nombre;
  }
}

// Reprinting keeps the screen open, while leaving without saving closes it.
TEST(EntradasHabilitadas, TextsAndWhichEntriesClose) {
  EXPECT_EQ(texto_accion(AccionDocumento::GrabarPendiente), "Grabar como pendiente");
  EXPECT_EQ(texto_accion(AccionDocumento::AutorizarImpresion), "Autorizar impresión N.Crédito");
  EXPECT_FALSE(cierra_pantalla(AccionDocumento::ReimprimirDocumento));
  EXPECT_TRUE(cierra_pantalla(AccionDocumento::SalirSinGrabar));
}

// Numbers are checked only when the header demands them, and only for confirm and reprint, never
// for saving as pending. 0 counts as missing while -1 passes.
TEST(NumerosItem, ConfirmAndReprintWaitForEveryLinesNumber) {
  DocumentoVenta documento;
  documento.lineas = {LineaDocumento{}, LineaDocumento{}};
  documento.lineas[0].n_item = 3;
  documento.lineas[1].n_item = 0;
  EXPECT_FALSE(faltan_numeros_item(documento, AccionDocumento::ConfirmarImprimir));
  documento.cabecera.obliga_num_item = true;
  EXPECT_TRUE(faltan_numeros_item(documento, AccionDocumento::ConfirmarImprimir));
  EXPECT_TRUE(faltan_numeros_item(documento, AccionDocumento::ReimprimirDocumento));
  EXPECT_FALSE(faltan_numeros_item(documento, AccionDocumento::GrabarPendiente));
  documento.lineas[1].n_item = -1;  // explicitly without number
  EXPECT_FALSE(faltan_numeros_item(documento, AccionDocumento::ConfirmarImprimir));
}

// ---- Line rules without a database -------------------------------------------

TEST(Lineas, DeletingTheOnlyLineLeavesABlankLine) {
  DocumentoVenta documento;
  documento.lineas[0].codi_prod = "P1";
  documento.lineas[0].cantidad = Decimal(3);
  // Removing the only line resets it in place, so the list is never empty. With two lines,
  // removing index 0 moves P2 down.
  eliminar_linea(documento, 0);
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_TRUE(documento.lineas[0].codi_prod.empty());
  EXPECT_TRUE(documento.lineas[0].cantidad.is_zero());

  documento.lineas = {LineaDocumento{}, LineaDocumento{}};
  documento.lineas[0].codi_prod = "P1";
  documento.lineas[1].codi_prod = "P2";
  eliminar_linea(documento, 0);
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_EQ(documento.lineas[0].codi_prod, "P2");
}

TEST(Lineas, ANewLineReplacesTheInitialBlankLineThenAppends) {
  DocumentoVenta documento;
  // A new line has quantity 1 and the given discount, and is afecto for F but not H. Without an
  // index, guardar_linea fills the initial blank at 0 and then appends at 1. Index 0 overwrites
  // that line, and each call returns the position used.
  LineaDocumento linea = linea_nueva("F", Decimal(5));
  EXPECT_EQ(linea.cantidad, Decimal(1));
  EXPECT_EQ(linea.descuento, Decimal(5));
  EXPECT_TRUE(linea.afecto);
  EXPECT_FALSE(linea_nueva("H", Decimal()).afecto);
  linea.codi_prod = "P1";
  EXPECT_EQ(guardar_linea(documento, linea, std::nullopt), 0u);
  linea.codi_prod = "P2";
  EXPECT_EQ(guardar_linea(documento, linea, std::nullopt), 1u);
  linea.codi_prod = "P3";
  EXPECT_EQ(guardar_linea(documento, linea, 0), 0u);
  ASSERT_EQ(documento.lineas.size(), 2u);
  EXPECT_EQ(documento.lineas[0].codi_prod, "P3");
}

TEST(Lineas, DeferredDispatchQuantityUpToWhatIsPending) {
  LineaDocumento linea;
  linea.cantidad_maxima = Decimal(4);
  // Deferred dispatch caps quantity at cantidad_maxima 4: 4 passes, 4.01 fails. Otherwise any
  // positive amount such as 9 passes, and 0 or negative fails.
  struct {
    const char* cantidad;
    bool diferida, valida;
  } casos[] = {{"4", true, true},  {"4.01", true, false}, {"0", true, false},
               {"9", false, true}, {"0", false, false},   {"-1", false, false}};
  for (const auto& caso : casos) {
    linea.cantidad = dec(caso.cantidad);
    EXPECT_EQ(cantidad_valida(linea, caso.diferida), caso.valida) << caso.cantidad;
  }
}

TEST(Lineas, StockWarningOnlyWhenEverySwitchSaysSo) {
  LineaDocumento linea;
  linea.bodega = 1;
  linea.cantidad = Decimal(5);
  linea.controla_stock = true;
  // Warning needs every condition at once: a stock-controlled line, quantity 5 above stock 4
  // (equal does not warn), a class with its last two flags set, type F rather than C, and a
  // non-zero warehouse.
  const ClaseDocumento mueve{false, false, true, true};
  EXPECT_TRUE(advertir_stock(linea, mueve, "F", Decimal(4)));
  EXPECT_FALSE(advertir_stock(linea, mueve, "F", Decimal(5)));
  EXPECT_FALSE(advertir_stock(linea, mueve, "C", Decimal(4)));
  EXPECT_FALSE(advertir_stock(linea, ClaseDocumento{}, "F", Decimal(4)));
  linea.bodega = 0;
  EXPECT_FALSE(advertir_stock(linea, mueve, "F", Decimal(4)));
}

TEST(Lineas, KindOfDocumentAndWarehouseField) {
  // F subtype 2 is the invoice from guides, G subtype 3 the deferred guide, and F subtype 9 has no
  // class. The warehouse is asked for G 2 and F 1, not for F 2 or F 4.
  EXPECT_TRUE(clase_documento("F", "2")->factura_guias);
  EXPECT_TRUE(clase_documento("G", "3")->guia_diferida);
  EXPECT_FALSE(clase_documento("F", "1")->factura_guias);
  EXPECT_FALSE(clase_documento("F", "9").has_value());
  EXPECT_TRUE(pide_bodega("G", "2"));
  EXPECT_TRUE(pide_bodega("F", "1"));
  EXPECT_FALSE(pide_bodega("F", "2"));
  EXPECT_FALSE(pide_bodega("F", "4"));
}

TEST(Lineas, SpecialTaxFoldedIntoAReceiptsPrice) {
  LineaDocumento linea;
  linea.precio = Decimal(1000);
  linea.impuesto_especial = 2;
  linea.tasa_impuesto_especial = Decimal(10);
  // The sum 1290 / 1.19 = 1084.03, rounded to 1084. With slot 0 the price stays as it was.
  aplicar_impuesto_especial(linea, Decimal(19));
  EXPECT_EQ(linea.precio, Decimal(1084));  // (1000 + 190 + 100) / 1.19
  linea.impuesto_especial = 0;
  aplicar_impuesto_especial(linea, Decimal(19));
  EXPECT_EQ(linea.precio, Decimal(1084));

  DocumentoVenta documento;
  documento.cabecera.t_docum = "J";
  // Type J includes the tax. A C does only when its reference is a J.
  EXPECT_TRUE(incluye_impuesto_especial(documento));
  documento.cabecera.t_docum = "C";
  EXPECT_FALSE(incluye_impuesto_especial(documento));
  documento.referencia.t_docum = "J";
  EXPECT_TRUE(incluye_impuesto_especial(documento));
}

TEST(Lineas, ItemNumberInTheDescription) {
  LineaDocumento linea;
  linea.codi_prod = "P1";
  linea.nombre_producto = "Cloro";
  // The number is prefixed as "ITEM 12: " and the text is padded with spaces. -1 gives the bare
  // name.
  linea.n_item = 12;
  EXPECT_EQ(descripcion_con_item(linea), "ITEM 12: Cloro                       ");
  linea.n_item = -1;
  EXPECT_EQ(descripcion_con_item(linea).substr(0, 6), "Cloro ");
  // Among the values tried only -1 is a valid item number.
  EXPECT_TRUE(numero_item_valido(-1));
  EXPECT_FALSE(numero_item_valido(0));
  EXPECT_FALSE(numero_item_valido(-2));
}

TEST(Lineas, CreditNoteObservationPaddedTo38) {
  // Type, date as day/month/year and number, separated by spaces, then padded with spaces.
  EXPECT_EQ(observacion_referencia("ANULA", *Date::from_ymd(2024, 3, 5), 1),
            "ANULA 05/03/2024 1                    ");
}

// ---- Against the database --------------------------------------------------

class LineasTest : public comun::testing::ComunTest {
 protected:
  // Two rows of table Z hold special-tax rates: code "2" at 10 and "3A" at 15. The loading test
  // relies on slot 1 finding no row.
  void SetUp() override {
    ComunTest::SetUp();
    run("insert into tablas set tipo_tabla='Z', codi_tabla='2', valor_tab=10");
    run("insert into tablas set tipo_tabla='Z', codi_tabla='3A', valor_tab=15");
  }
  // Statements sent from now on; the master tables' location is read once per
  // session, before.
  std::uint64_t sentencias() {
    (void)comun::tabla_maestra("prodvtas");
    return db::oServer()->statement_count();
  }
  // The description is "Producto <code>". Stock control is on by default and the special-tax slot
  // is 0 unless given.
  void producto(const std::string& codigo, const std::string& formula, const std::string& precio,
                bool control = true, int impuesto = 0) {
    run("insert into prodvtas set codi_prod='" + codigo + "', codi_form='" + formula +
        "', desc_prod='Producto " + codigo + "', prec_vta=" + precio +
        ", l_ctrl_stk=" + (control ? "1" : "0") + ", cod_impuesto_esp=" + std::to_string(impuesto));
  }
  void stock(int bodega, const std::string& codigo, const std::string& formula, int cantidad) {
    run("insert into stock_bodegas set numero_bod=" + std::to_string(bodega) +
        ", tipo_prd='P', codi_prod='" + codigo + "', codi_form='" + formula +
        "', stock=" + std::to_string(cantidad));
  }
  // A bare line with no price, enough for the stock check.
  static LineaDocumento linea(const std::string& codigo, const std::string& formula, int bodega,
                              int cantidad) {
    LineaDocumento l;
    l.codi_prod = codigo;
    l.codi_form = formula;
    l.bodega = bodega;
    l.cantidad = Decimal(cantidad);
    return l;
  }
};

// Warehouse 1 asks 6 + 6 = 12 of P1/A01 against 10, a shortage. B01 asks 6 of 10 and warehouse 2
// asks 3 of 3, both enough. LIBRE has no control and warehouse 0 is skipped. Warehouse 5 asks 1
// with no row, so two shortages come back, in that order.
TEST_F(LineasTest, StockSummedPerWarehouseProductAndFormulaInOneStatement) {
  producto("P1", "A01", "100");
  producto("P1", "B01", "100");
  producto("LIBRE", "A01", "100", false);
  stock(1, "P1", "A01", 10);
  stock(1, "P1", "B01", 10);
  stock(2, "P1", "A01", 3);
  // Each line alone has stock; together they do not.
  const std::vector<LineaDocumento> lineas = {
      linea("P1", "A01", 1, 6), linea("P1", "A01", 1, 6),     linea("P1", "B01", 1, 6),
      linea("P1", "A01", 2, 3), linea("LIBRE", "A01", 1, 99), linea("P1", "A01", 0, 99),
      linea("P1", "A01", 5, 1)};
  const std::uint64_t antes = sentencias();
  db::Result<std::vector<FaltaStock>> faltas = faltas_de_stock(lineas);
  EXPECT_EQ(sentencias() - antes, 1u);
  ASSERT_TRUE(faltas) << faltas.error().text;
  ASSERT_EQ(faltas->size(), 2u);
  EXPECT_EQ((*faltas)[0].bodega, 1);
  EXPECT_EQ((*faltas)[0].codi_form, "A01");
  EXPECT_EQ((*faltas)[0].solicitado, Decimal(12));
  EXPECT_EQ((*faltas)[0].stock, Decimal(10));
  EXPECT_EQ((*faltas)[0].nombre, "Producto P1");
  EXPECT_EQ((*faltas)[1].bodega, 5);  // a warehouse without a stock row holds nothing
  EXPECT_EQ((*faltas)[1].stock, Decimal(0));

  // Asking exactly what is in stock is no shortage.
  EXPECT_TRUE(faltas_de_stock({linea("P1", "A01", 1, 10)})->empty());
}

TEST_F(LineasTest, SixtyLinesAndTheirProductsInOneStatementWithTaxSlotsCached) {
  run("insert into ctacte_doc_cli set n_registro=77, t_docum='F', n_docum=500, c_estado='2'");
  // i % 3 + 1 spreads the slots: P3 gets 1, P4 gets 2 and P5 gets 3. Line i has quantity i + 1.
  for (int i = 0; i < 60; ++i) {
    const std::string codigo = "P" + std::to_string(i);
    producto(codigo, "A01", "100", true, i % 3 + 1);
    run("insert into ctacte_itm_cli set n_interno=77, codi_prod='" + codigo +
        "', codi_form='A01', bodega=1, cantidad=" + std::to_string(i + 1) +
        ", precio=50, descuento=0, l_afecto=1");
  }
  const std::uint64_t antes = sentencias();
  db::Result<std::vector<LineaDocumento>> lineas = lineas_del_documento(77);
  // Lines, names and rates come in one statement, and each loaded quantity also becomes the line's
  // maximum.
  EXPECT_EQ(sentencias() - antes, 1u);
  ASSERT_TRUE(lineas) << lineas.error().text;
  ASSERT_EQ(lineas->size(), 60u);
  const LineaDocumento& l = (*lineas)[4];  // P4: slot 2
  EXPECT_EQ(l.codi_prod, "P4");
  EXPECT_EQ(l.nombre_producto, "Producto P4");
  EXPECT_EQ(l.cantidad, Decimal(5));
  EXPECT_EQ(l.cantidad_maxima, Decimal(5));
  EXPECT_EQ(l.impuesto_especial, 2);
  EXPECT_EQ(l.tasa_impuesto_especial, Decimal(10));
  EXPECT_EQ((*lineas)[5].impuesto_especial, 3);  // the rate of the code starting with 3
  EXPECT_EQ((*lineas)[5].tasa_impuesto_especial, Decimal(15));
  EXPECT_EQ((*lineas)[3].tasa_impuesto_especial, Decimal(0));  // slot 1 has no rate row
  EXPECT_TRUE(l.afecto);
  EXPECT_EQ(l.n_item, 0);

  const std::uint64_t antes_factura = sentencias();
  // Loading by type and invoice number also costs a single statement.
  db::Result<std::vector<LineaDocumento>> de_factura = lineas_de_factura("F", 500);
  EXPECT_EQ(sentencias() - antes_factura, 1u);
  ASSERT_TRUE(de_factura);
  EXPECT_EQ(de_factura->size(), 60u);
}

TEST_F(LineasTest, LinesOfTheChosenGuidesOnly) {
  producto("P1", "A01", "100");
  run("insert into ctacte_doc_cli set n_registro=1, t_docum='G', n_docum=10, rut='1-9', "
      "sucursal='00', c_subtipo='1', c_estado='2', f_emision='2024-03-01'");
  run("insert into ctacte_doc_cli set n_registro=2, t_docum='G', n_docum=11, rut='1-9', "
      "sucursal='00', c_subtipo='1', c_estado='2', f_emision='2024-03-02'");
  run("insert into ctacte_doc_cli set n_registro=3, t_docum='F', n_docum=10, c_estado='2'");
  for (int interno : {1, 2, 3}) {
    run("insert into ctacte_itm_cli set n_interno=" + std::to_string(interno) +
        ", codi_prod='P1', codi_form='A01', cantidad=" + std::to_string(interno));
  }
  // Only the client's two guides are offered; the second is number 11 with its date.
  db::Result<std::vector<GuiaPendiente>> guias = guias_por_facturar("1-9", "00");
  ASSERT_TRUE(guias);
  ASSERT_EQ(guias->size(), 2u);
  EXPECT_EQ((*guias)[1].n_docum, 11);
  EXPECT_EQ((*guias)[1].f_emision, *Date::from_ymd(2024, 3, 2));

  // Guide 10 brings register 1's line of 1 unit; an empty number list gives no lines.
  db::Result<std::vector<LineaDocumento>> lineas = lineas_de_guias("1-9", "00", {10});
  ASSERT_TRUE(lineas);
  ASSERT_EQ(lineas->size(), 1u);  // not the invoice numbered 10
  EXPECT_EQ((*lineas)[0].cantidad, Decimal(1));
  EXPECT_EQ((*lineas)[0].n_interno_origen, 1);
  EXPECT_TRUE(lineas_de_guias("1-9", "00", {})->empty());
}

// A repeated invoice number: the credit note takes the lines of the invoice its
// header was taken from (the latest), never both invoices' lines together.
TEST_F(LineasTest, ARepeatedInvoiceNumberGivesTheLinesOfTheLatestOnly) {
  producto("P1", "A01", "100");
  // Two F invoices share number 44 under registers 7 and 9, each line's quantity equal to its
  // register, and an H numbered 44 must not mix in. The reference header read is register 9's (rut
  // 9-1), so only its line of 9 comes back.
  for (int id : {7, 9}) {
    run("insert into ctacte_doc_cli set n_registro=" + std::to_string(id) +
        ", t_docum='F', n_docum=44, c_estado='2', rut='" + std::to_string(id) + "-1'");
    run("insert into ctacte_itm_cli set n_interno=" + std::to_string(id) +
        ", codi_prod='P1', codi_form='A01', cantidad=" + std::to_string(id));
  }
  run("insert into ctacte_doc_cli set n_registro=8, t_docum='H', n_docum=44, c_estado='2'");
  run("insert into ctacte_itm_cli set n_interno=8, codi_prod='P1', codi_form='A01', cantidad=8");
  db::Result<std::optional<DatosReferencia>> cabecera = leer_referencia("F", 44);
  ASSERT_TRUE(cabecera && *cabecera);
  EXPECT_EQ((*cabecera)->rut, "9-1");
  db::Result<std::vector<LineaDocumento>> lineas = lineas_de_factura("F", 44);
  ASSERT_TRUE(lineas) << lineas.error().text;
  ASSERT_EQ(lineas->size(), 1u);
  EXPECT_EQ((*lineas)[0].n_interno_origen, 9);
  EXPECT_EQ((*lineas)[0].cantidad, Decimal(9));
}

// Guide numbers repeat across clients and states: a chosen number brings in only
// the lines of the client's guide the picker offered.
TEST_F(LineasTest, AChosenGuideNumberTakesOnlyTheClientsPendingGuide) {
  producto("P1", "A01", "100");
  const struct {
    int id;
    const char* rut;
    const char* sucursal;
    const char* subtipo;
    const char* estado;
  } guias[] = {{1, "1-9", "00", "1", "2"},   // the one offered
               {2, "2-7", "00", "1", "2"},   // another client's
               {3, "1-9", "01", "1", "2"},   // another branch's
               {4, "1-9", "00", "1", "3"},   // annulled
               {5, "1-9", "00", "3", "2"}};  // a deferred dispatch
  for (const auto& g : guias) {
    run("insert into ctacte_doc_cli set n_registro=" + std::to_string(g.id) +
        ", t_docum='G', n_docum=10, rut='" + g.rut + "', sucursal='" + g.sucursal +
        "', c_subtipo='" + g.subtipo + "', c_estado='" + g.estado + "'");
    run("insert into ctacte_itm_cli set n_interno=" + std::to_string(g.id) +
        ", codi_prod='P1', codi_form='A01', cantidad=" + std::to_string(g.id));
  }
  // Of five guides numbered 10, only register 1 matches client 1-9, branch 00, subtype 1 and state
  // 2.
  db::Result<std::vector<LineaDocumento>> lineas = lineas_de_guias("1-9", "00", {10});
  ASSERT_TRUE(lineas) << lineas.error().text;
  ASSERT_EQ(lineas->size(), 1u);
  EXPECT_EQ((*lineas)[0].n_interno_origen, 1);
  EXPECT_EQ((*lineas)[0].cantidad, Decimal(1));
}

TEST_F(LineasTest, PendingDeferredDispatchesCarryWhatIsLeft) {
  // Register 5 has a line of 10 with 4 delivered plus a fully delivered one, and register 6 is in
  // state 3. Only the first line is pending: 10 − 4 = 6 becomes quantity and maximum, it keeps
  // warehouse 2 and links to register 5, and solicitado keeps 10.
  producto("P1", "A01", "100");
  run("insert into ctacte_doc_cli set n_registro=5, t_docum='F', c_subtipo='4', n_docum=70, "
      "rut='1-9', sucursal='00', c_estado='2', f_emision='2024-04-10'");
  run("insert into ctacte_doc_cli set n_registro=6, t_docum='F', c_subtipo='4', n_docum=71, "
      "rut='1-9', sucursal='00', c_estado='3'");
  run("insert into ctacte_itm_cli set n_interno=5, codi_prod='P1', codi_form='A01', bodega=2, "
      "cantidad=10, entregado=4, precio=100");
  run("insert into ctacte_itm_cli set n_interno=5, codi_prod='P1', codi_form='A01', "
      "cantidad=3, entregado=3");  // all delivered
  run("insert into ctacte_itm_cli set n_interno=6, codi_prod='P1', codi_form='A01', cantidad=9");
  db::Result<std::vector<PendienteDespacho>> pendientes = pendientes_de_despacho("1-9", "00");
  ASSERT_TRUE(pendientes) << pendientes.error().text;
  ASSERT_EQ(pendientes->size(), 1u);
  const PendienteDespacho& p = (*pendientes)[0];
  EXPECT_EQ(p.n_docum, 70);
  EXPECT_EQ(p.solicitado, Decimal(10));
  EXPECT_EQ(p.linea.cantidad, Decimal(6));
  EXPECT_EQ(p.linea.cantidad_maxima, Decimal(6));
  EXPECT_EQ(p.linea.n_interno_origen, 5);
  EXPECT_EQ(p.linea.bodega, 2);
  // A client with nothing pending gets an empty list.
  EXPECT_TRUE(pendientes_de_despacho("2-7", "00")->empty());
}

TEST_F(LineasTest, LeavingTheFormulaResetsThePriceToTheFormulasListPrice) {
  // Leaving the formula overwrites the price with that formula's list price: 5 becomes 900 for
  // B01, then 1200 for A01. A01 also brings slot 2, rate 10 and stock control. An unknown formula
  // yields an empty optional.
  producto("P1", "A01", "1200", true, 2);
  producto("P1", "B01", "900");
  LineaDocumento l = linea("P1", "B01", 1, 1);
  l.precio = Decimal(5);
  db::Result<std::optional<DatosProducto>> datos = datos_producto("P1", "B01");
  ASSERT_TRUE(datos && *datos);
  al_salir_formula(l, **datos);
  EXPECT_EQ(l.precio, Decimal(900));
  datos = datos_producto("P1", "A01");
  al_salir_formula(l, **datos);
  EXPECT_EQ(l.precio, Decimal(1200));
  EXPECT_EQ(l.impuesto_especial, 2);
  EXPECT_EQ(l.tasa_impuesto_especial, Decimal(10));
  EXPECT_TRUE(l.controla_stock);
  EXPECT_FALSE(*datos_producto("P1", "Z99"));
}

TEST_F(LineasTest, ClientsDiscountAndDeliveryAddress) {
  run("insert into cliente set numero_cl='1', digito_cl='9', sucur_cl='00', rut_cl='1-9', "
      "descuento=7.5, direcc_despacho='Bodega Sur 12', comuna_despacho='Maipú', "
      "ciudad_despacho='Santiago'");
  // The stored discount is 7.5; an unknown client gives 0.
  EXPECT_EQ(*descuento_cliente("1-9", "00"), dec("7.5"));
  EXPECT_EQ(*descuento_cliente("2-7", "00"), Decimal(0));
  db::Result<DireccionDespacho> despacho = direccion_despacho_cliente("1-9", "00");
  ASSERT_TRUE(despacho);
  EXPECT_EQ(despacho->direccion, "Bodega Sur 12");
  EXPECT_EQ(despacho->comuna, "Maipú");
}

TEST_F(LineasTest, ReferencedDocumentFromNumberOne) {
  run("insert into ctacte_doc_cli set t_docum='F', n_docum=1, rut='1-9', c_estado='2', "
      "f_emision='2024-01-02'");
  run("insert into ctacte_doc_cli set t_docum='F', n_docum=2, rut='1-9', c_estado='3'");
  run("insert into ctacte_doc_cli set t_docum='F', n_docum=3, rut='1-9', c_estado='2'");
  run("insert into ctacte_doc_cli set t_docum='F', n_docum=3, rut='1-9', c_estado='2'");
  // Number 1 is valid with its date, and rut_distinto is set only for another client. Number 2 in
  // state 3 is not active, 3 has two rows, and 4 has none.
  db::Result<DocumentoReferido> uno = controlar_referencia("F", 1, "1-9");
  ASSERT_TRUE(uno);
  EXPECT_EQ(uno->control, ControlReferencia::Valido);
  EXPECT_EQ(uno->f_emision, *Date::from_ymd(2024, 1, 2));
  EXPECT_FALSE(uno->rut_distinto);
  EXPECT_TRUE(controlar_referencia("F", 1, "2-7")->rut_distinto);
  EXPECT_EQ(controlar_referencia("F", 2, "1-9")->control, ControlReferencia::NoActivo);
  EXPECT_EQ(controlar_referencia("F", 3, "1-9")->control, ControlReferencia::Duplicado);
  EXPECT_EQ(controlar_referencia("F", 4, "1-9")->control, ControlReferencia::NoExiste);
}

TEST_F(LineasTest, TheMenuReadsTheStoredStateAgain) {
  // The state is read on every call. Without a register there is none, and a later change by
  // another station shows on the next read.
  run("insert into ctacte_doc_cli set n_registro=40, t_docum='F', n_docum=-1, c_estado='1'");
  DocumentoVenta documento;
  documento.cabecera.t_docum = "F";
  EXPECT_FALSE(leer_situacion(documento)->estado.has_value());
  documento.cabecera.n_registro = 40;
  EXPECT_EQ(leer_situacion(documento)->estado, "1");
  run("update ctacte_doc_cli set c_estado='2' where n_registro=40");  // another station
  EXPECT_EQ(leer_situacion(documento)->estado, "2");
}

}  // namespace
}  // namespace ventas::documentos
