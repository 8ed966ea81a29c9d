// The action menu's entries carried out on the open document: the line screen
// calls `ejecutar_accion` with the entry the user chose.
#pragma once

#include "documentos/documento.h"
#include "documentos/lineas.h"

namespace ventas::emision {

// Carries out an entry of the action menu; true when it was done (the line
// screen then closes when the entry closes it).
bool ejecutar_accion(documentos::AccionDocumento accion, documentos::DocumentoVenta& documento);

}  // namespace ventas::emision
