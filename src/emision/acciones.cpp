/*
 * Carries out the entry the user picked on the line screen. ejecutar_accion first reloads the
 * document's taken values with cargar_valores. It then hands the document to the handler for that
 * entry: save, annul, reprint, request or authorisation. The handler's true or false comes back
 * unchanged.
 */
#include "emision/acciones.h"

#include "autorizaciones/autorizar.h"
#include "base/notify.h"
#include "emision/anulacion.h"
#include "emision/autorizacion_nc.h"
#include "emision/guardar_pantalla.h"
#include "emision/reimpresion.h"

namespace ventas::emision {

namespace {

// The values taken with the document start empty at each entry; a document
// waiting for an authorisation takes the values kept with its request, so its
// confirmation stores the payments the request was made with.
bool cargar_valores(documentos::DocumentoVenta& documento) {
  documento.cabecera.valores.clear();
  // Only a saved document (n_registro not 0) with a pending request reads the values kept with it.
  // A new document, or one with no request, keeps the emptied list.
  if (!documento.solicitud || documento.cabecera.n_registro == 0) return true;
  db::Result<std::vector<documentos::ValorTomado>> guardados =
      autorizaciones::valores_pendientes(documento.cabecera.n_registro);
  if (!guardados) {
    notify::alert("Error:;" + guardados.error().text);
    return false;
  }
  documento.cabecera.valores = std::move(*guardados);
  return true;
}

}  // namespace

bool ejecutar_accion(documentos::AccionDocumento accion, documentos::DocumentoVenta& documento) {
  using documentos::AccionDocumento;
  // Values load before every entry, so a failed read stops the entry before any handler runs.
  if (!cargar_valores(documento)) return false;
  switch (accion) {
    case AccionDocumento::GrabarPendiente:
      return grabar_como_pendiente(documento);
    case AccionDocumento::ConfirmarImprimir:
      return confirmar_documento(documento);
    case AccionDocumento::GrabarCambios:
      return grabar_cambios_pendiente(documento);
    case AccionDocumento::EliminarPendiente:
      return eliminar_documento_pendiente(documento);
    case AccionDocumento::AnularDocumento:
      return anular_documento(documento);
    case AccionDocumento::ReimprimirDocumento:
      return reimprimir_documento(documento);
    case AccionDocumento::EliminarSolicitud:
      return eliminar_solicitud(documento);
    case AccionDocumento::EliminarAutorizacion:
      return eliminar_autorizacion(documento);
    case AccionDocumento::SolicitarAutorizacion:
      return solicitar_autorizacion(documento);
    case AccionDocumento::AutorizarImpresion:
      return autorizar_impresion(documento);
    // An entry with no handler here counts as not done.
    default:
      return false;
  }
}

}  // namespace ventas::emision
