// The application detail: the lines of a document, and each action of Enter
// end to end on the headless console with the rows it leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/screen_fixture.h"
#include "ctacte/ctacte.h"
#include "ctacte/detalle.h"

namespace ventas::ctacte::testing {
namespace {

using kit::Key;

// The client's RUT is passed through `CTACTE::formatoRut` once, so every inserted row and every
// lookup uses the same form of the key.
const std::string kCliente = CTACTE::formatoRut("12345678-5");

// Each test queues keys and console answers first, then calls `detalle()`, which runs
// `MenuDesAplicarDocum` on invoice F 10 of branch 01 and consumes the queued input; the database
// rows are checked only after that call returns.
class DetalleTest : public comun::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    run("insert into paramet set id=1");
    // The client's name contains <, > and &, which the notice test expects to come out
    // HTML-escaped.
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, l_activo) "
        "values ('12345678', '5', '01', '12345678-5', 'Comercial <Uno> & Cía', 1)");
    // User 'ana' starts without `acc_deb_cre_interno_ventas`; rows the screen writes are expected
    // to carry 'ana' in `c_usuario`.
    run("insert into usuarios (usuario, nombre, l_activo) values ('ana', 'Ana', 1)");
  }
  // Inserts an open document (`l_consaldo` 1, `c_estado` '2') in branch 01, issued 2024-04-01 and
  // due 2024-05-01, into `ctacte_doc_cli` unless `tabla` names `ctacte_doc_pro`.
  void documento(const std::string& tipo, int numero, int importe,
                 const std::string& tabla = "ctacte_doc_cli") {
    run("insert into " + tabla +
        " (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, f_vencim, n_importe, c_estado, "
        "l_consaldo) values ('" +
        kCliente + "', '01', '" + tipo + "', '1', " + std::to_string(numero) +
        ", '2024-04-01', '2024-05-01', " + std::to_string(importe) + ", '2', 1)");
  }
  // Records that credit document (`credito`, `nc`) applies `importe` to debit document (`debito`,
  // `nd`); the fixed date 2024-04-10 is the date the application line shows.
  void aplicacion(const std::string& credito, int nc, const std::string& debito, int nd,
                  int importe) {
    run("insert into ctacte_apl_cli (rut, sucursal, f_emision, t_docum, n_docum, t_docum_rel, "
        "n_docum_rel, n_importe) values ('" +
        kCliente + "', '01', '2024-04-10', '" + credito + "', " + std::to_string(nc) + ", '" +
        debito + "', " + std::to_string(nd) + ", " + std::to_string(importe) + ")");
  }
  // Only the `texto` of each line is kept; if the lookup fails, the expectation records it and an
  // empty list is returned.
  std::vector<std::string> textos() {
    db::Result<std::vector<LineaDetalle>> lineas = detalle_documento(cli, kCliente, "01", "F", 10);
    EXPECT_TRUE(lineas);
    std::vector<std::string> t;
    if (lineas)
      for (const LineaDetalle& linea : *lineas) t.push_back(linea.texto);
    return t;
  }
  // The compensation tests pass `false` for the last argument.
  void detalle(bool diferencia = true) {
    cli.MenuDesAplicarDocum(kCliente, "01", "F", 10, true, diferencia);
  }
  CTACTE_CLI cli;
};

// Running balance: 10000 minus the 6000 payment gives 4.000, minus the 1000 compensation gives
// 3.000; the compensation line shows the provider document's number 77 and the date of `momento`.
TEST_F(DetalleTest, LinesOfADocumentWithItsApplicationsAndCompensations) {
  documento("F", 10, 10000);
  documento("P", 1, 6000);
  aplicacion("P", 1, "F", 10, 6000);
  run("insert into ctacte_compensacion (rut, sucursal, t_docum_cli, n_docum_cli, t_docum_pro, "
      "n_docum_pro, n_monto, momento) values ('" +
      kCliente + "', '01', 'F', 10, 'F', 77, 1000, '2024-04-15 10:00:00')");
  EXPECT_THAT(textos(),
              ::testing::ElementsAre(
                  "01/04/2024│FACTURA   │            10│     10.000│           │     10.000",
                  "10/04/2024│PAGO      │             1│           │      6.000│      4.000",
                  "15/04/2024│FC Compras│            77│           │      1.000│      3.000"));
  // Invoice 99 does not exist, so the lookup fails with the `kErrorDetalle` text.
  EXPECT_FALSE(detalle_documento(cli, kCliente, "01", "F", 99));
  EXPECT_EQ(detalle_documento(cli, kCliente, "01", "F", 99).error().text, kErrorDetalle);
}

