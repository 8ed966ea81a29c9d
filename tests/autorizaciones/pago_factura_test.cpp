// The checks of a sale against a real company: each failure code at its
// boundary, which checks each document type runs, the approval rule, the
// report text and the earlier payments a sale may use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autorizaciones_fixture.h"
#include "ctacte/ctacte.h"
#include "db/session.h"

namespace ventas::autorizaciones::testing {
namespace {

using ::testing::ElementsAre;

// Each case gives the control codes run for a document type and subtype: credit notes run none, G
// with subtype 2 runs only 3 and 4, and F with subtype 3 and H with subtype 2 skip 3 and 4.
TEST(ControlesAplicables, PorTipoYSubtipo) {
  struct Caso {
    const char* tipo;
    const char* subtipo;
    const char* controles;
  };
  for (const Caso& c : std::vector<Caso>{{"C", "1", ""},
                                         {"G", "1", "12345678"},
                                         {"G", "2", "34"},
                                         {"G", "3", ""},
                                         {"F", "1", "12345678"},
                                         {"E", "4", "12345678"},
                                         {"H", "2", "125678"},
                                         {"F", "3", "125678"},
                                         {"F", "5", ""},
                                         {"B", "1", ""},
                                         {"D", "1", ""}}) {
    EXPECT_EQ(controles_aplicables(c.tipo, c.subtipo), c.controles) << c.tipo << c.subtipo;
  }
}

// Each line is 26 characters: the label padded to 16, then the amount formatted with "." thousands
// and "," decimals; an unknown type 9 gives only blanks.
TEST(LineaValor, EtiquetaEImporte) {
  EXPECT_EQ(linea_valor(valor("2", 150000)), "Cheque          150.000,00");
  EXPECT_EQ(linea_valor(valor("6", 1)), "Compensación          1,00");
  EXPECT_EQ(linea_valor(valor("9", 1)), std::string(26, ' '));
}

// With payment required, a sale of 10,000 paid with 9,000 is short by 1,000 and passes, while
// 8,999 is short by 1,001 and fails with 5.
TEST_F(AutorizacionesTest, FaltanteDeMilPasaYMilUnoFallaElPagoObligado) {
  condicion("001", 30, 1, true, true, true);
  DocumentoVenta d = factura(10000);
  EXPECT_EQ(evaluar(d, {valor("1", 9000)}).fallas, "");
  Evaluacion e = evaluar(d, {valor("1", 8999)});
  EXPECT_EQ(e.fallas, "5");
  EXPECT_EQ(linea_falla('5'), "- Condición de venta obliga a dejar un tipo de pago");
}

// The client owes 900,000, so a 200,000 sale needs 1,100,000 against a 1,000,000 limit. A cheque
// does not lower that need and 4 fails; cash of the whole amount brings the need to 0.
TEST_F(AutorizacionesTest, ElChequeNoRebajaElCreditoNecesario) {
  documento("F", 1, 900000, "2099-12-31");
  DocumentoVenta d = factura(200000);
  Evaluacion cheque = evaluar(d, {valor("2", 200000)});
  EXPECT_EQ(cheque.fallas, "4");
  EXPECT_EQ(cheque.credito_necesario, Decimal(1100000));
  EXPECT_FALSE(cheque.aprobada);
  Evaluacion efectivo = evaluar(d, {valor("1", 200000)});
  EXPECT_EQ(efectivo.fallas, "");
  EXPECT_EQ(efectivo.credito_necesario, Decimal(0));
  EXPECT_TRUE(efectivo.aprobada);
}

// 1,000,000 minus 900,000 leaves 100,000 available: a sale of exactly 100,000 passes and 100,001
// fails. With the limit at -1, even 5,000,000 passes.
TEST_F(AutorizacionesTest, SinValoresElCreditoCubreHastaElLimiteExacto) {
  documento("F", 1, 900000, "2099-12-31");
  EXPECT_EQ(evaluar(factura(100000), {}).fallas, "");
  EXPECT_EQ(evaluar(factura(100001), {}).fallas, "4");
  cliente("01", 5, -1);
  EXPECT_EQ(evaluar(factura(5000000), {}).fallas, "");
}

// 50,000 is overdue. Code 3 clears only when the payment covers the overdue sum plus the 10,000
// sale, so 60,000 clears it and 59,999 does not.
TEST_F(AutorizacionesTest, PagarElVencidoEnLaMismaVentaLimpiaElCodigoTres) {
  documento("F", 1, 50000, "2023-01-31");
  DocumentoVenta d = factura(10000);
  EXPECT_EQ(evaluar(d, {valor("1", 10000)}).fallas, "3");
  EXPECT_EQ(evaluar(d, {valor("1", 59999)}).fallas, "3");
  Evaluacion pagado = evaluar(d, {valor("1", 60000)});
  EXPECT_EQ(pagado.fallas, "");
  EXPECT_TRUE(pagado.aprobada);
}

// The open guide of 900,000 plus a 900,000 sale exceeds the limit; once the sale lists guide 77,
// that guide no longer counts in the balance.
TEST_F(AutorizacionesTest, LasGuiasQueSeFacturanNoCuentanEnElSaldo) {
  documento("G", 77, 900000, "2099-12-31");
  DocumentoVenta d = factura(900000);
  EXPECT_EQ(evaluar(d, {}).fallas, "4");
  d.cabecera.guias = {77};
  EXPECT_EQ(evaluar(d, {}).fallas, "");
}

// An inactive condition gives 1 and its level 9 above the client's 5 gives 2. The type-3 value
// dated 31 days after issue adds 6 and 7, while cash dated 30 days after adds neither.
TEST_F(AutorizacionesTest, CondicionInactivaNivelDocumentosYPlazo) {
  condicion("001", 30, 9, false, false, false);
  DocumentoVenta d = factura(10000);
  Evaluacion e = evaluar(d, {valor("3", 10000, kEmision + 31)});
  EXPECT_EQ(e.fallas, "1267");
  // Cash in hand covers the sale and the balance: approved all the same.
  EXPECT_TRUE(e.aprobada);
  EXPECT_EQ(evaluar(d, {valor("1", 10000, kEmision + 30)}).fallas, "12");
}

// A condition code with no row is a read error, so no evaluation is possible.
TEST_F(AutorizacionesTest, SinCondicionUnicaNoHayControles) {
  DocumentoVenta d = factura(10000);
  d.cabecera.c_cond_venta = "999";
  db::Result<Antecedentes> a = leer_antecedentes(d);
  ASSERT_FALSE(a.ok());
  EXPECT_EQ(a.error().text, "Error en base datos: condiciones de venta");
}

// A client balance that cannot be read is an error, never a client who owes
// nothing: the sale is not checked against a zero debt.
TEST_F(AutorizacionesTest, UnSaldoQueNoSePuedeLeerNoSeTomaPorCero) {
  // The table is renamed back before any assertion, so a failing expectation cannot leave the
  // company without it.
  documento("F", 1, 2000000, "2023-01-31");
  run("rename table ctacte_compensacion to compensacion_fuera");
  db::Result<Antecedentes> a = leer_antecedentes(factura(10000));
  run("rename table compensacion_fuera to ctacte_compensacion");
  EXPECT_FALSE(a.ok()) << "saldo " << (a ? a->saldo.str() : "");
  EXPECT_THAT(take_messages(), ::testing::Contains("ERROR: No se puede obtener saldo"));
}

// Cost 80 and price 100 give a 20% margin, inside the range of 10 to 60.
TEST_F(AutorizacionesTest, ElMargenFueraDeRangoNuncaSeApruebaSolo) {
  producto("100000001", 80);
  DocumentoVenta d = factura(10000);
  documentos::LineaDocumento linea;
  linea.codi_prod = "100000001";
  linea.codi_form = "001";
  linea.cantidad = Decimal(1);
  linea.precio = Decimal(100);
  d.lineas = {linea};
  // 20 % margin inside 10-60.
  EXPECT_EQ(evaluar(d, {valor("1", 10000)}).fallas, "");
  // 10 % off: net 90, margin 11.11 %; 20 % off: net 80, margin 0.
  d.lineas[0].descuento = Decimal(10);
  EXPECT_EQ(evaluar(d, {valor("1", 10000)}).fallas, "");
  d.lineas[0].descuento = Decimal(20);
  Evaluacion e = evaluar(d, {valor("1", 10000)});
  // A margin outside the range fails with 8 and is not approved even with the sale fully paid in
  // cash.
  EXPECT_EQ(e.fallas, "8");
  EXPECT_FALSE(e.aprobada);
  // The branch's own range replaces the company's.
  run("update cliente set margen_min=0, margen_max=5");
  EXPECT_EQ(evaluar(d, {valor("1", 10000)}).fallas, "");
}

// The condition is inactive, level 9, requires payment and rejects documents, the client owes
// 2,000,000 overdue and the cheque is dated 40 days after issue; each document type runs only its
// own controls, and a credit note is approved with no failures.
TEST_F(AutorizacionesTest, LosControlesDependenDelDocumento) {
  condicion("001", 30, 9, true, false, false);
  documento("F", 1, 2000000, "2023-01-31");
  const std::vector<ValorTomado> valores{valor("2", 1000, kEmision + 40)};
  EXPECT_EQ(evaluar(factura(10000, "G", "2"), valores).fallas, "34");
  EXPECT_EQ(evaluar(factura(10000, "G", "3"), valores).fallas, "");
  // The expected codes are split across two literals that join into "12567".
  EXPECT_EQ(evaluar(factura(10000, "F", "2"), valores).fallas,
            "1256"
            "7");
  EXPECT_EQ(evaluar(factura(10000, "C", "1"), valores).fallas, "");
  EXPECT_TRUE(evaluar(factura(10000, "C", "1"), valores).aprobada);
}

// The statement count must not grow with the number of ledger documents, so the check must not
// read them one at a time.
TEST_F(AutorizacionesTest, LaComprobacionCuestaLoMismoConMuchosDocumentos) {
  auto sentencias = [&] {
    const std::uint64_t antes = server->statement_count();
    evaluar(factura(10000), {});
    return server->statement_count() - antes;
  };
  documento("F", 1, 1000, "2099-12-31");
  // This first call is discarded because it also reads the table map.
  sentencias();  // the company's table map is read once per session
  const std::uint64_t con_uno = sentencias();
  for (int n = 2; n <= 40; ++n) documento("F", n, 1000, "2023-01-01");
  EXPECT_EQ(sentencias(), con_uno);
}

// The balance is 300,000 overdue plus 200,000 not yet due, so 500,000 of the 1,000,000 limit
// remains. The failures are 3 for the overdue balance, 5 for a cheque 6,000 short, 6 because
// cheques are refused, and 8 for the discounted line.
TEST_F(AutorizacionesTest, InformeDeLaVenta) {
  condicion("001", 30, 2, true, false, true);
  documento("F", 1, 300000, "2023-05-01");
  documento("F", 2, 200000, "2099-12-31");
  producto("100000001", 80);
  DocumentoVenta d = factura(10000);
  d.cabecera.n_docum = 5001;
  documentos::LineaDocumento linea;
  linea.codi_prod = "100000001";
  linea.codi_form = "001";
  linea.cantidad = Decimal(3);
  linea.precio = Decimal(100);
  linea.descuento = Decimal(25);
  d.lineas = {linea, linea};
  d.lineas[1].descuento = Decimal(0);
  const std::vector<ValorTomado> valores{valor("2", 4000, *Date::from_ymd(2023, 6, 10))};
  db::Result<Antecedentes> a = leer_antecedentes(d);
  ASSERT_TRUE(a.ok());
  const Evaluacion e = evaluar_venta(d, valores, *a);
  EXPECT_EQ(e.fallas, "3568");
  // The days of delay are taken from the read record rather than written as a fixed number.
  const std::string dias = std::to_string(a->dias_atraso);
  EXPECT_EQ(informe_venta(d, valores, *a, e),
            "\r\n[ANOMALIAS]\r\n"
            "  - Cliente tiene saldo pendiente vencido\r\n"
            "  - Condición de venta obliga a dejar un tipo de pago\r\n"
            "  - Condición de venta no acepta cheques o vale vista\r\n"
            "  - Margen de precios fuera de rango\r\n"
            "\r\n[CLIENTE]\r\n"
            "  R.U.T   : 12345678-5\r\n"
            "  Sucursal: 01\r\n"
            "  Nombre  : COMERCIAL ÑANDÚ LIMITADA\r\n"
            "\r\n[CTACTE:SALDOS]\r\n"
            "  Saldo Vencido :     300.000\r\n"
            "  Saldo x Vencer:     200.000\r\n"
            "  Saldo Total   :     500.000\r\n"
            "\r\n[CTACTE:VENCIMIENTOS]\r\n"
            "  Primer Vencimiento : 01/05/2023\r\n"
            "  Dias de atraso     : " +
                dias +
                "\r\n"
                "\r\n[CTACTE:CREDITOS]\r\n"
                "  Crédito asignado  :   1.000.000\r\n"
                "  Crédito Disponible:     500.000\r\n"
                "  Nivel Cond. Vtas. : 5\r\n"
                "\r\n[COND.VENTA UTILIZADO]\r\n"
                "  Código        : 001\r\n"
                "  Descripción   : CONTADO 001\r\n"
                "  Plazo (dias)  : 30\r\n"
                "  Nivel Cond.Vta: 2\r\n"
                "  Pago obligado : SI\r\n"
                "  Acepta Docum. : NO\r\n"
                "  Cond. Activa  : SI\r\n"
                "\r\n[VENTA]\r\n"
                "  Documento  : " +
                ctacte::CTACTE::DescripDocum("F") +
                "\r\n"
                "  Nº Docum.  : 5001\r\n"
                "  Monto Total:      10.000\r\n"
                "\r\n[PAGOS]\r\n"
                "  Tipo valor: " +
                ctacte::CTACTE::DescripTipoValor("2") +
                "\r\n"
                "  Banco     : BANCO\r\n"
                "  Nº Cheque : 123\r\n"
                "  Vencim.   : 10/06/2023\r\n"
                "  Monto     :       4.000\r\n"
                "\r\n[MARGENES]\r\n"
                "  PRODUCTO 100000001\r\n"
                "  Cantidad: 3  Precio: 100  Descuento:% 25  Margen: << FUERA DE RANGO >>\r\n"
                "  --------------------------------------------------\r\n"
                "  PRODUCTO 100000001\r\n"
                "  Cantidad: 3  Precio: 100  Descuento:% 0  Margen: OK\r\n");
  // Margins are per unit: 25% off 100 is 75 against a cost of 80, giving (75-80)/75 = -6.67%, and
  // the undiscounted line gives (100-80)/100 = 20%.
  EXPECT_EQ(detalle_margenes(d, *a),
            "RANGO DE MARGENES (10%  -  60%)\r\n"
            "PRODUCTO 100000001\r\n"
            "Venta: 75.00  Costo: 80.00  Margen: % -6.67\r\n"
            "--------------------------------------------------\r\n"
            "PRODUCTO 100000001\r\n"
            "Venta: 100.00  Costo: 80.00  Margen: % 20.00\r\n");
}

// With no payments the report says so, and with nothing overdue it has no due-dates section.
TEST_F(AutorizacionesTest, SinPagosElInformeLoDice) {
  DocumentoVenta d = factura(10000);
  db::Result<Antecedentes> a = leer_antecedentes(d);
  ASSERT_TRUE(a.ok());
  const std::string informe = informe_venta(d, {}, *a, evaluar_venta(d, {}, *a));
  EXPECT_NE(informe.find("\r\n[PAGOS]\r\n  No se ingresaron pagos\r\n"), std::string::npos);
  EXPECT_EQ(informe.find("[CTACTE:VENCIMIENTOS]"), std::string::npos);
}

// Advance 10 is a 50,000 cheque with 15,000 already applied, leaving 35,000; advance 11 is 20,000
// in cash; advance 12 is a cheque in state 4.
TEST_F(AutorizacionesTest, PrepagosDisponiblesYYaUtilizado) {
  documento("P", 10, 50000, "2023-04-01");
  documento("P", 11, 20000, "2023-04-01");
  documento("P", 12, 30000, "2023-04-01");
  run("insert into ctacte_pag_cli (n_docum, t_valor, d_banco, n_cheque, f_cheque, "
      "c_estado_valor) values (10, '2', 'ESTADO', '555', '2023-07-01', '1'), "
      "(11, '1', '', '', '2023-04-01', '1'), (12, '2', 'CHILE', '9', '2023-07-01', '4')");
  run("insert into ctacte_apl_cli (rut, sucursal, f_emision, t_docum, n_docum, t_docum_rel, "
      "n_docum_rel, n_importe) values ('12345678-5', '01', '2023-04-02', 'P', 10, 'F', 1, "
      "15000)");
  db::Result<std::vector<Prepago>> prepagos = prepagos_cliente(kRut, "01");
  ASSERT_TRUE(prepagos.ok()) << prepagos.error().text;
  ASSERT_EQ(prepagos->size(), 2u);  // the protested cheque is left out
  EXPECT_EQ((*prepagos)[0].numero, 10);
  EXPECT_EQ((*prepagos)[0].disponible, Decimal(35000));
  EXPECT_EQ((*prepagos)[0].banco, "ESTADO");
  EXPECT_EQ((*prepagos)[1].disponible, Decimal(20000));

  std::vector<ValorTomado> valores;
  // The first call adds the advance; the second finds the same advance already in the values and
  // is refused without adding it.
  EXPECT_EQ(agregar_prepago(valores, (*prepagos)[0]), std::nullopt);
  EXPECT_EQ(agregar_prepago(valores, (*prepagos)[0]), "Ya utilizado");
  ASSERT_EQ(valores.size(), 1u);
  EXPECT_EQ(valores[0].importe, Decimal(35000));
  // The value takes the advance's type of value and keeps its number in n_anticipo.
  EXPECT_EQ(valores[0].tipo_valor, "2");
  EXPECT_EQ(valores[0].n_anticipo, 10);
  // The line starts with the advance number right-aligned in eight characters, then its issue
  // date.
  EXPECT_EQ(linea_prepago((*prepagos)[0]).substr(0, 20), "      10 01/04/2023 ");
}

}  // namespace
}  // namespace ventas::autorizaciones::testing

