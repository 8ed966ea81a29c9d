#include "emision/acciones.h"

#include "emision/anulacion.h"

namespace ventas::emision {

bool ejecutar_accion(documentos::AccionDocumento accion, documentos::DocumentoVenta& documento) {
  using documentos::AccionDocumento;
  switch (accion) {
    case AccionDocumento::AnularDocumento:
      return anular_documento(documento);
    default:
      return false;
  }
}

}  // namespace ventas::emision
