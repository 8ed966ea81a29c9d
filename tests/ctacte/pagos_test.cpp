// The payment entry's rules in memory and its save against a real company:
// the figures of every key, the rows one payment writes, a failure half-way
// and two stations saving at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comun/estaciones.h"
#include "ctacte/pagos.h"
#include "ctacte_fixture.h"
#include "db/session.h"

namespace ventas::ctacte::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every lookup and save below uses the key in the form CTACTE::formatoRut gives it, so the rows
// the fixture writes and the rows the payment reads share one key.
const std::string kRutA = CTACTE::formatoRut(kRut);
// The payment date and "today" for every payment here. The saved rows expect 2023-06-03 in
// f_emision because of it.
const Date kHoy = *Date::from_ymd(2023, 6, 3);

// Emission is always 2023-04-01 and the due date defaults to 2023-05-01. An importe of 0 falls
// back to the balance, so abierto("F", 2, -200, "2023-05-01", 900) has amount 900 and balance
// -200, but a zero amount can't be built.
DocumentoAbierto abierto(const std::string& tipo, Numero numero, int saldo,
                         const std::string& vencim = "2023-05-01", int importe = 0) {
  return {tipo,
          numero,
          *Date::from_ymd(2023, 4, 1),
          *Date::parse_iso(vencim),
          Decimal(importe ? importe : saldo),
          Decimal(saldo)};
}

// A type "1" value, which linea_valor shows as "Efectivo". Its bank and cheque fields are
// blank-padded to 15 and 12 characters, and it is dated kHoy.
ValorPago efectivo(int importe) {
  return {"1", std::string(15, ' '), std::string(12, ' '), kHoy, Decimal(importe)};
}

// Every figure of the payment at once, so a test compares all of them.
struct Cifras {
  Decimal disponible, deuda_restante, diferencias, sobrepago;
  std::vector<Decimal> restantes;
  // The defaulted equality also compares restantes in list order, so one EXPECT_EQ checks every
  // line's remainder as well.
  friend bool operator==(const Cifras&, const Cifras&) = default;
};
Cifras cifras(const PagoEnCurso& pago) {
  Cifras c{
      pago.disponible(), pago.deuda_restante(), pago.total_diferencias(), pago.sobrepago(), {}};
  for (const LineaPago& linea : pago.lineas()) c.restantes.push_back(linea.restante);
  return c;
}
// Found by argument lookup in this namespace, so gtest prints a failing Cifras field by field
// instead of as bytes.
void PrintTo(const Cifras& c, std::ostream* os) {
  *os << "disp " << c.disponible.str() << " deuda " << c.deuda_restante.str() << " dif "
      << c.diferencias.str() << " sobre " << c.sobrepago.str() << " restantes";
  for (Decimal r : c.restantes) *os << " " << r.str();
}

TEST(PagoEnCurso, TotalsOverdueDebtAndProposedAmount) {
  // Debt 1000 - 300 + 500 = 1200. The overdue part takes F1 (due 05-01) and the credit due today,
  // 1000 - 300 = 700, and leaves out F3, due tomorrow.
  PagoEnCurso pago({abierto("F", 1, 1000, "2023-05-01"), abierto("C", 2, 300, "2023-06-03"),
                    abierto("F", 3, 500, "2023-06-04")},
                   kHoy, kHoy);
  EXPECT_EQ(pago.deuda_total(), 1200);
  EXPECT_EQ(pago.deuda_vencida(), 700);  // the due date of today counts
  EXPECT_TRUE(pago.hay_creditos());
  EXPECT_EQ(pago.valor_propuesto("1").importe, 700);
  EXPECT_EQ(pago.valor_propuesto("2").fecha, kHoy);
  EXPECT_EQ(pago.valor_propuesto("2").banco, std::string(15, ' '));
  // Proposal is overdue debt minus what is entered: 700 - 900 would be -200, and it is clamped to
  // 0.
  pago.agregar_valor(efectivo(900));
  EXPECT_EQ(pago.valor_propuesto("1").importe, 0);  // never below 0
  EXPECT_EQ(pago.rechazo_nuevo_valor(), std::optional<std::string>(kUnSoloValor));
  // Removing the only value at index 0 lifts the kUnSoloValor refusal.
  pago.quitar_valor(0);
  EXPECT_EQ(pago.rechazo_nuevo_valor(), std::nullopt);
  EXPECT_EQ(PagoEnCurso({}, kHoy, kHoy).valor_propuesto("1").importe, 0);
}

