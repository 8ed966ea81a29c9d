// The payment entry screen end to end on the headless console: keys typed as
// a cashier would, the texts it shows and the rows it leaves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comun/screen_fixture.h"
#include "ctacte/ctacte.h"
#include "ctacte/menu.h"
#include "ctacte/pagos.h"
#include "kit/menu_registry.h"

namespace ventas::ctacte::testing {
namespace {

using kit::Key;

const std::string kCliente = CTACTE::formatoRut("12345678-5");

auto contiene(const std::string& texto) {
  return [texto](const std::string& pantalla) {
    EXPECT_NE(pantalla.find(texto), std::string::npos) << texto << "\n" << pantalla;
  };
}

class PantallaPagosTest : public comun::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    run("insert into paramet (id, n_pago_cli) values (1, 2500)");
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, l_activo) "
        "values ('12345678', '5', '01', '12345678-5', 'Comercial Uno', 1)");
  }
  // A confirmed open document of the client issued on 2024-04-01.
  void documento(const std::string& tipo, int numero, int importe, const std::string& vencim) {
    run("insert into ctacte_doc_cli (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, "
        "f_vencim, n_importe, c_estado, l_consaldo) values ('" +
        kCliente + "', '01', '" + tipo + "', '1', " + std::to_string(numero) + ", '2024-04-01', '" +
        vencim + "', " + std::to_string(importe) + ", '2', 1)");
  }
  std::string fila(const std::string& sql) { return scalar(sql); }
  // Ins, the kind chosen by its place in the list, and the amount typed.
  void valor_en_efectivo(const std::string& importe) {
    key(Key::Ins);
    key(Key::Enter);  // "Efectivo", first of the kinds
    type(importe + "\n");
  }

  CTACTE_CLI cli;
};

TEST_F(PantallaPagosTest, CashPartlyAppliedToAnInvoice) {
  documento("F", 10, 80000, "2024-05-01");
  key(Key::Enter);  // leaves the open documents
  when_waiting(contiene("(Saldo vencido: 80.000)"));
  when_waiting(contiene("Valores            Importe"));
  key(Key::Ins);
  key(Key::Enter);
  // The amount proposed is what is overdue.
  when_waiting(contiene("Importe:         80.000"));
  type("100000\n");
  when_waiting(contiene("Efectivo           100.000"));
  when_waiting(contiene("Deuda Final        -20.000"));
  key(Key::Ins);
  let_message_pass();
  key(Key::F8);
  when_waiting(contiene("[Enter] Aplica pago   [F4] Saldos   [F8] Actualiza Cta.Cte."));
  key(Key::Enter);
  when_waiting(contiene("Monto a Aplicar    :         80.000"));
  type("60000\n");
  when_waiting(contiene("01/04/2024 01/05/2024 FACTURA            10         20.000"));
  when_waiting(contiene("Disponible          40.000"));
  key(Key::F8);
  type("S");
  cli.IngresarPago(kCliente, "01");
  EXPECT_TRUE(was_shown("ATENCION: Por ahora se puede ingresar un solo valor..."));
  EXPECT_EQ(fila("select concat_ws('/', n_importe, l_consaldo, c_usuario) from ctacte_doc_cli "
                 "where t_docum='P' and n_docum=2501"),
            "100000/1/ana");
  EXPECT_EQ(fila("select concat_ws('/', t_valor, c_estado_valor) from ctacte_pag_cli"), "1/1");
  EXPECT_EQ(fila("select concat_ws('/', t_docum_rel, n_docum_rel, n_importe) from ctacte_apl_cli"),
            "F/10/60000");
  EXPECT_EQ(fila("select l_consaldo from ctacte_doc_cli where t_docum='F'"), "1");
}

