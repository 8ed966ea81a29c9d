// The ledger against a real company database: balances, applications,
// annulments with their follow-ups, the reorganisation and the names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ctacte_fixture.h"
#include "db/query.h"
#include "db/session.h"
#include "db/transaction.h"
#include "documentos/tipos.h"

namespace ventas::ctacte::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Both RUTs in the stored, padded form, the same text the fixture writes into the rows.
const std::string kRutA = CTACTE::formatoRut(kRut);
const std::string kRutB = CTACTE::formatoRut(kOtroRut);

TEST(ValidaRut, CheckCharacterAndItsMessages) {
  struct Caso {
    const char* rut;
    bool valido;
    const char* mensaje;
  };
  // Valid check characters are accepted with a leading space and only as upper-case K; a wrong or
  // blank check character gives the RUT message, and a text without the hyphen gives the format
  // message.
  const Caso casos[] = {
      {"10000013-K", true, nullptr},
      {"12345678-5", true, nullptr},
      {" 1234567-4", true, nullptr},
      {"10000013-k", false, "ERROR: RUT no valido"},
      {"12345678-4", false, "ERROR: RUT no valido"},
      {"12345678- ", false, "ERROR: RUT no valido"},
      {"12345678", false, "Error en formato de RUT"},
      // A ten-digit number does not fit the nine digits the weights cover.
      {"1234567890-0", false, "ERROR: RUT no valido"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.rut);
    std::vector<std::string> mostrados;
    // Each case records messages into its own list and restores the previous handler right after,
    // so no later case or test is recorded here.
    notify::Handler anterior = notify::install(
        [&](notify::Kind, const std::string& texto) { mostrados.push_back(texto); });
    EXPECT_EQ(CTACTE::validaRut(caso.rut), caso.valido);
    notify::install(anterior);
    // A case with a message expects exactly that one; the valid ones expect none.
    if (caso.mensaje) {
      EXPECT_THAT(mostrados, ElementsAre(caso.mensaje));
    } else {
      EXPECT_THAT(mostrados, IsEmpty());
    }
  }
}

TEST(Nombres, TypesStatesAndValues) {
  // Some names come padded ("FACTURA   ", "Efectivo    ") and some do not ("De Guias"), so each
  // expectation keeps its exact spaces.
  EXPECT_EQ(CTACTE::DescripDocum("F"), "FACTURA   ");
  EXPECT_EQ(CTACTE::DescripDocum("R"), "CRED.EXPOR");
  EXPECT_EQ(CTACTE::DescripDocum("+", true), "DF+");
  EXPECT_EQ(CTACTE::DescripDocum("X"), "indefinido");
  EXPECT_EQ(CTACTE::DescripEstado("2"), "Confirmado");
  EXPECT_EQ(CTACTE::DescripEstado(""), "indefinido");
  EXPECT_EQ(CTACTE::DescripTipoValor("6"), "Compensación");
  EXPECT_EQ(CTACTE::DescripTipoValor("1"), "Efectivo    ");
  EXPECT_EQ(CTACTE::DescripTipoValor("5"), "indefinido  ");
  EXPECT_EQ(CTACTE::DescripEstadoValor("2"), "Depositado");
  EXPECT_EQ(CTACTE_CLI().DescripSubTipo("G", "5"), "No Venta  ");
  EXPECT_EQ(CTACTE_CLI().DescripSubTipo("F", "2"), "De Guias");
  EXPECT_EQ(CTACTE_PRO().DescripSubTipo("G", "3"), "ELECTRONIC");
  // formatoRut drops trailing spaces and right-aligns to ten characters: '1-9' gets seven leading
  // spaces.
  EXPECT_EQ(CTACTE::formatoRut(" 1234567-4 "), " 1234567-4");
  EXPECT_EQ(CTACTE::formatoRut("1-9"), "       1-9");
}

// The ledger names subtypes from the document model's table: one answer for
// every letter, the unknown ones included.
TEST(Nombres, SubtypesAgreeWithTheDocumentModelForEveryLetter) {
  const CTACTE_CLI clientes;
  const CTACTE_PRO proveedores;
  // The inputs cover every printable ASCII letter, the empty code, a two-letter code, and the
  // subtypes '' and '11' outside the single digits.
  std::vector<std::string> letras{"", "GG"};
  for (char c = ' '; c <= '~'; ++c) letras.emplace_back(1, c);
  for (const std::string& letra : letras) {
    for (const char* subtipo : {"", "0", "1", "2", "3", "4", "5", "6", "11"}) {
      SCOPED_TRACE("'" + letra + "' '" + subtipo + "'");
      EXPECT_EQ(clientes.DescripSubTipo(letra, subtipo),
                documentos::DescripSubTipo(letra, subtipo));
      // The provider ledger is compared with the purchases book.
      EXPECT_EQ(proveedores.DescripSubTipo(letra, subtipo),
                documentos::DescripSubTipo(letra, subtipo, documentos::Libro::Compras));
    }
  }
  EXPECT_EQ(clientes.DescripSubTipo("P", "1"), "Normal");
  EXPECT_EQ(clientes.DescripSubTipo("W", "3"), "FactConsig");
  EXPECT_EQ(clientes.DescripSubTipo("G", "6"), "indefinido");
  EXPECT_EQ(proveedores.DescripSubTipo("W", "5"), "EXENTA");
}