TEST(PagoEnCurso, ListTexts) {
  PagoEnCurso pago({abierto("F", 123, 80000), abierto("C", 7, 1500)}, kHoy, kHoy);
  // Emission and due dates as dd/mm/yyyy, the type's name, a right-aligned number and the amount
  // with dot thousands. A credit shows its balance negative.
  EXPECT_EQ(pago.linea_documento(0), "01/04/2023 01/05/2023 FACTURA           123         80.000");
  EXPECT_EQ(pago.linea_documento(1), "01/04/2023 01/05/2023 CREDITO             7         -1.500");
  // Application can't start before any value is entered.
  ASSERT_EQ(pago.empezar_aplicacion(), std::optional<std::string>(kSinPagos));
  pago.agregar_valor(efectivo(100000));
  ASSERT_EQ(pago.empezar_aplicacion(), std::nullopt);
  ASSERT_TRUE(pago.aplicar(0, 60000));
  // With the second argument set, the tail from column 44 shows what is left: 80,000 - 60,000 =
  // 20,000.
  EXPECT_EQ(pago.linea_documento(0, true).substr(44), "        20.000");
  EXPECT_EQ(PagoEnCurso::linea_valor(&pago.valores()[0]), "Efectivo           100.000");
  // A null value gives a blank row of the same 26-character width.
  EXPECT_EQ(PagoEnCurso::linea_valor(nullptr), std::string(26, ' '));
}

TEST(PagoEnCurso, RefusalsOfEnterAndOfF5) {
  PagoEnCurso pago({abierto("F", 1, 1000), abierto("C", 2, 300), abierto("G", 3, 400)}, kHoy, kHoy);
  pago.agregar_valor(efectivo(500));
  ASSERT_EQ(pago.empezar_aplicacion(), std::nullopt);
  // The credit note (C) and the consignment (G) both refuse payments.
  EXPECT_EQ(pago.rechazo_aplicar(1), std::optional<std::string>(kNoAplicable));
  EXPECT_EQ(pago.rechazo_aplicar(2), std::optional<std::string>(kNoAplicable));
  EXPECT_FALSE(pago.aplicar(2, 100));
  // No write-off is offered while money is still available to apply.
  EXPECT_EQ(pago.diferencia_en(0).rechazo, kQuedaDisponible);
  // The most that can be applied is the smaller of the 500 available and the 1000 balance, so 501
  // and 0 are both refused.
  EXPECT_EQ(pago.maximo_aplicable(0), 500);
  EXPECT_FALSE(pago.aplicar(0, 501));
  EXPECT_FALSE(pago.aplicar(0, 0));
  ASSERT_TRUE(pago.aplicar(0, 500));
  EXPECT_EQ(pago.rechazo_aplicar(0), std::optional<std::string>(kSinDisponible));
  // Nothing left to pay with: an under-payment only on what takes payments.
  EXPECT_EQ(pago.diferencia_en(0).tipo, Diferencia::PagadoDeMenos);
  EXPECT_EQ(pago.diferencia_en(1).rechazo, kNoAplicable);
  EXPECT_EQ(pago.diferencia_en(2).rechazo, kNoAplicable);
  // A write-off on a line that refuses payments changes nothing.
  pago.crear_diferencia(1);
  EXPECT_EQ(pago.total_diferencias(), 0);
}

// An invoice applied beyond its amount (its balance below 0) has nothing to
// write off: an under-payment there would write an application below 0, which
// hands the excess back to this payment while the payment is closed.
TEST(PagoEnCurso, NoUnderPaymentOnADocumentPaidBeyondItsAmount) {
  // Invoice 2 has amount 900 and balance -200, that is, 1,100 applied.
  PagoEnCurso pago({abierto("F", 1, 1000), abierto("F", 2, -200, "2023-05-01", 900)}, kHoy, kHoy);
  pago.agregar_valor(efectivo(1000));
  ASSERT_EQ(pago.empezar_aplicacion(), std::nullopt);
  ASSERT_TRUE(pago.aplicar(0, 1000));
  const Cifras antes = cifras(pago);
  EXPECT_EQ(pago.diferencia_en(1).tipo, Diferencia::Ninguna);
  EXPECT_EQ(pago.diferencia_en(1).rechazo, "Operación no permitida");
  pago.crear_diferencia(1);
  EXPECT_EQ(cifras(pago), antes);
  EXPECT_TRUE(pago.lineas()[1].aplicado().is_zero());
}

