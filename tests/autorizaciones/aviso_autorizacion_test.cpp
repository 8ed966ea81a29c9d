// The mails of an authorisation through a local SMTP server: the local one
// names the authoriser as his list entry shows him, the on-line one its
// approver; only users who asked for them receive them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autorizaciones_fixture.h"
#include "comun/smtp_peer.h"
#include "ctacte/ctacte.h"

namespace ventas::autorizaciones::testing {
namespace {

using kit::Key;
using nlohmann::json;

// jefe may authorise; gerente may not, but has asked for the mails. The open invoice of 900,000
// leaves 100,000 of the 1,000,000 limit, so a 200,000 sale fails on credit.
class AvisoAutorizacionTest : public AutorizacionesBase<comun::testing::ScreenTest> {
 protected:
  void SetUp() override {
    AutorizacionesBase::SetUp();
    usuario("jefe", "JEFE DE VENTAS", "secreta", true, true, -1);
    usuario("gerente", "GERENTE", "otra", true, false, 0);
    run("update usuarios set acc_mail_autoriza_ventas=1 where usuario='gerente'");
    documento("F", 1, 900000, "2099-12-31");
  }
  // Number 321 and the issue date set here are used in the mail subject.
  DocumentoVenta venta() {
    DocumentoVenta d = factura(200000);
    d.cabecera.f_emision = *Date::from_ymd(2024, 5, 20);
    d.cabecera.n_docum = 321;
    return d;
  }
  // The subject is a prefix, then the document description, number and client name.
  std::string asunto(const std::string& inicio) const {
    return inicio + ctacte::CTACTE::DescripDocum("F") + " Nº 321 COMERCIAL ÑANDÚ LIMITADA";
  }

  comun::testing::SmtpPeer smtp;
  // Members are built in declaration order, so smtp exists before its settings are read into the
  // settings file.
  comun::testing::SettingsFile conf{contexto, smtp.ajustes()};
  // PAGOFACTURA takes this flag by reference; the tests read it after the call.
  bool forzar = false;
};

TEST_F(AvisoAutorizacionTest, LaAutorizacionLocalSeAvisa) {
  DocumentoVenta d = venta();
  key(Key::F8);
  key(Key::Down);
  key(Key::Enter);  // Autorizar venta e imprimir
  key(Key::Enter);  // jefe
  type("secreta\n");
  type("S");
  ASSERT_TRUE(PAGOFACTURA(d, forzar));
  const std::vector<json> mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  // Only gerente, who asked for mails, receives one; jefe, who authorised, does not.
  EXPECT_EQ(mails[0]["rcpt_tos"], json({"gerente@example.com"}));
  EXPECT_EQ(mails[0]["subject"], asunto("AUTORIZACION "));
  const std::string cuerpo = mails[0]["plain"].get<std::string>();
  // The body starts with the authoriser exactly as his list entry showed him, with the mark for
  // covering every code.
  EXPECT_EQ(cuerpo.rfind("Autorizado por: * JEFE DE VENTAS", 0), 0u) << cuerpo;
  EXPECT_NE(cuerpo.find("- Cliente no tiene crédito disponible"), std::string::npos);
}

TEST_F(AvisoAutorizacionTest, LaAprobacionEnLineaSeAvisa) {
  DocumentoVenta d = venta();
  key(Key::F8);
  for (int i = 0; i < 4; ++i) key(Key::Down);
  key(Key::Enter);  // Solicitar autorización ON-LINE
  type("S");
  // The check runs while the screen waits and acts as another station approving the request.
  backend_.add_check([this] {
    run("update autorizaciones_ventas_solicitadas set c_estado='2', usuario_aprueba='jefe'");
  });
  backend_.add_wait(std::chrono::seconds(3));
  backend_.add_wait(std::chrono::seconds(3));  // "Solicitud aprobado por jefe"
  ASSERT_TRUE(PAGOFACTURA(d, forzar));
  const std::vector<json> mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["subject"], asunto("AUTORIZACION WEB - "));
  // The on-line mail names the approver by login, without the list mark.
  EXPECT_EQ(mails[0]["plain"].get<std::string>().rfind("Autorizado por: jefe", 0), 0u);
}

}  // namespace
}  // namespace ventas::autorizaciones::testing