// "N" is a credit for every balance, but the SQL sums count it as a debit.
TEST(Nombres, InternalDebitIsACreditExceptInSqlSums) {
  EXPECT_FALSE(CTACTE::EsDebito("N"));
  EXPECT_TRUE(CTACTE::EsDebito("Q"));
  EXPECT_FALSE(CTACTE::EsDebito(""));
  // 13 codes with 'N' among them: the list used in SQL sums disagrees with EsDebito on 'N'.
  const std::vector<std::string> sql = CTACTE::arrTipoDebito();
  EXPECT_NE(std::find(sql.begin(), sql.end(), "N"), sql.end());
  EXPECT_EQ(sql.size(), 13u);
}

TEST_F(CtaCteTest, InvoiceBalanceFollowsApplicationsAndCompensations) {
  documento(kRutA, "F", 10, 1000);
  documento(kRutA, "P", 1, 400);
  documento(kRutA, "P", 2, 900);
  // All 400 of payment 1 goes to invoice 10, which closes the payment's flag.
  ASSERT_TRUE(cli.AplicarDocum(kRutA, "01", "P", 1, "F", 10, 400));
  // Written straight to the table, so RegistrarConSaldo is called to recompute invoice 10's flag:
  // 1000 - 400 - 100 = 500, still open.
  compensacion(kRutA, "F", 10, 100);
  cli.RegistrarConSaldo(kRutA, "01", "F", 10);
  EXPECT_EQ(cli.SaldoDocum(kRutA, "01", "F", 10), 500);
  EXPECT_EQ(columna("l_consaldo", "F", 10), "1");
  EXPECT_EQ(columna("l_consaldo", "P", 1), "0");

  // The invoice's remaining 500 comes from payment 2 (900), closing the invoice and leaving 400 on
  // the payment, which as the only open credit makes the client balance -400.
  ASSERT_TRUE(cli.AplicarDocum(kRutA, "01", "P", 2, "F", 10, 500));
  EXPECT_EQ(cli.SaldoDocum(kRutA, "01", "F", 10), 0);
  EXPECT_EQ(columna("l_consaldo", "F", 10), "0");
  EXPECT_EQ(cli.SaldoDocum(kRutA, "01", "P", 2), 400);
  EXPECT_EQ(cli.SaldoRUT(kRutA, "01"), -400);
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(CtaCteTest, GuidesOfConsignmentOrDeferredDispatchHaveNoValue) {
  // Guides of subtypes 2 and 3 count for nothing and subtype 1 counts in full; invoice 4 in state
  // '1' is not found at all, so the client balance is just guide 1's 700, with one 'Documento no
  // existe' shown.
  documento(kRutA, "G", 1, 700, "2", "1");
  documento(kRutA, "G", 2, 700, "2", "2");
  documento(kRutA, "G", 3, 700, "2", "3");
  documento(kRutA, "F", 4, 300, "1");
  EXPECT_EQ(cli.SaldoDocum(kRutA, "01", "G", 1), 700);
  EXPECT_EQ(cli.SaldoDocum(kRutA, "01", "G", 2), 0);
  EXPECT_EQ(cli.ImporteDocum(kRutA, "01", "G", 3), 0);
  EXPECT_EQ(cli.SaldoRUT(kRutA, "01"), 700);
  EXPECT_EQ(cli.ImporteDocum(kRutA, "01", "F", 4), 0);
  EXPECT_THAT(take_messages(), ElementsAre("Documento no existe"));
}

TEST_F(CtaCteTest, ForcedApplicationTakesTheSmallerBalance) {
  documento(kRutA, "F", 10, 1000);
  documento(kRutA, "P", 1, 300);
  // Forced, the 999 asked is cut to the smaller balance, payment 1's 300, leaving 700 on the
  // invoice; the user argument is stored in the row.
  ASSERT_TRUE(cli.AplicarDocum(kRutA, "01", "P", 1, "F", 10, 999, {}, "ana", true));
  EXPECT_EQ(scalar("select n_importe from ctacte_apl_cli"), "300");
  EXPECT_EQ(scalar("select usuario from ctacte_apl_cli"), "ana");
  EXPECT_EQ(cli.SaldoDocum(kRutA, "01", "F", 10), 700);
  // Nothing left on the payment: even forced there is nothing to apply.
  EXPECT_FALSE(cli.AplicarDocum(kRutA, "01", "P", 1, "F", 10, 0, {}, "", true));
  EXPECT_THAT(take_messages(), ElementsAre("Operación no permitida"));
}

TEST_F(CtaCteTest, RefusedAmountsWriteNothing) {
  documento(kRutA, "F", 10, 1000);
  documento(kRutA, "P", 1, 300);
  // 301 exceeds the payment, 1001 the invoice, and -50 is negative; each refusal shows one message
  // and writes nothing.
  for (int importe : {301, 1001, -50}) {
    SCOPED_TRACE(importe);
    EXPECT_FALSE(cli.AplicarDocum(kRutA, "01", "P", 1, "F", 10, importe));
    EXPECT_THAT(take_messages(), ElementsAre("Operación no permitida"));
  }
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  EXPECT_EQ(columna("l_consaldo", "F", 10), "1");
}

// An application and the open flags of both documents are one change: a flag
// that cannot be written takes the application back, told once.
TEST_F(CtaCteTest, AnApplicationWhoseFlagsFailIsTakenBack) {
  documento(kRutA, "F", 10, 1000);
  documento(kRutA, "P", 1, 300);
  // The trigger fails only updates of F rows; the payment's flag staying 1 shows its own update
  // was taken back with the application.
  run("create trigger flag_bloqueado before update on ctacte_doc_cli for each row "
      "if new.t_docum='F' then signal sqlstate '45000' set message_text='F bloqueada'; end if");
  EXPECT_FALSE(cli.AplicarDocum(kRutA, "01", "P", 1, "F", 10, 300));
  EXPECT_THAT(take_messages(), ElementsAre("Error:;F bloqueada"));
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  EXPECT_EQ(columna("l_consaldo", "P", 1), "1");
}

// Another station makes a change (`suya`, in a transaction it holds open);
// `accion` runs at this station meanwhile (a child process on its own
// connection) and is let go once it waits on a lock. True when `accion`
// succeeded.
class CarreraTest : public CtaCteTest {
 protected:
  bool mientras_otra(const std::function<bool(CTACTE& otra)>& suya,
                     const std::function<bool()>& accion) {
    // A second connection to the same company database, acting as the other station.
    std::shared_ptr<db::Server> otra = comun::testing::connect(empresa.name());
    db::Transaction tx(*otra);
    CTACTE_CLI ledger;
    // The ledger's calls in suya run inside tx, which stays open until the commit below, so its
    // writes keep their locks while the child runs.
    CTACTE::EnTransaccion en_la_suya(ledger, tx);
    EXPECT_TRUE(suya(ledger));
    const pid_t hijo = fork();
    // The child opens its own connection instead of using the parent's, and leaves with _exit so
    // it runs no exit handlers of the copied test process; exit status 0 means accion returned
    // true.
    if (hijo == 0) {
      db::set_oServer(comun::testing::connect(empresa.name()));
      _exit(accion() ? 0 : 1);
    }
    EXPECT_GE(hijo, 0);
    // Up to 20 s for the child to reach the rows this transaction holds. The
    // server refreshes its copy of the transaction list only when it was not
    // read for 0.1 s, so the polls are further apart than that: faster ones
    // could keep reading the list as it was before the child started waiting.
    for (int i = 0; i < 100 && esperas() == "0"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Exactly one waiting transaction: the child, blocked on rows tx holds.
    EXPECT_EQ(esperas(), "1");
    // Committing releases the locks; only then can the child finish, and waitpid collects its
    // status.
    EXPECT_TRUE(tx.commit());
    int estado = 0;
    waitpid(hijo, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado));
    // A child that did not exit normally counts as a failure.
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
  }

 private:
  // Transactions of this company's database waiting on a lock.
  std::string esperas() {
    // Rows of innodb_trx in LOCK WAIT, joined to processlist to keep only connections on this
    // company's database, so waits elsewhere on the server are not counted.
    return scalar(
        "select count(*) from information_schema.innodb_trx t join "
        "information_schema.processlist p on p.id=t.trx_mysql_thread_id "
        "where t.trx_state='LOCK WAIT' and p.db='" +
        empresa.name() + "'");
  }
};

// Payment 1 applied to invoice 10 in full.
bool aplica_el_pago(CTACTE& ledger) {
  return ledger.AplicarDocum(kRutA, "01", "P", 1, "F", 10, 1000);
}

// The second station waits for the first and then finds nothing left to apply.
TEST_F(CarreraTest, TwoStationsApplyingToTheSameInvoiceApplyItOnce) {
  documento(kRutA, "F", 10, 1000);
  documento(kRutA, "P", 1, 1000);
  documento(kRutA, "P", 2, 1000);
  // The other station applies payment 1 to all of invoice 10; payment 2's attempt waits on it and,
  // once it commits, finds a zero balance and is refused.
  EXPECT_FALSE(mientras_otra(aplica_el_pago,
                             [&] { return cli.AplicarDocum(kRutA, "01", "P", 2, "F", 10, 1000); }));
  EXPECT_EQ(
      scalar("select group_concat(concat(t_docum, n_docum, ':', n_importe)) from ctacte_apl_cli"),
      "P1:1000");
  EXPECT_EQ(cli.SaldoDocum(kRutA, "01", "F", 10), 0);
  // Payment 2 was never used, so it stays open.
  EXPECT_EQ(columna("l_consaldo", "P", 2), "1");
}

// An annulment that meets an application being written counts it: the payment
// it releases is open again, with its whole amount.
TEST_F(CarreraTest, AnnullingAnInvoiceWhileItIsBeingPaidReopensThePayment) {
  documento(kRutA, "F", 10, 1000);
  documento(kRutA, "P", 1, 1000);
  // The annulment waits for the uncommitted application and then removes it: invoice annulled
  // (state '3'), no applications, payment 1 back to 1000 and open.
  EXPECT_TRUE(mientras_otra(aplica_el_pago, [&] { return cli.AnularDocum(kRutA, "01", "F", 10); }));
  EXPECT_EQ(columna("c_estado", "F", 10), "3");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  EXPECT_EQ(cli.SaldoDocum(kRutA, "01", "P", 1), 1000);
  EXPECT_EQ(columna("l_consaldo", "P", 1), "1");
}

// Removing every application of an invoice while one is being written: that
// one goes too, and the payment it held is open again.
TEST_F(CarreraTest, UnapplyingAnInvoiceWhileItIsBeingPaidReopensThePayment) {
  documento(kRutA, "F", 10, 1000);
  documento(kRutA, "P", 1, 1000);
  EXPECT_TRUE(
      mientras_otra(aplica_el_pago, [&] { return cli.DesAplicarFullDocum(kRutA, "01", "F", 10); }));
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  EXPECT_EQ(scalar("select group_concat(concat(t_docum, l_consaldo) order by n_registro) from "
                   "ctacte_doc_cli"),
            "F1,P1");
}

// Two stations removing the same application: the second finds it gone and
// leaves both documents open as the first left them.
TEST_F(CarreraTest, TwoStationsRemovingTheSameApplicationLeaveBothDocumentsOpen) {
  documento(kRutA, "F", 10, 1000);
  documento(kRutA, "P", 1, 1000);
  ASSERT_TRUE(aplica_el_pago(cli));
  const int registro = std::stoi(scalar("select n_registro from ctacte_apl_cli"));
  // The first removal commits; the second, waiting on the same row, finds it gone and returns
  // false, and the flags stay as the first left them, F1 and P1.
  EXPECT_FALSE(
      mientras_otra([&](CTACTE& otra) { return otra.DesAplicarDocum(kRutA, "01", registro); },
                    [&] { return cli.DesAplicarDocum(kRutA, "01", registro); }));
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  EXPECT_EQ(scalar("select group_concat(concat(t_docum, l_consaldo) order by n_registro) from "
                   "ctacte_doc_cli"),
            "F1,P1");
}

// A balance that cannot be read leaves the open flag alone: an open invoice
// is not hidden from the payment screens by a failed read.
TEST_F(CtaCteTest, AFailedBalanceReadKeepsTheOpenFlag) {
  documento(kRutA, "F", 10, 1000);
  // Renaming the compensation table makes the balance read fail; it is renamed back right after
  // the call.
  run("rename table ctacte_compensacion to compensacion_fuera");
  cli.RegistrarConSaldo(kRutA, "01", "F", 10);
  run("rename table compensacion_fuera to ctacte_compensacion");
  EXPECT_THAT(take_messages(), ElementsAre("ERROR: No se puede obtener saldo"));
  EXPECT_EQ(columna("l_consaldo", "F", 10), "1");
}

TEST_F(CtaCteTest, RemovingApplicationsReopensBothSides) {
  documento(kRutA, "F", 10, 500);
  documento(kRutA, "F", 11, 500);
  documento(kRutA, "P", 1, 1000);
  ASSERT_TRUE(cli.AplicarDocum(kRutA, "01", "P", 1, "F", 10, 0));
  ASSERT_TRUE(cli.AplicarDocum(kRutA, "01", "P", 1, "F", 11, 0));
  EXPECT_TRUE(cli.ExistenAplicaciones(kRutA, "01", "F", 10));
  // Removing by the credit side takes every application of payment 1, so both invoices and the
  // payment are open again: 1,1,1.
  ASSERT_TRUE(cli.DesAplicarFullDocum(kRutA, "01", "P", 1));
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  EXPECT_EQ(scalar("select group_concat(l_consaldo order by n_registro) from ctacte_doc_cli"),
            "1,1,1");
  EXPECT_FALSE(cli.ExistenAplicaciones(kRutA, "01", "F", 10));
}

TEST_F(CtaCteTest, LastApplicationOfAnInternalCreditTakesItAlong) {
  documento(kRutA, "F", 10, 500);
  documento(kRutA, "Y", 3, 200);
  ASSERT_TRUE(cli.AplicarDocum(kRutA, "01", "Y", 3, "F", 10, 200));
  const int registro = std::stoi(scalar("select n_registro from ctacte_apl_cli"));
  // Removing the only application of internal credit Y 3 deletes Y 3 itself, with its message, and
  // invoice 10 is back to 500.
  ASSERT_TRUE(cli.DesAplicarDocum(kRutA, "01", registro));
  EXPECT_FALSE(cli.existeDocum(kRutA, "01", "Y", 3));
  EXPECT_EQ(cli.SaldoDocum(kRutA, "01", "F", 10), 500);
  EXPECT_THAT(take_messages(), ElementsAre("Se ha eliminado crédito interno"));
}

TEST_F(CtaCteTest, DepositedPaymentCannotBeAnnulled) {
  documento(kRutA, "P", 7, 400);
  // The value of payment 7 is in state '2', which DescripEstadoValor names 'Depositado'; with it
  // the annulment is refused and the state stays '2'.
  valor(7, "2", "2");
  EXPECT_FALSE(cli.AnularDocum(kRutA, "01", "P", 7));
  EXPECT_THAT(take_messages(), ElementsAre("Valor no se encuentra en caja"));
  EXPECT_EQ(columna("c_estado", "P", 7), "2");
}

TEST_F(CtaCteTest, AnnullingAPaymentInCashUndoesItsApplicationsAndTwin) {
  documento(kRutA, "F", 10, 1000);
  documento(kRutA, "P", 7, 400);
  documento(kRutA, "Q", 7, 400);
  // With the value in state '1' the annulment goes ahead: the payment moves to state '3' and
  // closes, its twin Q 7 is deleted, the value moves to state '6', and the 400 returns to invoice
  // 10, open again.
  valor(7, "2", "1");
  ASSERT_TRUE(cli.AplicarDocum(kRutA, "01", "P", 7, "F", 10, 400));
  ASSERT_TRUE(cli.AnularDocum(kRutA, "01", "P", 7));
  EXPECT_EQ(columna("concat(c_estado, l_consaldo)", "P", 7), "30");
  EXPECT_FALSE(cli.existeDocum(kRutA, "01", "Q", 7));
  EXPECT_EQ(scalar("select c_estado_valor from ctacte_pag_cli where n_docum=7"), "6");
  EXPECT_EQ(cli.SaldoDocum(kRutA, "01", "F", 10), 1000);
  EXPECT_EQ(columna("l_consaldo", "F", 10), "1");
  // An annulled payment cannot be annulled again.
  EXPECT_FALSE(cli.AnularDocum(kRutA, "01", "P", 7));
  EXPECT_THAT(take_messages(), ElementsAre("ERROR: No se puede anular"));
}

TEST_F(CtaCteTest, RefusedAnnulments) {
  documento(kRutA, "Q", 1, 100);
  documento(kRutA, "F", 2, 100, "");  // a row with no state is not annullable
  EXPECT_FALSE(cli.AnularDocum(kRutA, "01", "Q", 1));
  EXPECT_FALSE(cli.AnularDocum(kRutA, "01", "F", 2));
  EXPECT_FALSE(cli.AnularDocum(kRutA, "01", "F", 99));
  // One message each: Q is a type that cannot be removed, while the stateless row and the missing
  // number 99 both give the generic annulment error.
  EXPECT_THAT(take_messages(),
              ElementsAre("No se puede eliminar este tipo de documento",
                          "ERROR: No se puede anular", "ERROR: No se puede anular"));
  EXPECT_EQ(columna("c_estado", "F", 2), "");
}

TEST_F(CtaCteTest, AnnullingAnInvoiceOfGuidesRestoresItsGuides) {
  // Guides 1 and 2 in subtype 4, billed by invoice 50 (subtype 2, 'De Guias') through record T 50,
  // which is applied to each guide.
  documento(kRutA, "G", 1, 300, "2", "4");
  documento(kRutA, "G", 2, 200, "2", "4");
  documento(kRutA, "F", 50, 500, "2", "2");
  documento(kRutA, "T", 50, 500);
  aplicacion(kRutA, "T", 50, "G", 1, 300);
  aplicacion(kRutA, "T", 50, "G", 2, 200);
  // Annulling the invoice puts both guides back to subtype 1 and open ('11,11') and deletes T 50
  // with its applications; the client balance is the guides' 300 + 200 = 500.
  ASSERT_TRUE(cli.AnularDocum(kRutA, "01", "F", 50));
  EXPECT_EQ(scalar("select group_concat(concat(c_subtipo, l_consaldo) order by n_docum) from "
                   "ctacte_doc_cli where t_docum='G'"),
            "11,11");
  EXPECT_FALSE(cli.existeDocum(kRutA, "01", "T", 50));
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  EXPECT_EQ(cli.SaldoRUT(kRutA, "01"), 500);
}

// A follow-up that fails takes the whole annulment back with it.
TEST_F(CtaCteTest, FailedFollowUpRollsTheAnnulmentBack) {
  documento(kRutA, "G", 1, 300, "2", "4");
  documento(kRutA, "F", 50, 300, "2", "2");
  documento(kRutA, "T", 50, 300);
  documento(kRutA, "P", 9, 100);
  aplicacion(kRutA, "T", 50, "G", 1, 300);
  aplicacion(kRutA, "P", 9, "F", 50, 100);
  // The trigger fails any deletion of a T row; the checks below find the invoice, the guide's
  // subtype and both applications unchanged.
  run("create trigger no_borrar_t before delete on ctacte_doc_cli for each row "
      "if old.t_docum='T' then signal sqlstate '45000' set message_text='T protegido'; end if");
  EXPECT_FALSE(cli.AnularDocum(kRutA, "01", "F", 50));
  EXPECT_THAT(take_messages(), ElementsAre("Error:;T protegido"));
  EXPECT_EQ(columna("concat(c_estado, l_consaldo)", "F", 50), "21");
  EXPECT_EQ(columna("c_subtipo", "G", 1), "4");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "2");
}