TEST(PagoEnCurso, DelAfterAnOverAndAnUnderPaymentRestoresEveryFigure) {
  PagoEnCurso pago({abierto("F", 1, 1000), abierto("F", 2, 400)}, kHoy, kHoy);
  pago.agregar_valor(efectivo(1500));
  ASSERT_EQ(pago.empezar_aplicacion(), std::nullopt);
  const Cifras inicio = cifras(pago);
  // 1500 available against 1000 + 400 owed.
  EXPECT_EQ(inicio, (Cifras{1500, 1400, 0, 0, {1000, 400}}));

  // Everything paid, 100 over: the over-payment takes what is left.
  ASSERT_TRUE(pago.aplicar(0, 1000));
  ASSERT_TRUE(pago.aplicar(1, 400));
  ASSERT_EQ(pago.diferencia_en(0).tipo, Diferencia::PagadoDeMas);
  pago.crear_diferencia(0);
  // 1500 - 1400 leaves 100 available and no debt. The over-payment moves that 100 into the
  // differences and the over-payment total.
  EXPECT_EQ(cifras(pago), (Cifras{0, 0, 100, 100, {0, 0}}));
  EXPECT_EQ(pago.rechazo_grabar(), std::nullopt);
  pago.deshacer_aplicaciones();
  // One undo clears the applications and the over-payment together and restores the starting
  // figures.
  EXPECT_EQ(cifras(pago), inicio);

  // 1,300 on the first and the second under-paid by 200 of its 400.
  ASSERT_TRUE(pago.aplicar(0, 1000));
  ASSERT_TRUE(pago.aplicar(1, 200));
  // 1500 - 1200 leaves 300 available, so no difference is offered yet.
  EXPECT_EQ(pago.diferencia_en(1).rechazo, kQuedaDisponible);
  ASSERT_TRUE(pago.aplicar(1, 200));
  ASSERT_EQ(pago.diferencia_en(1).tipo, Diferencia::PagadoDeMas);  // debt 0, 100 left
  // A second payment of 1200 covers the under-payment case. The first payment is not used again.
  PagoEnCurso menos({abierto("F", 1, 1000), abierto("F", 2, 400)}, kHoy, kHoy);
  menos.agregar_valor(efectivo(1200));
  ASSERT_EQ(menos.empezar_aplicacion(), std::nullopt);
  const Cifras inicio_menos = cifras(menos);
  ASSERT_TRUE(menos.aplicar(0, 1000));
  ASSERT_TRUE(menos.aplicar(1, 200));
  ASSERT_EQ(menos.diferencia_en(1).tipo, Diferencia::PagadoDeMenos);
  menos.crear_diferencia(1);
  // 1200 covers 1000 + 200, and the missing 200 of invoice 2 goes to the differences with no
  // over-payment.
  EXPECT_EQ(cifras(menos), (Cifras{0, 0, 200, 0, {0, 0}}));
  // The under-paid line is applied in full, 200 paid plus 200 written off.
  EXPECT_EQ(menos.lineas()[1].aplicado(), 400);
  menos.deshacer_aplicaciones();
  EXPECT_EQ(cifras(menos), inicio_menos);
}