// Invoices close on a positive remainder, credit notes on a negative one: up to 3000 in magnitude
// is a difference record, 3001 needs an internal document, 0 needs nothing, and the opposite sign
// is its own case.
TEST_F(DetalleTest, ClosingRulesByTheRemainder) {
  EXPECT_EQ(cierre_para("F", 0), Cierre::Nada);
  EXPECT_EQ(cierre_para("F", 3000), Cierre::Diferencia);
  EXPECT_EQ(cierre_para("F", 3001), Cierre::Interno);
  EXPECT_EQ(cierre_para("F", -5), Cierre::SignoContrario);
  EXPECT_EQ(cierre_para("C", -3000), Cierre::Diferencia);
  EXPECT_EQ(cierre_para("C", 10), Cierre::SignoContrario);
}

// 10000 invoiced minus 7000 paid leaves 3000, so Enter on the invoice offers a '-' difference
// record; it takes number 6, one past the '+' record.
TEST_F(DetalleTest, ADifferenceRecordClosesThreeThousandAndBlocksOtherRemovals) {
  documento("F", 10, 10000);
  documento("P", 1, 7000);
  documento("+", 5, 10);  // the '+' and '-' records share one sequence
  aplicacion("P", 1, "F", 10, 7000);
  key(Key::Enter);  // the invoice's own line
  type("S");
  when_waiting([](const std::string& pantalla) {
    EXPECT_NE(pantalla.find("DIF. PAGO-│             6│           │      3.000│          0"),
              std::string::npos)
        << pantalla;
  });
  // While the difference record exists, removing the payment's application is refused with
  // `kExisteDiferencia`.
  keys({Key::Down, Key::Enter});  // the payment: blocked by the difference record
  let_message_pass();
  // Asking again on the invoice shows `kYaExisteDiferencia`.
  keys({Key::Up, Key::Enter});  // the invoice again
  let_message_pass();
  // Confirming removal of the difference record deletes it and reopens the invoice, while the
  // payment's application stays.
  keys({Key::Down, Key::Down, Key::Enter});  // the difference record
  type("S");
  key(Key::Esc);
  detalle();
  EXPECT_TRUE(was_shown("Crear registro diferencia de monto por 3.000"));
  EXPECT_TRUE(was_shown(kExisteDiferencia));
  EXPECT_TRUE(was_shown(kYaExisteDiferencia));
  EXPECT_TRUE(was_shown("Desea eliminar registro de diferencia"));
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum='-'"), "0");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "1");
  EXPECT_EQ(scalar("select l_consaldo from ctacte_doc_cli where t_docum='F'"), "1");
}

// The highest existing '-' number is -4, so the new record is number 1 with amount 3000, closed,
// by 'ana' and dated today; the old -4 row is left unchanged.
TEST_F(DetalleTest, TheDifferenceRecordWrittenWithItsApplication) {
  documento("F", 10, 10000);
  documento("P", 1, 7000);
  documento("-", -4, 10);  // a negative highest number starts the sequence at 1
  aplicacion("P", 1, "F", 10, 7000);
  key(Key::Enter);
  type("S");
  key(Key::Esc);
  detalle();
  EXPECT_EQ(scalar("select group_concat(concat_ws('/', n_docum, n_importe, l_consaldo, c_estado, "
                   "c_usuario, f_emision=curdate()) order by n_docum) from ctacte_doc_cli where "
                   "t_docum='-'"),
            "-4/10/1/2//0,1/3000/0/2/ana/1");
  EXPECT_EQ(scalar("select concat_ws('/', t_docum, n_docum, t_docum_rel, n_docum_rel, n_importe) "
                   "from ctacte_apl_cli where t_docum='-'"),
            "-/1/F/10/3000");
  // The 3000 application brings the invoice to zero, so it is closed.
  EXPECT_EQ(scalar("select l_consaldo from ctacte_doc_cli where t_docum='F'"), "0");
}

// 1000 invoiced against 1200 applied leaves -200, the opposite sign for an invoice, so
// `kNoPermitida` is shown and the two documents remain the only rows.
TEST_F(DetalleTest, AnOverAppliedDocumentGetsNoRecord) {
  documento("F", 10, 1000);
  documento("P", 1, 1200);
  aplicacion("P", 1, "F", 10, 1200);
  key(Key::Enter);
  let_message_pass();
  key(Key::Esc);
  detalle();
  EXPECT_TRUE(was_shown(kNoPermitida));
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "2");
}