namespace ventas::autorizaciones::testing {
namespace {

// A company made before authorisations gets the tables and the margins from
// its upgrade file, and running the file again changes nothing.
TEST_F(AutorizacionesTest, ElArchivoDeActualizacionCreaLoQueFalta) {
  // Dropping the tables and margin columns leaves the company as it was before authorisations.
  run("drop table autorizaciones_ventas_ingresadas, autorizaciones_ventas_solicitadas, "
      "ctacte_pag_cli_temp");
  run("alter table cliente drop column margen_min, drop column margen_max");
  const auto archivo = ventas::testing::source_dir() / "db" / "schema" / "upgrades" /
                       "empresa-04-autorizaciones.sql";
  admin.run_script(empresa.name(), archivo);
  // The second run must succeed and change nothing.
  admin.run_script(empresa.name(), archivo);
  EXPECT_EQ(scalar("select count(distinct table_name, index_name) from "
                   "information_schema.statistics where table_schema='" +
                   empresa.name() + "' and index_name like 'idx_autorizaciones_%'"),
            "5");
  // The existing client gets the margin columns back as null, and the evaluation below still
  // passes using the company's range.
  EXPECT_EQ(scalar("select count(*) from cliente where margen_min is null"), "1");
  DocumentoVenta d = factura(10000);
  EXPECT_EQ(evaluar(d, {}).fallas, "");
}

}  // namespace
}  // namespace ventas::autorizaciones::testing
