#include "emision/acciones.h"

namespace ventas::emision {

bool ejecutar_accion(documentos::AccionDocumento accion, documentos::DocumentoVenta& documento) {
  (void)documento;
  switch (accion) {
    default:
      return false;
  }
}

}  // namespace ventas::emision