// A failed save leaves the application step as it was, to be tried again.
TEST_F(PantallaPagosTest, AFailedSaveKeepsTheFigures) {
  documento("F", 10, 80000, "2024-05-01");
  run("create trigger sin_aplicar before insert on ctacte_apl_cli for each row "
      "signal sqlstate '45000' set message_text='aplicaciones cerradas'");
  key(Key::Enter);
  valor_en_efectivo("80000");
  key(Key::F8);
  type("\n50000\n");
  key(Key::F8);
  type("S");
  when_waiting(contiene("FACTURA            10         30.000"));
  when_waiting(contiene("Disponible          30.000"));
  key(Key::Esc);
  type("S");
  key(Key::Esc);
  type("S");
  cli.IngresarPago(kCliente, "01");
  EXPECT_TRUE(was_shown("Error:;aplicaciones cerradas"));
  EXPECT_EQ(fila("select count(*) from ctacte_doc_cli where t_docum='P'"), "0");
  EXPECT_EQ(fila("select n_pago_cli from paramet"), "2500");
}

TEST_F(PantallaPagosTest, DelUndoesAnUnderPaymentAndEscapeWritesNothing) {
  documento("F", 10, 1000, "2024-05-01");
  documento("F", 11, 400, "2024-05-02");
  key(Key::Esc);
  valor_en_efectivo("1200");
  key(Key::F8);
  key(Key::Enter);
  key(Key::Enter);  // 1.000, the whole first invoice
  key(Key::Down);
  key(Key::F5);  // money left: refused
  let_message_pass();
  key(Key::Enter);
  key(Key::Enter);  // the 200 left
  key(Key::F5);
  type("S");
  when_waiting(contiene("FACTURA            11              0"));
  when_waiting(contiene("Disponible               0"));
  key(Key::Del);
  when_waiting(contiene("FACTURA            11            400"));
  when_waiting(contiene("Disponible           1.200"));
  key(Key::Esc);
  type("S");
  when_waiting(contiene("[F4] Saldos    [F8] Aplicar Pago    [Escape] Cancela"));
  key(Key::Esc);
  type("S");
  cli.IngresarPago(kCliente, "01");
  EXPECT_TRUE(was_shown("ERROR: queda un saldo de pagos disponible"));
  EXPECT_EQ(fila("select count(*) from ctacte_doc_cli where t_docum='P'"), "0");
  EXPECT_EQ(fila("select n_pago_cli from paramet"), "2500");
}

TEST_F(PantallaPagosTest, CreditsAndGuidesTakeNoPayment) {
  documento("C", 5, 300, "2024-05-01");
  documento("G", 6, 500, "2024-05-02");
  key(Key::Enter);
  let_message_pass();  // the client has credits
  key(Key::F8);        // no value yet
  let_message_pass();
  valor_en_efectivo("500");
  key(Key::F8);
  key(Key::Enter);  // on the credit note
  let_message_pass();
  key(Key::Down);
  key(Key::Enter);  // on the guide
  let_message_pass();
  key(Key::F4);
  when_waiting(contiene("Emisión        Vencim Documento      Número        Importe"));
  key(Key::Esc);
  key(Key::Esc);
  type("S");
  key(Key::Esc);
  type("S");
  cli.IngresarPago(kCliente, "01");
  EXPECT_TRUE(was_shown("ATENCION: RUT posee créditos disponibles"));
  EXPECT_TRUE(was_shown("ERROR: No se han ingresado pagos"));
  EXPECT_TRUE(was_shown("No se puede aplicar pago sobre este documento"));
}

