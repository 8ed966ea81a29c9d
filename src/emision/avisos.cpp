/*
 * Reads the users who may authorise credit notes and mails them the issuing notices.
 * leer_destinatarios wraps the query and shows its error, so callers only check for nothing.
 * enviar_aviso skips the send when the list is empty. Each body line is built with linea_correo so
 * it ends in CR LF.
 */
#include "emision/avisos.h"

#include "base/notify.h"
#include "base/text.h"
#include "comun/celdas.h"
#include "db/query.h"

namespace ventas::emision {

db::Result<Destinatarios> destinatarios_creditos() {
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select nombre, mail from usuarios where acc_autoriza_creditos=true"));
  if (!filas) return filas.error();
  Destinatarios destinatarios;
  destinatarios.reserve(filas->rows.size());
  // One recipient per user row, with name and mail trimmed, in the order the query returns them.
  for (std::size_t i = 0; i < filas->rows.size(); ++i)
    destinatarios.emplace_back(comun::texto_recortado(*filas, i, "nombre"),
                               comun::texto_recortado(*filas, i, "mail"));
  return destinatarios;
}

std::optional<Destinatarios> leer_destinatarios() {
  db::Result<Destinatarios> destinatarios = destinatarios_creditos();
  if (destinatarios) return std::move(*destinatarios);
  notify::alert("Error:;" + destinatarios.error().text);
  return std::nullopt;
}

void enviar_aviso(const Destinatarios& destinatarios, const Correo& correo) {
  if (destinatarios.empty()) return;
  comun::ENVIARMAIL("", "", "", "", destinatarios, correo.asunto, correo.cuerpo);
}

std::string linea_correo(std::string_view texto) {
  return std::string(texto) + "\r\n";
}

}  // namespace ventas::emision
