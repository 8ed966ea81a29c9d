// Notification mails: authorisation requests, order and folio notices, forms.
// One routine builds the message and submits it over SMTP with implicit TLS to
// the server of the settings ([correo]); the company's `paramet` can switch
// sending off and ask for a blind copy of every mail to a log mailbox.
//
// Text goes as UTF-8, which every current mail client reads: bodies in
// quoted-printable with their charset, subject and sender name as RFC 2047
// encoded words. The "To" field lists the addresses separated by commas, as
// RFC 5322 requires; recipients' names are never sent.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/settings.h"
#include "db/result.h"
#include "db/value.h"

namespace ventas::comun {

// A recipient of a list: an address, or a name with its address. Names are
// never sent; the list only carries them because callers keep them together.
struct Destinatario {
  Destinatario(std::string address) : direccion(std::move(address)) {}
  Destinatario(const char* address) : direccion(address) {}
  Destinatario(std::string name, std::string address)
      : nombre(std::move(name)), direccion(std::move(address)) {}
  std::string nombre;
  std::string direccion;
};

// Recipients as callers give them: one text used as it is (several addresses
// separated by ";"), or a list.
using Destinatarios = std::variant<std::string, std::vector<Destinatario>>;

// The submission server and the system's own account, from [correo] of the settings.
struct CuentaCorreo {
  std::string servidor;
  long long puerto = 465;
  std::string cuenta;
  std::string clave;
  std::string ca_archivo;  // CA file that signs the server's certificate; empty: the system's

  static CuentaCorreo from(const Settings& settings);
};

// `paramet` switches; false or an empty text (and the failure reported as the
// session helpers do: the server's text, then the statement) when the query
// fails. parametro_correo reads one of them and only returns the error.
db::Result<db::Value> parametro_correo(const char* column);
bool DESACTIVARENVIOS();
bool ENVIARMAILLOG();
std::string GETMAILLOG();

// The "To" text: every address followed by "; " (a text is used unchanged).
std::string texto_destinatarios(const Destinatarios& recipients);
// The addresses of the recipients, one each, without blanks or names.
std::vector<std::string> direcciones(const Destinatarios& recipients);

// Sends one message; true when the server took it. An empty sender name,
// address or password takes the default: "Sistemas " + the company's name and
// the system's account. `recipientNames` is accepted for the callers' sake and
// not used. A failure is only a false result, shown in the failure box when
// `showError`.
bool ENVIARMAIL(std::string senderName, std::string senderAddress, std::string senderPassword,
                std::string_view recipientNames, const Destinatarios& recipients,
                std::string_view subject, std::string_view body, bool showError = false,
                bool html = false, const std::string& attachment = "", bool ignoreSwitch = false,
                bool showProgress = false);

}  // namespace ventas::comun