// 10000 minus 6999 leaves 3001, one over the difference limit, so an internal document is needed.
TEST_F(DetalleTest, AboveThreeThousandOnlyWithThePermission) {
  documento("F", 10, 10000);
  documento("P", 1, 6999);
  aplicacion("P", 1, "F", 10, 6999);
  key(Key::Enter);  // nothing happens without the permission
  key(Key::Esc);
  detalle();
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "2");

  // With the permission granted, the same Enter now asks for confirmation and then a reason, which
  // is answered through `windows_`.
  run("update usuarios set acc_deb_cre_interno_ventas=1 where usuario='ana'");
  key(Key::Enter);
  type("S");
  windows_.add_answer("Cobro <dudoso> & castigo\r\nautorizado");
  key(Key::Esc);
  detalle();
  EXPECT_TRUE(
      was_shown("Crear registro (débito/Crédito interno) por 3.001 para dejar saldo en cero"));
  // The 'Y' document takes number 1, holds 3001 and is written closed; its application to invoice
  // 10 closes the invoice.
  EXPECT_EQ(scalar("select concat_ws('/', n_docum, n_importe, l_consaldo, c_estado) from "
                   "ctacte_doc_cli where t_docum='Y'"),
            "1/3001/0/2");
  EXPECT_EQ(scalar("select concat_ws('/', t_docum, n_docum, t_docum_rel, n_importe) from "
                   "ctacte_apl_cli where t_docum='Y'"),
            "Y/1/F/3001");
  EXPECT_EQ(scalar("select l_consaldo from ctacte_doc_cli where t_docum='F'"), "0");
}

// The notice is built for 'Y' number 4 of 3001 against invoice 10; the amount is written with a
// dot as the thousands separator.
TEST_F(DetalleTest, TheNoticeEscapesEveryText) {
  documento("F", 10, 10000);
  documento("Y", 4, 3001);
  aplicacion("Y", 4, "F", 10, 3001);
  const Aviso aviso =
      aviso_interno(cli, kCliente, "01", "F", 10, {"Y", 4, 3001}, "Cobro <dudoso> &\r\nfin");
  EXPECT_EQ(aviso.asunto, "Emisión Crédito Interno Nº 4 Monto $3.001");
  // Both the client name and the reason are escaped, and the reason's CR LF becomes `<br>`.
  EXPECT_THAT(aviso.cuerpo,
              ::testing::StartsWith("<html>Empresa: Empresa de prueba<br>Emisión Crédito Interno "
                                    "Nº 4<br>Monto $ 3.001<br><br>Contra FACTURA    Nº 10<br>"
                                    "Cliente: Comercial &lt;Uno&gt; &amp; Cía<br><br>Motivo: "
                                    "Cobro &lt;dudoso&gt; &amp;<br>fin<br><br>Emitada por: ana"));
  // The document's own row opens the balance table, so its date, type and number follow the SALDO
  // header.
  EXPECT_THAT(aviso.cuerpo, ::testing::HasSubstr("<td align='right'>SALDO</td></tr>"
                                                 "<tr bgcolor='#ffe6b3'><td>01/04/2024</td>"
                                                 "<td>FACTURA</td><td align='right'>10</td>"));
  EXPECT_THAT(aviso.cuerpo, ::testing::EndsWith("</table></html>"));
  // No address to send it to: nothing goes.
  EXPECT_FALSE(enviar_aviso(aviso));
}