TEST_F(CtaCteTest, ProviderAnnulmentRemovesTheRow) {
  documento(kRutA, "F", 5, 800, "2", "1", "2023-05-01", "ctacte_doc_pro");
  // Unlike the client ledger, where an annulled row stays in state '3', a provider annulment
  // deletes the row.
  ASSERT_TRUE(pro.AnularDocum(kRutA, "01", "F", 5));
  EXPECT_FALSE(pro.existeDocum(kRutA, "01", "F", 5));
}

TEST_F(CtaCteTest, ReservedNumbersAreAnnulledOnlyWhileReserved) {
  // An empty RUT and branch with state '4' write a reserved number: the row keeps state 4, no RUT
  // and no user.
  ASSERT_TRUE(cli.AgregarDocum("", "", "F", 77, *Date::from_ymd(2023, 6, 1), {}, "", "", 0, 0, 0, 0,
                               0, 0, 0, 0, "4"));
  EXPECT_EQ(columna("concat(c_estado, '/', rut, '/', c_usuario)", "F", 77), "4//");
  const int registro = std::stoi(columna("n_registro", "F", 77));
  ASSERT_TRUE(cli.AnularDocumReservado(registro));
  EXPECT_EQ(cli.EstadoDocumReg(registro), "3");
  // The second call meets the row already in state '3' and is refused.
  EXPECT_FALSE(cli.AnularDocumReservado(registro));
  // State '3' is not accepted for a new document.
  EXPECT_FALSE(
      cli.AgregarDocum(kRutA, "01", "F", 78, {}, {}, "", "1", 1, 10, 0, 0, 0, 0, 0, 0, "3"));
  EXPECT_THAT(take_messages(),
              ElementsAre("No se puede anular documento", "Estado de documento no permitido"));
}

