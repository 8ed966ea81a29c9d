#include "emision/acciones.h"

#include "emision/guardar_pantalla.h"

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
    default:
      return false;
  }
}

}  // namespace ventas::emision
