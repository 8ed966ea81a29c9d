// The entry "Anular Documento" as the user sees it: the password, the
// question, the annulment (anulacion.cpp) and its notices.
#include "base/notify.h"
#include "comun/permisos.h"
#include "comun/sesion_actual.h"
#include "ctacte/ctacte.h"
#include "documentos/tipos.h"
#include "emision/anulacion.h"
#include "emision/avisos.h"
#include "kit/routines.h"

namespace ventas::emision {

using documentos::CabeceraDocumento;
using documentos::DocumentoVenta;

namespace {

// A reserved number has no stock movements to reverse, so the ledger marks it annulled by its id.
// The mail goes only when that succeeded.
bool anular_reservado(const CabeceraDocumento& c, const Destinatarios& destinatarios) {
  if (!ctacte::CTACTE_CLI().AnularDocumReservado(c.n_registro)) return false;
  enviar_aviso(destinatarios, correo_anulacion_reservado(c.t_docum, c.n_docum));
  return true;
}

bool anular_con_stock(const DocumentoVenta& documento, const Destinatarios& destinatarios) {
  const CabeceraDocumento& c = documento.cabecera;
  db::Result<std::optional<int>> revertidos =
      anular_confirmado(documento, comun::sesion().cod_usuario);
  if (!revertidos) {
    notify::alert("Error:;" + revertidos.error().text);
    return false;
  }
  // An empty optional means the ledger refused and has already told the user, so nothing more is
  // shown and the screen stays open.
  if (!*revertidos) return false;
  // Any reversed movement counts: 3 reversed rows give "si mueve stock", 0 gives "no".
  const bool mueve_stock = **revertidos > 0;
  if (c.t_docum == "C") notify::console(aviso_stock_nota_credito(mueve_stock));
  enviar_aviso(destinatarios, correo_anulacion(c.t_docum, c.n_docum, mueve_stock));
  return true;
}

}  // namespace

bool anular_documento(DocumentoVenta& documento) {
  if (!comun::PERMITEMOVIM() || !kit::CONFIRMA("Anular Documento")) return false;
  // Recipients are read before anything is written, so a failed read annuls nothing.
  std::optional<Destinatarios> destinatarios = leer_destinatarios();
  if (!destinatarios) return false;
  // The state is read again from the database, not taken from the document in memory.
  db::Result<std::string> estado = estado_guardado(documento.cabecera.n_registro);
  if (!estado) {
    notify::alert("Error:;" + estado.error().text);
    return false;
  }
  // Any other state, including the empty one of a missing row, takes the confirmed path.
  if (*estado == documentos::estado::kReservado)
    return anular_reservado(documento.cabecera, *destinatarios);
  return anular_con_stock(documento, *destinatarios);
}

}  // namespace ventas::emision