// Two compensations hang on invoice 10, and only the 1000 one is posted (`l_contabilizado` 1); the
// provider document is closed beforehand so the test can see it reopen.
TEST_F(DetalleTest, RemovingAnApplicationAndCompensations) {
  documento("F", 10, 10000);
  documento("P", 1, 6000);
  documento("F", 77, 2000, "ctacte_doc_pro");
  aplicacion("P", 1, "F", 10, 6000);
  run("insert into ctacte_compensacion (rut, sucursal, t_docum_cli, n_docum_cli, t_docum_pro, "
      "n_docum_pro, n_monto, l_contabilizado) values ('" +
      kCliente + "', '01', 'F', 10, 'F', 77, 1000, 1), ('" + kCliente +
      "', '01', 'F', 10, 'F', 77, 2000, 0)");
  run("update ctacte_doc_pro set l_consaldo=0");
  keys({Key::Down, Key::Down, Key::Enter});  // the posted compensation
  let_message_pass();
  // Removing the unposted 2000 compensation reopens the provider document.
  keys({Key::Down, Key::Enter});  // the other one
  type("S");
  // Home goes back to the invoice line, and Down reaches the payment's application.
  keys({Key::Home, Key::Down, Key::Enter});  // the payment's application
  type("S");
  key(Key::Esc);
  detalle(false);
  // Afterwards only the posted compensation remains, no applications are left, and both client
  // documents (F and P, in `t_docum` order) are open.
  EXPECT_TRUE(was_shown(kCentralizada));
  EXPECT_EQ(scalar("select group_concat(n_monto) from ctacte_compensacion"), "1000");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  EXPECT_EQ(scalar("select l_consaldo from ctacte_doc_pro"), "1");
  EXPECT_EQ(scalar("select group_concat(l_consaldo order by t_docum) from ctacte_doc_cli"), "1,1");
}

// Posted to accounting by another station while the list was on the screen:
// the removal is refused with the same warning, and the row stays.
TEST_F(DetalleTest, ACompensationPostedMeanwhileStays) {
  // The compensation is unposted when the list is read.
  documento("F", 10, 10000);
  run("insert into ctacte_compensacion (rut, sucursal, t_docum_cli, n_docum_cli, t_docum_pro, "
      "n_docum_pro, n_monto) values ('" +
      kCliente + "', '01', 'F', 10, 'F', 77, 1000)");
  key(Key::Down);
  // The callback runs at the next wait, after Enter, so posting happens between listing and
  // confirmation and the removal must recheck it.
  when_waiting(
      [this](const std::string&) { run("update ctacte_compensacion set l_contabilizado=1"); });
  key(Key::Enter);
  type("S");
  let_message_pass();
  key(Key::Esc);
  detalle(false);
  EXPECT_TRUE(was_shown(kCentralizada));
  EXPECT_EQ(scalar("select count(*) from ctacte_compensacion"), "1");
}

// The compensation row names the client document's branch; the provider's
// document keeps its own. Removed from either ledger, both documents open again.
TEST_F(DetalleTest, RemovingACompensationReopensBothDocumentsWhateverTheirBranches) {
  // The same removal is run from both ledgers through the `CTACTE` base, and each pass clears the
  // three tables first.
  CTACTE_PRO pro;
  for (CTACTE* libro : {static_cast<CTACTE*>(&cli), static_cast<CTACTE*>(&pro)}) {
    SCOPED_TRACE(libro->lEsVentas ? "from the client ledger" : "from the provider ledger");
    run("delete from ctacte_doc_cli");
    run("delete from ctacte_doc_pro");
    run("delete from ctacte_compensacion");
    documento("F", 10, 2000);
    // The provider document is in branch 00 while the compensation names the client's branch 01.
    run("insert into ctacte_doc_pro (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, "
        "f_vencim, n_importe, c_estado, l_consaldo) values ('" +
        kCliente + "', '00', 'F', '1', 77, '2024-04-01', '2024-05-01', 2000, '2', 0)");
    run("update ctacte_doc_cli set l_consaldo=0");
    run("insert into ctacte_compensacion (rut, sucursal, t_docum_cli, n_docum_cli, t_docum_pro, "
        "n_docum_pro, n_monto) values ('" +
        kCliente + "', '01', 'F', 10, 'F', 77, 2000)");
    keys({Key::Down, Key::Enter});
    type("S");
    let_message_pass();  // only the document's own line is left
    key(Key::Esc);
    // The provider ledger opens its own document, F 77 in branch 00.
    if (libro->lEsVentas) {
      libro->MenuDesAplicarDocum(kCliente, "01", "F", 10, true, false);
    } else {
      libro->MenuDesAplicarDocum(kCliente, "00", "F", 77, true, false);
    }
    // Either way the compensation is gone and both documents are open again.
    EXPECT_EQ(scalar("select count(*) from ctacte_compensacion"), "0");
    EXPECT_EQ(scalar("select l_consaldo from ctacte_doc_cli"), "1");
    EXPECT_EQ(scalar("select l_consaldo from ctacte_doc_pro"), "1");
  }
}

}  // namespace
}  // namespace ventas::ctacte::testing