TEST_F(CtaCteTest, NewDocumentCarriesTheSessionUser) {
  // The session user 'ana' is written as c_usuario, and the total of 1190 opens the document as
  // the client's whole balance.
  ASSERT_TRUE(cli.AgregarDocum(kRutA, "01", "F", 78, *Date::from_ymd(2023, 6, 1),
                               *Date::from_ymd(2023, 7, 1), "V1", "1", 1, 1190, 1000, 0, 0, 0, 190,
                               19, "2"));
  EXPECT_EQ(columna("concat_ws('/', c_usuario, l_consaldo, f_vencim, n_iva, c_vendedor)", "F", 78),
            "ana/1/2023-07-01/190/V1");
  EXPECT_EQ(cli.SaldoRUT(kRutA, "01"), 1190);
}

TEST_F(CtaCteTest, OverdueBalanceAndFirstDueDate) {
  documento(kRutA, "F", 1, 100, "2", "1", "2000-01-10");
  documento(kRutA, "F", 2, 200, "2", "1", "2999-01-10");
  documento(kRutA, "N", 3, 50, "2", "1", "2000-01-01");
  // Overdue only: invoice 1 (100, due 2000) less credit N 3 (50) = 50; invoice 2, due 2999, is not
  // yet due.
  EXPECT_EQ(cli.SaldoRUT(kRutA, "01", true), 50);
  // With a cut-off of 2500-01-01 invoice 2 still falls outside, so again 50; without either, 100 +
  // 200 - 50 = 250.
  EXPECT_EQ(cli.SaldoRUT(kRutA, "01", false, *Date::from_ymd(2500, 1, 1)), 50);
  EXPECT_EQ(cli.SaldoRUT(kRutA, "01"), 250);
  // "N" lowers the balance but raises the sum of documents.
  EXPECT_EQ(cli.sumaTotalDocum(kRutA, "01"), std::optional<Decimal>(350));
  EXPECT_EQ(cli.sumaTotalDocum_2(kRutA, "01"), std::optional<Decimal>(350));
  EXPECT_EQ(cli.sumaTotalDocum(kRutB, "01"), std::nullopt);
  // N 3 is due earlier (2000-01-01), yet the first due date is invoice 1's: the credit is not
  // taken.
  EXPECT_EQ(cli.FechaPrimerVencim(kRutA, "01"), *Date::from_ymd(2000, 1, 10));
  EXPECT_EQ(cli.DiasAtrasoPrimerVencim(kRutA, "01"),
            cli.FechaActual() - *Date::from_ymd(2000, 1, 10));
  // A client with no documents gives an empty date and zero days.
  EXPECT_EQ(cli.FechaPrimerVencim(kRutB, "01"), Date());
  EXPECT_EQ(cli.DiasAtrasoPrimerVencim(kRutB, "01"), 0);
}

