// The credit application: its refusals and figures in memory, the save of
// every pair as one piece, and the screen end to end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/screen_fixture.h"
#include "ctacte/aplicar.h"
#include "ctacte/ctacte.h"
#include "ctacte/menu.h"
#include "kit/menu_registry.h"

namespace ventas::ctacte::testing {
namespace {

using kit::Key;

// The RUT in the form formatoRut gives (right-aligned to ten characters, so this one comes out
// unchanged); the inserted rows and every lookup use this same text so they match.
const std::string kCliente = CTACTE::formatoRut("12345678-5");
// Passed to grabar_aplicaciones as the save date: each application row written carries it, hence
// 2024-05-20 in the expected rows.
const Date kHoy = *Date::from_ymd(2024, 5, 20);

// Issued 2024-04-01 and due 2024-05-01, with both amounts set to saldo: after a pair, linea(…,
// true) shows the lowered one (200 left of 500) and linea(…, false) the starting 500.
DocumentoAbierto abierto(const std::string& tipo, Numero numero, int saldo) {
  return {tipo,           numero,        *Date::from_ymd(2024, 4, 1), *Date::from_ymd(2024, 5, 1),
          Decimal(saldo), Decimal(saldo)};
}

TEST(AplicacionEnCurso, RefusedPairs) {
  // Each side keeps the order given here: credits P 7 (0) and C 8 (1), totalling 800; debits Q 7
  // (0), G 9 (1) and F 10 (2), totalling 500 + 200 + 1000 = 1700.
  AplicacionEnCurso aplicacion({abierto("P", 7, 500), abierto("C", 8, 300), abierto("Q", 7, 500),
                                abierto("G", 9, 200), abierto("F", 10, 1000)});
  ASSERT_EQ(aplicacion.creditos().size(), 2u);
  ASSERT_EQ(aplicacion.debitos().size(), 3u);
  EXPECT_EQ(aplicacion.total_creditos(), 800);
  EXPECT_EQ(aplicacion.total_debitos(), 1700);
  struct Caso {
    std::size_t credito, debito;
    std::optional<std::string> rechazo;
  };
  // P 7 against Q 7 is its own cheque; either credit against the guide G 9 is refused; credit
  // index 5 lies past both credits and is reported as having no balance.
  const Caso casos[] = {
      {0, 0, kMismoCheque}, {1, 0, std::nullopt},  // a credit note may settle the cheque
      {0, 1, kContraGuia},  {1, 1, kContraGuia},  {0, 2, std::nullopt}, {5, 2, kSinSaldoCredito},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::to_string(caso.credito) + "/" + std::to_string(caso.debito));
    EXPECT_EQ(aplicacion.rechazo_par(caso.credito, caso.debito), caso.rechazo);
  }
  // The refused pair records nothing, so a save still has no application to write.
  EXPECT_FALSE(aplicacion.aplicar(0, 0, 100));
  EXPECT_EQ(aplicacion.rechazo_grabar(), std::optional<std::string>(kSinAplicaciones));
}

TEST(AplicacionEnCurso, PairsLowerBothSidesUntilNothingIsLeft) {
  AplicacionEnCurso aplicacion({abierto("P", 7, 500), abierto("F", 10, 300)});
  // The largest amount for a pair is the smaller of the two balances, min(500, 300) = 300; 301
  // exceeds it and 0 is refused.
  EXPECT_EQ(aplicacion.maximo(0, 0), 300);
  EXPECT_FALSE(aplicacion.aplicar(0, 0, 301));
  EXPECT_FALSE(aplicacion.aplicar(0, 0, 0));
  // Both sides drop by 300: the payment keeps 200 and the invoice reaches 0, so no debit stays
  // eligible and the credit is refused with kSinDebitos.
  ASSERT_TRUE(aplicacion.aplicar(0, 0, 300));
  EXPECT_EQ(aplicacion.creditos()[0].restante, 200);
  EXPECT_EQ(aplicacion.total_debitos(), 0);
  EXPECT_EQ(aplicacion.debitos_elegibles(), std::vector<bool>{false});
  EXPECT_EQ(aplicacion.rechazo_credito(0), std::optional<std::string>(kSinDebitos));
  EXPECT_EQ(AplicacionEnCurso::linea(aplicacion.creditos()[0], true),
            "01/04/2024 PAGO                7            200");
  EXPECT_EQ(AplicacionEnCurso::linea(aplicacion.creditos()[0], false).substr(33), "           500");
  EXPECT_EQ(aplicacion.rechazo_grabar(), std::nullopt);
  // A list holding only a debit offers no pair at all.
  EXPECT_TRUE(AplicacionEnCurso({abierto("F", 1, 10)}).sin_pares());
}

class AplicarTest : public comun::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A parameter row and the active client Comercial Uno, whose RUT the screen test types.
    run("insert into paramet set id=1");
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, l_activo) "
        "values ('12345678', '5', '01', '12345678-5', 'Comercial Uno', 1)");
  }
  // Confirmed (state '2') and open (l_consaldo 1), issued 2024-04-01 and due 2024-05-01, for the
  // fixed client and branch 01.
  void documento(const std::string& tipo, int numero, int importe) {
    run("insert into ctacte_doc_cli (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, "
        "f_vencim, n_importe, c_estado, l_consaldo) values ('" +
        kCliente + "', '01', '" + tipo + "', '1', " + std::to_string(numero) +
        ", '2024-04-01', '2024-05-01', " + std::to_string(importe) + ", '2', 1)");
  }
  AplicacionEnCurso leida() {
    db::Result<std::vector<DocumentoAbierto>> abiertos = cli.documentos_abiertos(kCliente, "01");
    EXPECT_TRUE(abiertos);
    // A failed read is reported by the EXPECT above, and the test goes on with an empty
    // application instead of dereferencing the error.
    return AplicacionEnCurso(abiertos ? *abiertos : std::vector<DocumentoAbierto>{});
  }
  CTACTE_CLI cli;
};

