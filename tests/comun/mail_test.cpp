// Mails submitted to a local SMTP server with implicit TLS and login; the server
// keeps each message with its envelope and what a mail client reads in it.
#include "comun/mail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/files.h"
#include "comun_fixture.h"
#include "smtp_peer.h"

namespace ventas::comun {
namespace {

using nlohmann::json;
using testing::read_file;
using testing::Screens;
using testing::SettingsFile;
using testing::SmtpPeer;

// The account the SMTP peer accepts. Tests expect it as the login, the envelope sender and the
// From address, even when the call passes an empty account.
constexpr char kAccount[] = "sistema@ventas.test";
constexpr char kPassword[] = "clave-de-aplicacion";

// SetUp adds a paramet row with id 1 so that the switch reads find a row; the tests then update
// its columns.
class MailTest : public testing::ComunTest {
 protected:
  void SetUp() override {
    ComunTest::SetUp();
    run("insert into paramet (id) values (1)");
  }

  SmtpPeer smtp{kAccount, kPassword};
  SettingsFile conf{contexto, smtp.ajustes()};
  Screens screens;
};

// With enviar_mail_log on and a log mailbox set, the log address is added only to the envelope
// recipients and to no header, so it travels as a blind copy.
TEST_F(MailTest, HtmlMailGoesAsPlainAndHtmlWithTheLogMailboxInBlindCopy) {
  run("update paramet set enviar_mail_log=1, mail_log='registro@ventas.test'");
  const std::string body = "<p>Solicitud de autorización</p>\r\n<p>Cliente: Ñandú Ltda.</p>";
  ASSERT_TRUE(
      ENVIARMAIL("", "", "", "",
                 std::vector<Destinatario>{{"Ana Pérez", "ana@cliente.test"}, "jefe@ventas.test"},
                 "Autorización Nº 12 – pendiente de aprobación por el supervisor de ventas", body,
                 true, true, "", false, true));

  std::vector<json> mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  const json& mail = mails[0];
  EXPECT_EQ(mail["login"], kAccount);
  EXPECT_EQ(mail["mail_from"], kAccount);
  // The given recipients come in order, and the log mailbox is last.
  EXPECT_EQ(mail["rcpt_tos"],
            json({"ana@cliente.test", "jefe@ventas.test", "registro@ventas.test"}));
  EXPECT_EQ(mail["from"], "Sistemas Empresa de prueba <sistema@ventas.test>");
  EXPECT_EQ(mail["to"], "ana@cliente.test, jefe@ventas.test");  // names are not sent
  EXPECT_FALSE(mail["has_bcc_header"]);
  EXPECT_TRUE(mail["has_date_header"]);
  EXPECT_EQ(mail["subject"],
            "Autorización Nº 12 – pendiente de aprobación por el supervisor de ventas");
  // The HTML body is sent twice, as a text/plain and a text/html alternative inside a mixed
  // container, and both parts equal the body as given.
  EXPECT_EQ(mail["structure"], "multipart/mixed(multipart/alternative(text/plain,text/html))");
  EXPECT_EQ(mail["plain"], body);
  EXPECT_EQ(mail["html"], body);
  EXPECT_EQ(screens.shown("OPENWINPROCESO"), std::vector<std::string>{"Enviando mensaje..."});
  // 001.eml is the raw stored form of the first mail, and the password must appear nowhere in it.
  EXPECT_EQ(read_file(smtp.folder() / "001.eml").find(kPassword), std::string::npos);
}

TEST_F(MailTest, AttachmentArrivesWholeUnderItsNameFromTheGivenSender) {
  std::string bytes;
  // All 256 byte values, so any change made by the transfer encoding shows in the base64
  // comparison.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  const std::filesystem::path file = smtp.folder() / "Informe ventas.xlsx";
  std::ofstream(file, std::ios::binary) << bytes;
  run("update paramet set enviar_mail_log=1, mail_log=''");  // no log mailbox: no blind copy

  ASSERT_TRUE(ENVIARMAIL("Ventas, Norte", kAccount, kPassword, "Jefe", "jefe@ventas.test",
                         "Informe", "Adjunto el informe.\nSaludos", false, false, file.string()));

  const json mail = smtp.recibidos().at(0);
  EXPECT_EQ(mail["rcpt_tos"], json({"jefe@ventas.test"}));
  // A display name containing a comma is quoted in the From header.
  EXPECT_EQ(mail["from"], "\"Ventas, Norte\" <sistema@ventas.test>");
  // A bare \n in the plain body arrives as \r\n, and html is null because no HTML part was sent.
  EXPECT_EQ(mail["plain"], "Adjunto el informe.\r\nSaludos");
  EXPECT_EQ(mail["html"], nullptr);
  ASSERT_EQ(mail["attachments"].size(), 1u);
  EXPECT_EQ(mail["attachments"][0]["filename"], "Informe ventas.xlsx");
  EXPECT_EQ(mail["attachments"][0]["data"], base64_encode(bytes));
}

// The names carry a comma, double quotes and non-ASCII letters, and each must decode back to
// exactly what was passed.
TEST_F(MailTest, SenderNamesArriveAsWritten) {
  const std::vector<std::string> names = {"Ventas Norte", "Ventas, Norte S.A. \"Casa\"",
                                          "Comercial Ñuñoa – Área Sur"};
  for (const std::string& name : names)
    ASSERT_TRUE(ENVIARMAIL(name, "", "", "", "jefe@ventas.test", "Aviso", "Texto"));
  std::vector<json> mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(mails[i]["from_name"], names[i]);
}

// With desactivar_envios_mail set, the send fails and shows the notice. True as the eleventh
// argument sends anyway.
TEST_F(MailTest, SwitchedOffSendingShowsTheNoticeUnlessTheCallerIgnoresIt) {
  run("update paramet set desactivar_envios_mail=1");
  EXPECT_FALSE(ENVIARMAIL("", "", "", "", "jefe@ventas.test", "Aviso", "Texto"));
  EXPECT_EQ(screens.shown("MSGINFO2"), std::vector<std::string>{"Envío de mensajes desactivado"});
  EXPECT_TRUE(smtp.recibidos().empty());

  EXPECT_TRUE(
      ENVIARMAIL("", "", "", "", "jefe@ventas.test", "Aviso", "Texto", false, false, "", true));
  EXPECT_EQ(smtp.recibidos().size(), 1u);
}

// The eighth argument decides whether the failure box is shown. The box carries an error code, the
// SMTP reply 535, the smtps URL of the peer and the server's text.
TEST_F(MailTest, WrongPasswordFailsAndOnlyShowErrorShowsTheBox) {
  EXPECT_FALSE(ENVIARMAIL("", kAccount, "clave-erronea", "", "jefe@ventas.test", "A", "B"));
  EXPECT_TRUE(screens.shown("MSGSTOP").empty());

  EXPECT_FALSE(ENVIARMAIL("", kAccount, "clave-erronea", "", "jefe@ventas.test", "A", "B", true));
  ASSERT_EQ(screens.shown("MSGSTOP").size(), 1u);
  const std::string box = screens.shown("MSGSTOP")[0];
  EXPECT_TRUE(
      box.starts_with("No se pudo enviar eMail\r\nDesde: sistema@ventas.test\r\n"
                      "Error: 67\r\nSubC: 535\r\nOSCode: 0\r\nSubSystem: smtps://127.0.0.1:" +
                      std::to_string(smtp.port()) + "\r\nMensaje: Login denied"))
      << box;
  // No text shown on any screen may contain the password typed by the caller.
  for (const auto& entry : screens.transcript())
    EXPECT_EQ(entry.text.find("clave-erronea"), std::string::npos) << entry.kind;
  EXPECT_TRUE(smtp.recibidos().empty());
}

// ajustes(false) leaves out trust for the peer's certificate, so the TLS handshake must fail with
// error 60 and nothing is delivered.
TEST_F(MailTest, ServerCertificateIsVerified) {
  SettingsFile untrusted{
      contexto, smtp.ajustes(false)};  // the system's CAs never signed the peer's certificate
  EXPECT_FALSE(ENVIARMAIL("", "", "", "", "jefe@ventas.test", "A", "B", true));
  ASSERT_EQ(screens.shown("MSGSTOP").size(), 1u);
  EXPECT_NE(screens.shown("MSGSTOP")[0].find("\r\nError: 60\r\n"), std::string::npos);
  EXPECT_TRUE(smtp.recibidos().empty());
}

// Each case puts a line break or a malformed address into a field, or gives no recipients. The
// call must fail before sending, and the box's Mensaje line must name the reason.
TEST_F(MailTest, FieldsThatWouldAddHeadersAreRefused) {
  struct Case {
    std::string name, address, recipients, subject, reason;
  };
  const std::vector<Case> cases = {
      {"", "", "jefe@ventas.test", "Hola\r\nBcc: otro@fuera.test", "saltos de línea"},
      {"Ventas\nBcc: otro@fuera.test", "", "jefe@ventas.test", "Hola", "saltos de línea"},
      {"", "", "jefe@ventas.test\r\nRCPT TO:<otro@fuera.test>", "Hola", "no válida"},
      {"", "sistema@ventas.test>\r\nX: y", "jefe@ventas.test", "Hola", "no válida"},
      {"", "", " ; ", "Hola", "no tiene destinatarios"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ENVIARMAIL(c.name, c.address, "", "", c.recipients, c.subject, "B", true));
    const std::string box = screens.shown("MSGSTOP").back();
    EXPECT_NE(box.find("\r\nMensaje: "), std::string::npos) << box;
    EXPECT_NE(box.find(c.reason), std::string::npos) << box;
  }
  EXPECT_TRUE(smtp.recibidos().empty());
}

// Both switches are off for a bare row and on after the update. GETMAILLOG returns mail_log as
// stored.
TEST_F(MailTest, SwitchesReadFromParamet) {
  EXPECT_FALSE(DESACTIVARENVIOS());
  EXPECT_FALSE(ENVIARMAILLOG());
  run("update paramet set desactivar_envios_mail=1, enviar_mail_log=1, mail_log='log@x.test'");
  EXPECT_TRUE(DESACTIVARENVIOS());
  EXPECT_TRUE(ENVIARMAILLOG());
  EXPECT_EQ(GETMAILLOG(), "log@x.test");
}

// Destinatarios holds either a list or a single text. A list renders as its addresses, each
// followed by "; ", with names dropped. A text is shown unchanged, while direcciones still pulls
// out the bare addresses, taking the part inside angle brackets.
TEST(MailRecipients, ToTextAndAddressesOfEachForm) {
  const Destinatarios list =
      std::vector<Destinatario>{{"Ana Pérez", "ana@cliente.test"}, "jefe@ventas.test"};
  EXPECT_EQ(texto_destinatarios(list), "ana@cliente.test; jefe@ventas.test; ");
  EXPECT_EQ(direcciones(list), (std::vector<std::string>{"ana@cliente.test", "jefe@ventas.test"}));

  const Destinatarios text = std::string("a@x.test; Juan Soto <b@y.test>;");
  EXPECT_EQ(texto_destinatarios(text), "a@x.test; Juan Soto <b@y.test>;");  // used unchanged
  EXPECT_EQ(direcciones(text), (std::vector<std::string>{"a@x.test", "b@y.test"}));
}

}  // namespace
}  // namespace ventas::comun