TEST_F(CtaCteTest, MovementsOfADocument) {
  documento(kRutA, "F", 10, 1000);
  documento(kRutA, "P", 1, 400);
  documento(kRutA, "C", 2, 100);
  aplicacion(kRutA, "P", 1, "F", 10, 400);
  aplicacion(kRutA, "C", 2, "F", 10, 100);
  std::vector<Movimiento> filas = cli.movArrDocum(kRutA, "01", "F", 10);
  const Date abril1 = *Date::from_ymd(2023, 4, 1), abril2 = *Date::from_ymd(2023, 4, 2);
  // The invoice opens at 1000; each application follows with its own date (2023-04-02, from the
  // fixture) and the running balance: 1000 - 400 = 600, then 600 - 100 = 500.
  EXPECT_THAT(filas, ElementsAre(Movimiento{abril1, "FACTURA   ", 10, 1000, 0, 1000},
                                 Movimiento{abril2, "PAGO      ", 1, 0, 400, 600},
                                 Movimiento{abril2, "CREDITO   ", 2, 0, 100, 500}));
}

TEST_F(CtaCteTest, CounterpartData) {
  run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, l_activo, "
      "c_vendedor, cta_cont) values ('12345678', '5', '01', '12345678-5', 'Comercial Uno', 1, "
      "'V7', 0), ('10000013', 'K', '01', '10000013-K', 'Otra', 0, '', 1101)");
  run("insert into paramet (id, cliente, i_v_a) values (1, 1105, 19)");
  EXPECT_EQ(cli.NombreRut(kRutA, "01"), "Comercial Uno");
  EXPECT_EQ(cli.vendedorCli(kRutA, "01"), "V7");
  // Client A's own account is 0 and the result is paramet's cliente, 1105; client B gets its own
  // 1101.
  EXPECT_EQ(cli.cuentaContable(kRutA, "01", empresa.name()), 1105);
  EXPECT_EQ(cli.cuentaContable(kRutB, "01", ""), 1101);
  EXPECT_EQ(cli.IvaActual(), 19);
  EXPECT_TRUE(cli.RutActivo(kRutA, "01"));
  EXPECT_FALSE(cli.RutActivo(kRutB, "01"));
  // Neither inactive counterpart passes; each ledger shows its own message.
  EXPECT_FALSE(pro.RutActivo(kRutB, "01"));
  EXPECT_THAT(take_messages(),
              ElementsAre("Cliente no activo en el sistema", "Proveedor no activo en el sistema"));
}