// With a credit note in the list the debt reaches 0 while the invoice still
// owes: an over-payment and then an under-payment in the same pass, both
// undone by one Del.
TEST(PagoEnCurso, DelUndoesAnOverAndAnUnderPaymentTogether) {
  PagoEnCurso pago({abierto("F", 1, 1000), abierto("C", 2, 300)}, kHoy, kHoy);
  pago.agregar_valor(efectivo(800));
  ASSERT_EQ(pago.empezar_aplicacion(), std::nullopt);
  const Cifras inicio = cifras(pago);
  // 800 available against 1000 - 300 = 700 owed. Applying 700 to the invoice brings the debt to 0
  // with 100 still available.
  ASSERT_TRUE(pago.aplicar(0, 700));
  ASSERT_EQ(pago.diferencia_en(0).tipo, Diferencia::PagadoDeMas);
  pago.crear_diferencia(0);
  ASSERT_EQ(pago.diferencia_en(0).tipo, Diferencia::PagadoDeMenos);
  pago.crear_diferencia(0);
  // The write-off covers the invoice's remaining 300, so the differences are 100 + 300. The
  // credit's 300 is still unused and counts as -300 debt.
  EXPECT_EQ(cifras(pago), (Cifras{0, -300, 400, 100, {0, 300}}));
  EXPECT_EQ(pago.rechazo_grabar(), std::nullopt);
  pago.deshacer_aplicaciones();
  EXPECT_EQ(cifras(pago), inicio);
}

class PagosTest : public CtaCteTest {
 protected:
  void SetUp() override {
    CtaCteTest::SetUp();
    // The payment counter. Each successful save takes the next number, so the first payment is
    // 2501.
    run("insert into paramet (id, n_pago_cli) values (1, 2500)");
  }
  // In a station's child process: its own connection.
  bool conectar() {
    // Replaces the process-wide connection with a new one to the test company.
    db::set_oServer(comun::testing::connect(empresa.name()));
    return db::oServer() != nullptr;
  }
  // Reads the ledger's open documents for branch "01", enters one value and starts applying. A
  // failed read is recorded and gives an empty list, so a test goes on and fails on its own
  // checks.
  PagoEnCurso pago_de(CTACTE& libro, const ValorPago& valor) {
    db::Result<std::vector<DocumentoAbierto>> abiertos = libro.documentos_abiertos(kRutA, "01");
    EXPECT_TRUE(abiertos) << abiertos.error().text;
    PagoEnCurso pago(abiertos ? *abiertos : std::vector<DocumentoAbierto>{}, kHoy, kHoy);
    pago.agregar_valor(valor);
    EXPECT_EQ(pago.empezar_aplicacion(), std::nullopt);
    return pago;
  }
  Numero grabar(CTACTE& libro, const PagoEnCurso& pago) {
    // Saves under user "ana". A failure is recorded and returns 0, which no expected number
    // equals.
    db::Result<Numero> numero = grabar_pago(libro, kRutA, "01", pago, "ana");
    EXPECT_TRUE(numero) << numero.error().text;
    return numero ? *numero : 0;
  }
};

TEST_F(PagosTest, OpenDocumentsComeWithTheirBalancesInOneStatement) {
  // The arguments after the amount are state, subtype and due date. State "2" rows are listed and
  // state "3" ones are not.
  documento(kRutA, "F", 10, 1000, "2", "1", "2023-05-10");
  documento(kRutA, "F", 11, 700, "2", "1", "2023-05-01");
  documento(kRutA, "P", 1, 400, "2", "1", "2023-05-10");
  documento(kRutA, "F", 12, 700, "3");                     // annulled
  documento(kRutA, "G", 13, 500, "2", "2", "2023-05-20");  // consignment: no value
  documento(kOtroRut, "F", 14, 900);
  aplicacion(kRutA, "P", 1, "F", 10, 300);
  compensacion(kRutA, "F", 10, 50);
  const std::uint64_t antes = server->statement_count();
  db::Result<std::vector<DocumentoAbierto>> abiertos = cli.documentos_abiertos(kRutA, "01");
  // The balances come with the list in exactly one statement, not one query per document.
  EXPECT_EQ(server->statement_count() - antes, 1u);
  ASSERT_TRUE(abiertos) << abiertos.error().text;
  std::vector<std::string> vistos;
  for (const DocumentoAbierto& d : *abiertos) {
    vistos.push_back(d.tipo + std::to_string(d.numero) + "=" + d.saldo.str() + "/" +
                     d.importe.str());
    // Each balance must match the per-document rule.
    EXPECT_EQ(d.saldo, cli.SaldoDocum(kRutA, "01", d.tipo, d.numero));
  }
  // Ordered by due date. F10 is 1000 - 300 applied - 50 compensated = 650, P1 is 400 - 300 = 100,
  // and G13 lists with balance 0. The other RUT's invoice is left out.
  EXPECT_THAT(vistos, ElementsAre("F11=700/700", "F10=650/1000", "P1=100/400", "G13=0/500"));
}