TEST_F(PantallaPagosTest, EnterEditsTheValue) {
  documento("F", 10, 80000, "2024-06-30");  // nothing overdue: 0 proposed
  key(Key::Enter);
  key(Key::Ins);
  key(Key::Down);
  key(Key::Down);
  key(Key::Enter);  // "Vale Vista"
  key(Key::Enter);  // a blank bank is not taken
  type("Banco Chile\nVV-1\n\n");
  key(Key::Enter);  // an amount of 0 is not taken either
  type("30000\n");
  when_waiting(contiene("Vale Vista          30.000"));
  key(Key::Enter);  // the same fields again, the amount corrected
  type("\n\n\n45000\n");
  when_waiting(contiene("Vale Vista          45.000"));
  when_waiting(contiene("Deuda Final         35.000"));
  keys({Key::F8, Key::F8});
  type("S");
  cli.IngresarPago(kCliente, "01");
  EXPECT_EQ(fila("select concat_ws('/', t_valor, d_banco, n_cheque, f_cheque) from ctacte_pag_cli"),
            "3/Banco Chile/VV-1/2024-05-20");
  EXPECT_EQ(fila("select concat_ws('/', n_importe, l_consaldo) from ctacte_doc_cli where "
                 "t_docum='P'"),
            "45000/1");
}

TEST_F(PantallaPagosTest, DelRemovesTheValue) {
  key(Key::Ins);
  key(Key::Enter);
  type("1000\n");
  key(Key::Del);
  when_waiting(contiene("Total Pagos              0"));
  key(Key::F8);
  let_message_pass();
  key(Key::Esc);
  type("N");  // stays
  key(Key::Esc);
  type("S");
  cli.IngresarPago(kCliente, "01");
  EXPECT_TRUE(was_shown(kSinPagos));
  EXPECT_EQ(fila("select count(*) from ctacte_doc_cli"), "0");
}

// The compensation's reference is read through its mask (upper-cased; the
// dash is the mask's literal, not stored), and the typed texts reach the
// database as typed, quotes included.
TEST_F(PantallaPagosTest, ACompensationWithItsReference) {
  key(Key::Ins);
  keys({Key::End, Key::Enter});  // "Compensación", last of the kinds
  when_waiting(contiene("Ingrese detalle de la conciliación       [Escape] Cancela"));
  type("Cruce O'Brien\nabc12345\n2000\n");
  keys({Key::F8, Key::F8});
  type("S");
  cli.IngresarPago(kCliente, "01");
  EXPECT_EQ(fila("select concat_ws('/', t_valor, d_banco, n_cheque) from ctacte_pag_cli"),
            "6/Cruce O'Brien/ABC12345");
}

// Ctrl+F6 and Alt+F6 on the values list are the help keys: each shows the
// notice of this system and the list goes on.
TEST_F(PantallaPagosTest, TheHelpKeysShowTheirNotice) {
  keys({kit::ctrl(Key::F6), kit::alt(Key::F6)});
  when_waiting(contiene("[F4] Saldos    [F8] Aplicar Pago    [Escape] Cancela"));
  key(Key::Esc);
  type("S");
  cli.IngresarPago(kCliente, "01");
  const std::vector<std::string> textos = shown_texts();
  EXPECT_EQ(std::count(textos.begin(), textos.end(), "Opción no disponible en sistema Ventas"), 2);
}

// A client with nothing open can still pay on account.
TEST_F(PantallaPagosTest, FromTheMainMenuAClientWithNothingOpen) {
  ctacte::registrar_menu();
  type("12345678-5\n01\n\n");  // client, branch and the date proposed
  when_waiting(contiene("- NO SE REGISTRAN SALDOS PENDIENTES -"));
  key(Key::Ins);
  key(Key::Down);
  key(Key::Enter);  // "Cheque"
  type("Banco Estado\n778899\n\n5000\n");
  key(Key::F8);
  key(Key::F8);
  type("S");
  type("\n\n");  // an empty client (and the date): asked again
  key(Key::Esc);
  kit::accion_registrada("Ingresar pagos")();
  EXPECT_EQ(fila("select group_concat(concat_ws('/', t_docum, n_importe, l_consaldo, f_vencim) "
                 "order by t_docum) from ctacte_doc_cli"),
            "P/5000/1/2024-05-20,Q/5000/1/2024-05-20");
  EXPECT_EQ(fila("select concat_ws('/', t_valor, d_banco, n_cheque) from ctacte_pag_cli"),
            "2/Banco Estado/778899");
}

}  // namespace
}  // namespace ventas::ctacte::testing