TEST_F(AplicarTest, EveryPairIsWrittenWithItsDateAndFlags) {
  documento("P", 7, 500);
  documento("F", 10, 300);
  documento("F", 11, 400);
  AplicacionEnCurso aplicacion = leida();
  ASSERT_TRUE(aplicacion.aplicar(0, 0, 300));
  ASSERT_TRUE(aplicacion.aplicar(0, 1, 150));
  // Payment 7 (500) goes 300 to invoice 10 and 150 to invoice 11; both pairs are written in order,
  // and the flags by number become 7: 1 (50 left), 10: 0, 11: 1 (250 left).
  ASSERT_TRUE(grabar_aplicaciones(cli, kCliente, "01", aplicacion, kHoy));
  EXPECT_EQ(scalar("select group_concat(concat_ws('/', t_docum, n_docum, t_docum_rel, "
                   "n_docum_rel, n_importe, f_emision) order by n_registro) from ctacte_apl_cli"),
            "P/7/F/10/300/2024-05-20,P/7/F/11/150/2024-05-20");
  EXPECT_EQ(scalar("select group_concat(l_consaldo order by n_docum) from ctacte_doc_cli"),
            "1,0,1");
  EXPECT_TRUE(shown_texts().empty());
}

// Another station applied the payment meanwhile: the second pair no longer
// fits, and the first one is not kept alone.
TEST_F(AplicarTest, APairThatNoLongerFitsTakesTheWholeSaveBack) {
  documento("P", 7, 500);
  documento("F", 10, 300);
  documento("F", 11, 400);
  AplicacionEnCurso aplicacion = leida();
  ASSERT_TRUE(aplicacion.aplicar(0, 0, 300));
  ASSERT_TRUE(aplicacion.aplicar(0, 1, 200));
  // Written straight to the table after leida(), so the in-memory figures still count 500 on
  // payment 7 while the database leaves 400: the 300 fits, then 200 to invoice 11 exceeds the 100
  // left.
  run("insert into ctacte_apl_cli (rut, sucursal, t_docum, n_docum, t_docum_rel, n_docum_rel, "
      "n_importe) values ('" +
      kCliente + "', '01', 'P', 7, 'F', 11, 100)");
  EXPECT_FALSE(grabar_aplicaciones(cli, kCliente, "01", aplicacion, kHoy));
  // Only the row inserted above remains: the first pair was taken back with the failed second, and
  // no flag changed.
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "1");
  EXPECT_EQ(scalar("select group_concat(l_consaldo order by n_docum) from ctacte_doc_cli"),
            "1,1,1");
  EXPECT_THAT(shown_texts(), ::testing::ElementsAre("Operación no permitida"));
}

TEST_F(AplicarTest, FromTheMainMenu) {
  documento("P", 7, 500);
  documento("Q", 7, 500);
  documento("C", 8, 300);
  documento("F", 10, 1000);
  ctacte::registrar_menu();
  type("12345678-5\n01\n\n");
  when_waiting([](const std::string& pantalla) {
    EXPECT_NE(pantalla.find("01/04/2024 CREDITO             8            300"), std::string::npos)
        << pantalla;
  });
  key(Key::F8);  // nothing paired yet
  let_message_pass();
  // Credits: the credit note, then the payment; debits: the invoice, then the cheque.
  key(Key::Down);
  key(Key::Enter);  // the payment...
  key(Key::Down);
  key(Key::Enter);  // ...against its own cheque
  let_message_pass();
  key(Key::Up);
  key(Key::Enter);  // the credit note...
  key(Key::Enter);  // ...against the invoice
  // Enter alone takes the proposed amount, 300, the credit note's whole balance; the invoice then
  // shows 1000 - 300 = 700.
  type("\n");       // its 300
  when_waiting([](const std::string& pantalla) {
    EXPECT_NE(pantalla.find("FACTURA            10            700"), std::string::npos) << pantalla;
  });
  key(Key::Del);  // ignored
  key(Key::F8);
  type("S");
  key(Key::Esc);
  // The screen runs only here: the text, keys and when_waiting checks queued above are consumed in
  // order while it runs.
  kit::accion_registrada("Aplicar documentos")();
  EXPECT_TRUE(was_shown(kSinAplicaciones));
  EXPECT_TRUE(was_shown(kMismoCheque));
  EXPECT_EQ(scalar("select group_concat(concat_ws('/', t_docum, n_docum, t_docum_rel, "
                   "n_docum_rel, n_importe, f_emision)) from ctacte_apl_cli"),
            "C/8/F/10/300/2024-05-20");
  EXPECT_EQ(scalar("select l_consaldo from ctacte_doc_cli where t_docum='C'"), "0");
}

TEST_F(AplicarTest, NothingToPair) {
  documento("F", 10, 1000);
  // Queued before the call so that the message MenuAplicarDocum shows gets closed.
  key(Key::Enter);  // closes the message
  cli.MenuAplicarDocum(kCliente, "01");
  EXPECT_TRUE(was_shown(kNadaQueAplicar));
}

}  // namespace
}  // namespace ventas::ctacte::testing