TEST_F(PagosTest, CashPartlyAppliedLeavesThePaymentOpen) {
  documento(kRutA, "F", 10, 80000);
  PagoEnCurso pago = pago_de(cli, efectivo(100000));
  ASSERT_TRUE(pago.aplicar(0, 60000));
  EXPECT_EQ(grabar(cli, pago), 2501);
  // 100000 paid with 60000 applied leaves 40000 unapplied, so the payment stays open (l_consaldo
  // 1). Its due date is kHoy for cash, with currency 1 at rate 1.0000.
  EXPECT_EQ(columna("concat_ws('/', n_importe, l_consaldo, c_estado, c_usuario, f_emision, "
                    "f_vencim, c_moneda, n_cotiza)",
                    "P", 2501),
            "100000/1/2/ana/2023-06-03/2023-06-03/1/1.0000");
  EXPECT_EQ(scalar("select concat_ws('/', t_valor, c_estado_valor, f_cheque) from ctacte_pag_cli "
                   "where n_docum=2501"),
            "1/1/2023-06-03");
  EXPECT_EQ(scalar("select group_concat(concat_ws('/', t_docum, n_docum, t_docum_rel, "
                   "n_docum_rel, n_importe, f_emision)) from ctacte_apl_cli"),
            "P/2501/F/10/60000/2023-06-03");
  EXPECT_EQ(columna("l_consaldo", "F", 10), "1");
  // The counter moves to the number just used.
  EXPECT_EQ(scalar("select n_pago_cli from paramet"), "2501");
  // Cash writes no Q twin document.
  EXPECT_FALSE(cli.existeDocum(kRutA, "01", "Q", 2501));
  // 80000 owed minus the 100000 payment gives -20000 for the client.
  EXPECT_EQ(cli.SaldoRUT(kRutA, "01"), -20000);
  EXPECT_THAT(messages, IsEmpty());
}

TEST_F(PagosTest, ACheckAddsItsTwinInTheClientLedgerOnly) {
  documento(kRutA, "F", 10, 80000);
  // The same invoice also exists in the provider ledger's table, for the second half of the test.
  documento(kRutA, "F", 10, 80000, "2", "1", "2023-05-01", "ctacte_doc_pro");
  const ValorPago cheque{"2", "Banco O'Higgins", "000123      ", *Date::from_ymd(2023, 7, 1),
                         80000};
  PagoEnCurso pago = pago_de(cli, cheque);
  ASSERT_TRUE(pago.aplicar(0, 80000));
  ASSERT_EQ(grabar(cli, pago), 2501);
  // The cheque is fully applied, so P is closed. Its due date is the cheque date, not kHoy.
  EXPECT_EQ(columna("concat_ws('/', n_importe, l_consaldo, f_vencim)", "P", 2501),
            "80000/0/2023-07-01");
  // The client-side twin Q carries the same number and amount and stays open until the cheque is
  // settled.
  EXPECT_EQ(columna("concat_ws('/', n_importe, l_consaldo, f_vencim)", "Q", 2501),
            "80000/1/2023-07-01");
  // The cheque number is stored without its trailing blanks.
  EXPECT_EQ(scalar("select concat_ws('/', d_banco, n_cheque) from ctacte_pag_cli"),
            "Banco O'Higgins/000123");
  EXPECT_EQ(columna("l_consaldo", "F", 10), "0");

  PagoEnCurso al_proveedor = pago_de(pro, cheque);
  ASSERT_TRUE(al_proveedor.aplicar(0, 80000));
  // The provider save takes the next number, 2502, and writes only a P with one value row and one
  // application.
  ASSERT_EQ(grabar(pro, al_proveedor), 2502);
  EXPECT_EQ(scalar("select group_concat(t_docum) from ctacte_doc_pro where n_docum=2502"), "P");
  EXPECT_EQ(scalar("select count(*) from ctacte_pag_pro where n_docum=2502"), "1");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_pro where n_docum=2502"), "1");
  EXPECT_EQ(columna("l_consaldo", "F", 10, "ctacte_doc_pro"), "0");
}

