// The mails of the issuing entries: the users who authorise credit notes hear
// of every annulment and of each credit-note authorisation.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "comun/mail.h"
#include "db/result.h"

namespace ventas::emision {

using Destinatarios = std::vector<comun::Destinatario>;

// A mail's subject and body (lines ended by CR LF).
struct Correo {
  std::string asunto;
  std::string cuerpo;
};

// The users with acc_autoriza_creditos, names and addresses trimmed.
db::Result<Destinatarios> destinatarios_creditos();
// The same, or nothing after showing why they could not be read.
std::optional<Destinatarios> leer_destinatarios();

// Sends the mail when there is somebody to send it to. A mail that did not go
// leaves what was written as it is.
void enviar_aviso(const Destinatarios& destinatarios, const Correo& correo);

// A body line ended by CR LF.
std::string linea_correo(std::string_view texto);

}  // namespace ventas::emision