TEST_F(CtaCteTest, ReorganisingOneCounterpartTouchesOnlyItsConfirmedRows) {
  documento(kRutA, "F", 1, 100);
  documento(kRutA, "F", 2, 100);
  documento(kRutA, "F", 3, 100, "3");
  documento(kRutB, "F", 4, 100);
  aplicacion(kRutA, "P", 9, "F", 1, 100);
  aplicacion(kRutB, "P", 9, "F", 4, 100);
  // Stale flags everywhere: confirmed ones must be rebuilt, the rest left alone.
  run("update ctacte_doc_cli set l_consaldo = if(n_docum=2, 0, 1)");
  // Only client A's confirmed rows are rebuilt, invoice 1 to 0 and invoice 2 to 1; annulled
  // invoice 3 and client B's invoice 4 keep their stale 1.
  cli.ReorganizaCtaCte(kRutA, "01", 1999, false);
  EXPECT_EQ(scalar("select group_concat(l_consaldo order by n_docum) from ctacte_doc_cli"),
            "0,1,1,1");
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(CtaCteTest, ReorganisingAYearAsksItAndShowsProgress) {
  kit::HeadlessBackend& backend = consola();
  documento(kRutA, "F", 1, 100);  // issued 2023-04-01
  aplicacion(kRutA, "P", 9, "F", 1, 100);
  run("update ctacte_doc_cli set l_consaldo=1");
  // The console date is 2023-06-03, so the year proposed is 2023, the year of invoice 1.
  backend.add_key(kit::Key::Enter);  // the year proposed is the current one
  REORGANIZACTACTE();
  EXPECT_EQ(columna("l_consaldo", "F", 1), "0");
  EXPECT_THAT(take_messages(), ElementsAre("Proceso terminado"));
}

TEST_F(CtaCteTest, TheYearIsRebuiltMonthByMonthWithoutAConsole) {
  documento(kRutA, "F", 1, 100);  // issued 2023-04-01
  documento(kRutA, "F", 2, 100);
  aplicacion(kRutA, "P", 9, "F", 1, 100);
  aplicacion(kRutA, "P", 10, "F", 2, 100);
  run("update ctacte_doc_cli set l_consaldo=1");
  run("update ctacte_doc_cli set f_emision='2022-12-31' where n_docum=2");
  std::vector<std::pair<int, int>> avances;
  // An empty RUT and branch still reach client A's rows; the callback is told once per month, from
  // 1 to 12 out of 12.
  EXPECT_TRUE(cli.reorganizar_cuentas(
      "", "", 2023, [&](int hechos, int total) { avances.emplace_back(hechos, total); }));
  EXPECT_EQ(columna("l_consaldo", "F", 1), "0");
  EXPECT_EQ(columna("l_consaldo", "F", 2), "1");  // another year
  ASSERT_EQ(avances.size(), std::size_t{12});
  EXPECT_EQ(avances.front(), std::make_pair(1, 12));
  EXPECT_EQ(avances.back(), std::make_pair(12, 12));
  EXPECT_THAT(messages, IsEmpty());
}

// Each month is found through the issue date: the documents of other years are
// never read, however many there are (a full scan per month read them all).
TEST_F(CtaCteTest, ReorganisingAYearReadsNoRowOfOtherYears) {
  // 20000 closed rows issued from 2015-01-01 across 2500 days, all before 2023, numbered from 1001
  // up so they never collide with invoice 1.
  run(std::string("insert into ctacte_doc_cli (rut, sucursal, t_docum, n_docum, f_emision, "
                  "n_importe, c_estado, l_consaldo) select '") +
      kRutA + "', '01', 'F', 1000 + seq, '2015-01-01' + interval seq mod 2500 day, 100, '2', 0 " +
      "from seq_1_to_20000");
  documento(kRutA, "F", 1, 100);  // issued 2023-04-01
  run("update ctacte_doc_cli set l_consaldo=0 where n_docum=1");
  // Handler_read_rnd_next counts rows read by scans in this session; its change across the call
  // bounds how many rows the call read that way.
  const auto filas_recorridas = [] {
    return std::stoll(
        db::first_value(db::query(db::Sql("show session status like 'Handler_read_rnd_next'")),
                        "Value")
            ->as_text());
  };
  const auto antes = filas_recorridas();
  EXPECT_TRUE(cli.reorganizar_cuentas("", "", 2023, {}));
  // Fewer than 2000 against 20000 old rows shows the other years were not scanned; invoice 1,
  // open, gets its flag back, and none of the old rows changes.
  EXPECT_LT(filas_recorridas() - antes, 2000);
  EXPECT_EQ(columna("l_consaldo", "F", 1), "1");
  EXPECT_EQ(scalar("select sum(l_consaldo) from ctacte_doc_cli where n_docum > 1"), "0");
}

TEST_F(CtaCteTest, AReservationAsksItsDateAndTakesTheNextNumber) {
  run("insert into paramet (id, n_factura, f_ult_fac) values (1, 100, '2023-03-01')");
  std::vector<std::string> preguntas;
  // pedir(r) builds an asker that records 'title|number|last date' and answers r, where nullopt
  // means the question was cancelled.
  const auto pedir = [&](std::optional<Date> respuesta) {
    return [&preguntas, respuesta](const std::string& titulo, Numero numero, Date ultima) {
      preguntas.push_back(titulo + "|" + std::to_string(numero) + "|" + ultima.ymd());
      return respuesta;
    };
  };
  // Cancelling writes nothing: the counter stays at 100.
  EXPECT_FALSE(cli.reservar_documento("F", pedir(std::nullopt)));
  EXPECT_EQ(scalar("select n_factura from paramet"), "100");
  // Answered with 2023-03-05: the counter moves to 101 with that date, and F 101 is written in
  // state '4'.
  EXPECT_TRUE(cli.reservar_documento("F", pedir(Date::from_ymd(2023, 3, 5))));
  EXPECT_EQ(scalar("select concat(n_factura, ' ', f_ult_fac) from paramet"), "101 2023-03-05");
  EXPECT_EQ(columna("c_estado", "F", 101), "4");
  // Both asks proposed number 101 and last date 2023-03-01; type X is refused before any question,
  // so only two were recorded.
  EXPECT_EQ(preguntas,
            (std::vector<std::string>{"Reservar " + CTACTE::DescripDocum("F") + "|101|20230301",
                                      "Reservar " + CTACTE::DescripDocum("F") + "|101|20230301"}));
  EXPECT_FALSE(cli.reservar_documento("X", pedir(Date::from_ymd(2023, 3, 5))));
  EXPECT_THAT(take_messages(), ElementsAre("Tipo de documento no permitido"));
}

// The counter moves only with its reserved row.
TEST_F(CtaCteTest, AReservationWhoseRowFailsLeavesTheCounter) {
  run("insert into paramet (id, n_factura, f_ult_fac) values (1, 100, '2023-03-01')");
  run("create trigger sin_reservas before insert on ctacte_doc_cli for each row "
      "signal sqlstate '45000' set message_text='sin reservas'");
  // The reserved row cannot be written, so the counter and its date stay at 100 and 2023-03-01,
  // and the message is shown once.
  EXPECT_FALSE(cli.reservar_documento(
      "F", [](const std::string&, Numero, Date) { return Date::from_ymd(2023, 3, 5); }));
  EXPECT_THAT(take_messages(), ElementsAre("Error:;sin reservas"));
  EXPECT_EQ(scalar("select concat(n_factura, ' ', f_ult_fac) from paramet"), "100 2023-03-01");
}

TEST_F(CtaCteTest, EscapeOnTheYearBoxChangesNothing) {
  kit::HeadlessBackend& backend = consola();
  documento(kRutA, "F", 1, 100);
  aplicacion(kRutA, "P", 9, "F", 1, 100);
  // Esc closes the year box before any flag is rebuilt.
  backend.add_key(kit::Key::Esc);
  cli.ReorganizaCtaCte();
  EXPECT_EQ(columna("l_consaldo", "F", 1), "1");
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(CtaCteTest, ClientPromptReturnsTheCheckedClient) {
  kit::HeadlessBackend& backend = consola();
  run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, l_activo) values "
      "('12345678', '5', '01', '12345678-5', 'Comercial Uno', 1)");
  // The RUT and the branch, each confirmed with Enter.
  backend.add_text("12345678-5");
  backend.add_key(kit::Key::Enter);
  backend.add_text("01");
  backend.add_key(kit::Key::Enter);
  CTACTE_CLI::RutYNombre elegido = cli.Box_GetRut();
  ASSERT_TRUE(elegido.rut);
  EXPECT_EQ(*elegido.rut, "12345678-5");
  EXPECT_EQ(elegido.sucursal, "01");
  // The name comes padded to 25 characters.
  EXPECT_EQ(elegido.nombre, "Comercial Uno            ");
  // Esc on the first box returns no RUT.
  backend.add_key(kit::Key::Esc);
  EXPECT_FALSE(cli.Pantalla_GetRut("Desde", {}, "Hasta", {}).rut);
}

}  // namespace
}  // namespace ventas::ctacte::testing