// The under-paid document is applied in full and closed; the payment is closed too.
TEST_F(PagosTest, AnUnderPaymentClosesTheDocument) {
  documento(kRutA, "F", 10, 1000);
  PagoEnCurso pago = pago_de(cli, efectivo(900));
  ASSERT_TRUE(pago.aplicar(0, 900));
  // 900 paid on 1000 and the missing 100 written off, after which no difference is offered.
  pago.crear_diferencia(0);
  ASSERT_EQ(pago.diferencia_en(0).tipo, Diferencia::Ninguna);
  ASSERT_EQ(grabar(cli, pago), 2501);
  // The application row carries the full 1000, paid plus written off.
  EXPECT_EQ(scalar("select n_importe from ctacte_apl_cli"), "1000");
  EXPECT_EQ(columna("l_consaldo", "F", 10), "0");
  EXPECT_EQ(columna("l_consaldo", "P", 2501), "0");
}

TEST_F(PagosTest, AFailureAtTheSecondApplicationWritesNothing) {
  documento(kRutA, "F", 10, 500, "2", "1", "2023-05-01");
  documento(kRutA, "F", 11, 500, "2", "1", "2023-05-02");
  // Fails only the insert for invoice 11, so the payment row, its value and the first application
  // have already been tried when it fires.
  run("create trigger segunda_falla before insert on ctacte_apl_cli for each row "
      "if new.n_docum_rel=11 then signal sqlstate '45000' set message_text='disco lleno'; "
      "end if");
  PagoEnCurso pago = pago_de(cli, efectivo(1000));
  ASSERT_TRUE(pago.aplicar(0, 500));
  ASSERT_TRUE(pago.aplicar(1, 500));
  db::Result<Numero> numero = grabar_pago(cli, kRutA, "01", pago, "ana");
  ASSERT_FALSE(numero);
  // The database message comes back after the "Error:;" prefix.
  EXPECT_EQ(numero.error().text, "Error:;disco lleno");
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum='P'"), "0");
  EXPECT_EQ(scalar("select count(*) from ctacte_pag_cli"), "0");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  // Neither invoice is closed and the counter is not used, so the whole save is undone.
  EXPECT_EQ(scalar("select group_concat(l_consaldo) from ctacte_doc_cli"), "1,1");
  EXPECT_EQ(scalar("select n_pago_cli from paramet"), "2500");
  // The figures stay, so the same payment is saved once the fault is gone.
  run("drop trigger segunda_falla");
  // The failed attempt used no number, so the retry still gets 2501.
  EXPECT_EQ(grabar(cli, pago), 2501);
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "2");
}

// Another station moved the invoice's balance after the screen read it: the
// save would over-apply it or close it with money still owed, so it writes
// nothing and the figures stay for the cashier to look again.
TEST_F(PagosTest, ABalanceChangedMeanwhileWritesNothing) {
  struct Caso {
    const char* que;
    int aplicado_antes;  // applied to the invoice before the screen read it
    // Run after the screen read the invoice and before the save.
    std::function<void()> mientras;
  };
  const Caso casos[] = {
      {"paid meanwhile", 0, [&] { aplicacion(kRutA, "P", 99, "F", 10, 30000); }},
      {"an application removed meanwhile", 20000, [&] { run("delete from ctacte_apl_cli"); }},
      {"closed meanwhile", 0,
       [&] { run("update ctacte_doc_cli set l_consaldo=0 where t_docum='F'"); }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.que);
    run("delete from ctacte_apl_cli");
    run("delete from ctacte_doc_cli");
    documento(kRutA, "F", 10, 80000);
    if (caso.aplicado_antes) aplicacion(kRutA, "P", 99, "F", 10, caso.aplicado_antes);
    PagoEnCurso pago = pago_de(cli, efectivo(100000));
    // Applies exactly the balance the screen read: 80000, or 60000 when 20000 was applied earlier.
    ASSERT_TRUE(pago.aplicar(0, 80000 - caso.aplicado_antes));
    caso.mientras();
    // Counted after the change made meanwhile, so the check below shows the save added no
    // application rows.
    const std::string aplicaciones = scalar("select count(*) from ctacte_apl_cli");
    db::Result<Numero> numero = grabar_pago(cli, kRutA, "01", pago, "ana");
    ASSERT_FALSE(numero);
    EXPECT_EQ(numero.error().text, "Operación no permitida");
    EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum='P'"), "0");
    EXPECT_EQ(scalar("select count(*) from ctacte_pag_cli"), "0");
    EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), aplicaciones);
    EXPECT_EQ(scalar("select n_pago_cli from paramet"), "2500");
  }
}

