#include "emision/acciones.h"

#include "emision/anulacion.h"
#include "emision/autorizacion_nc.h"
#include "emision/guardar_pantalla.h"
#include "emision/reimpresion.h"

namespace ventas::emision {

bool ejecutar_accion(documentos::AccionDocumento accion, documentos::DocumentoVenta& documento) {
  using documentos::AccionDocumento;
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
    default:
      return false;
  }
}

}  // namespace ventas::emision
