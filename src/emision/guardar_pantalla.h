// What the user sees of the save: the questions asked before it, in order, and
// the messages after it (guardar_pantalla.cpp). The writing is guardar.h's.
#pragma once

#include "documentos/documento.h"

namespace ventas::emision {

// Entry 1 "Grabar como pendiente".
bool grabar_como_pendiente(documentos::DocumentoVenta& documento);
// Entry 2 "Confirmar e imprimir". Also true when the sale was refused but the
// payment screen asked document entry to end.
bool confirmar_documento(documentos::DocumentoVenta& documento);
// Entry 3 "Grabar lo cambios y salir".
bool grabar_cambios_pendiente(documentos::DocumentoVenta& documento);
// Entry 5 "Eliminar pendiente" (no question is asked).
bool eliminar_documento_pendiente(documentos::DocumentoVenta& documento);

// Whether the sale may proceed: credit notes and authorised documents pass;
// the types that take payments run the payment screen. A login of the setting
// [claves] usuarios_fuerza_credito may force a refused sale through. The
// values taken are left in the document; `forzar_salida` tells the line
// screen to close after a refusal.
bool CUMPLECREDITO(documentos::DocumentoVenta& documento, bool& forzar_salida);

}  // namespace ventas::emision
