// The internal credit's notice through a local SMTP server: sent to the
// company's address once the record is applied, and not at all when the
// application fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "comun/screen_fixture.h"
#include "comun/smtp_peer.h"
#include "ctacte/ctacte.h"
#include "ctacte/detalle.h"

namespace ventas::ctacte::testing {
namespace {

using kit::Key;
using nlohmann::json;

const std::string kCliente = CTACTE::formatoRut("12345678-5");

class AvisoTest : public comun::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // mail_alteracion_cuentas holds the address the notice must reach, checked as rcpt_tos below.
    run("insert into paramet set id=1, mail_alteracion_cuentas='cobranza@ventas.test'");
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, l_activo) "
        "values ('12345678', '5', '01', '12345678-5', 'Comercial Uno', 1)");
    // User 'ana', active, with acc_deb_cre_interno_ventas set.
    run("insert into usuarios (usuario, nombre, l_activo, acc_deb_cre_interno_ventas) values "
        "('ana', 'Ana', 1, 1)");
    // Invoice 10 for 10000, open, and payment 1 for 3000, closed; the application below leaves
    // 10000 - 3000 = 7000 on the invoice, the amount the internal credit must cover.
    run("insert into ctacte_doc_cli (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, "
        "f_vencim, n_importe, c_estado, l_consaldo) values ('" +
        kCliente + "', '01', 'F', '1', 10, '2024-04-01', '2024-05-01', 10000, '2', 1), ('" +
        kCliente + "', '01', 'P', '1', 1, '2024-04-01', '2024-05-01', 3000, '2', 0)");
    run("insert into ctacte_apl_cli (rut, sucursal, t_docum, n_docum, t_docum_rel, n_docum_rel, "
        "n_importe) values ('" +
        kCliente + "', '01', 'P', 1, 'F', 10, 3000)");
  }
  // Enter on the invoice's own line, confirmed, with a reason.
  void cerrar_con_interno() {
    // Queued before the call on the last line, which consumes them: Enter on the invoice, S to
    // confirm, the reason through the window answer, Esc to leave.
    key(Key::Enter);
    type("S");
    windows_.add_answer("Cliente en quiebra");
    key(Key::Esc);
    cli.MenuDesAplicarDocum(kCliente, "01", "F", 10, true, true);
  }

  comun::testing::SmtpPeer smtp;
  // Settings that point the mail sender at the local SMTP peer.
  comun::testing::SettingsFile conf{contexto, smtp.ajustes()};
  CTACTE_CLI cli;
};

TEST_F(AvisoTest, TheNoticeGoesOnceTheInternalCreditIsApplied) {
  cerrar_con_interno();
  // The new internal credit Y 1 is applied to invoice 10 for its whole 7000.
  EXPECT_EQ(scalar("select concat_ws('/', t_docum, n_docum, t_docum_rel, n_importe) from "
                   "ctacte_apl_cli where t_docum='Y'"),
            "Y/1/F/7000");
  const std::vector<json> mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["rcpt_tos"], json({"cobranza@ventas.test"}));
  // The amount appears with a dot as thousands separator: 7000 becomes $7.000.
  EXPECT_EQ(mails[0]["subject"], "Emisión Crédito Interno Nº 1 Monto $7.000");
  EXPECT_NE(mails[0]["html"].get<std::string>().find("Motivo: Cliente en quiebra<br><br>"),
            std::string::npos);
}

TEST_F(AvisoTest, NoNoticeWhenTheApplicationFails) {
  // Every application insert fails, so the internal credit is not kept either: no Y remains, the
  // error is shown and no mail goes out.
  run("create trigger sin_aplicar before insert on ctacte_apl_cli for each row "
      "signal sqlstate '45000' set message_text='aplicaciones cerradas'");
  cerrar_con_interno();
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum='Y'"), "0");
  EXPECT_TRUE(was_shown("Error:;aplicaciones cerradas"));
  EXPECT_TRUE(smtp.recibidos().empty());
}

}  // namespace
}  // namespace ventas::ctacte::testing