TEST_F(PagosTest, WithoutTheCounterRowNothingIsWritten) {
  run("delete from paramet");
  // No open documents. The payment is cash only, with nothing applied.
  PagoEnCurso pago = pago_de(cli, efectivo(1000));
  db::Result<Numero> numero = grabar_pago(cli, kRutA, "01", pago, "ana");
  ASSERT_FALSE(numero);
  EXPECT_EQ(numero.error().text, kNoActualizaPago);
  // Without the counter row the save writes no document at all.
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "0");
}

// Each child saves `count` payments on its own connection, all starting together.
TEST_F(PagosTest, TwoStationsSavingAtOnceGetDifferentNumbers) {
  constexpr int kProcesos = 2, kPagos = 200;
  const std::vector<int> salidas = comun::testing::a_la_vez(
      kProcesos,
      [&](int) {
        int grabados = 0;
        for (int i = 0; i < kPagos; ++i) {
          // No documents, so each payment is an unapplied cash amount of 100 + i. Only the
          // numbering is being raced.
          PagoEnCurso pago({}, kHoy, kHoy);
          pago.agregar_valor(efectivo(100 + i));
          // Exit code 4 marks a refused start and 1 marks any failed save.
          if (pago.empezar_aplicacion()) return 4;
          grabados += grabar_pago(cli, kRutA, "01", pago, "ana").ok() ? 1 : 0;
        }
        return grabados == kPagos ? 0 : 1;
      },
      [&](int) { return conectar(); });
  EXPECT_THAT(salidas, ElementsAre(0, 0));
  const int total = kProcesos * kPagos;
  // 2 × 200 = 400 distinct numbers with no gaps, from 2501 to 2900, and the counter ends at 2900.
  EXPECT_EQ(scalar("select count(distinct n_docum) from ctacte_doc_cli where t_docum='P'"),
            std::to_string(total));
  EXPECT_EQ(scalar("select count(*) from ctacte_pag_cli"), std::to_string(total));
  EXPECT_EQ(scalar("select concat(min(n_docum), '-', max(n_docum)) from ctacte_doc_cli"),
            "2501-" + std::to_string(2500 + total));
  EXPECT_EQ(scalar("select n_pago_cli from paramet"), std::to_string(2500 + total));
}

// Two stations read the same open invoice and both pay it in full at once:
// the second save waits for the first, sees its application and writes
// nothing. Each child exits 0 when saved, 1 when refused as changed.
TEST_F(PagosTest, TwoStationsPayingTheSameInvoiceApplyItOnce) {
  documento(kRutA, "F", 10, 80000);
  // Filled separately by each child in its setup step, so each station holds the balance it read
  // before either one saves.
  std::optional<PagoEnCurso> pago;  // each station's own, read before either saves
  const std::vector<int> salidas = comun::testing::a_la_vez(
      2,
      [&](int) {
        db::Result<Numero> numero = grabar_pago(cli, kRutA, "01", *pago, "ana");
        if (numero) return 0;
        // 1 is the expected refusal for a changed balance, and any other error exits 6.
        return numero.error().text == "Operación no permitida" ? 1 : 6;
      },
      [&](int) {
        if (!conectar()) return false;
        db::Result<std::vector<DocumentoAbierto>> abiertos = cli.documentos_abiertos(kRutA, "01");
        if (!abiertos) return false;
        pago.emplace(*abiertos, kHoy, kHoy);
        pago->agregar_valor(efectivo(80000));
        // The setup fails unless the full 80000 is applied to invoice 10.
        return !pago->empezar_aplicacion() && pago->aplicar(0, 80000);
      });
  // One save and one refusal. The invoice gets a single 80000 application and ends at balance 0.
  EXPECT_THAT(salidas, ElementsAre(0, 1));
  EXPECT_EQ(scalar("select group_concat(n_importe) from ctacte_apl_cli"), "80000");
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum='P'"), "1");
  EXPECT_EQ(cli.SaldoDocum(kRutA, "01", "F", 10), 0);
}

}  // namespace
}  // namespace ventas::ctacte::testing
