// Requests and authorisations from the line screen: a pending document's
// request or unused authorisation removed, and a credit note's authorisation
// asked for and granted (whether its annulment-free stock moves and which
// guides of its invoice are released), each entry's writes in one transaction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/result.h"
#include "documentos/documento.h"
#include "emision/avisos.h"

namespace ventas::emision {

// The request of the document and the payment values kept with it.
db::Result<bool> quitar_solicitud(std::int64_t n_registro);
// The document's authorisation not yet used by a save.
db::Result<bool> quitar_autorizacion(std::int64_t n_registro);
// Records the request; false when the document already has one (another
// station may have asked first).
db::Result<bool> pedir_autorizacion(std::int64_t n_registro, std::string_view usuario);

// Whether the user may authorise credit notes (acc_autoriza_creditos).
db::Result<bool> autoriza_creditos(std::string_view usuario);

// The guides invoiced by an invoice of guides of the client, from its links.
db::Result<std::vector<std::int64_t>> guias_de_factura(std::string_view rut,
                                                       std::string_view sucursal,
                                                       std::int64_t factura);

// What the authoriser of a credit note decided.
struct AutorizacionNota {
  bool mueve_stock = false;
  bool liberar_guias = false;
  std::int64_t factura = 0;  // the invoice whose guides are released
  std::vector<std::int64_t> guias;
};

// The summary the authoriser accepts, lines separated by ";".
std::string resumen_autorizacion(const AutorizacionNota& a);
// The mail to the users who authorise credit notes.
Correo correo_autorizacion(std::string_view usuario, std::string_view cliente,
                           const AutorizacionNota& a);

// Stores the decision on the note (l_afecta_stock, n_guias_asociadas) and its
// authorisation (state "0"), together. False when the note was authorised
// meanwhile.
db::Result<bool> registrar_autorizacion_nota(const documentos::CabeceraDocumento& nota,
                                             std::string_view usuario, const AutorizacionNota& a);

// The entries as the user sees them; true when done (the line screen closes).
bool eliminar_solicitud(documentos::DocumentoVenta& documento);
bool eliminar_autorizacion(documentos::DocumentoVenta& documento);
bool solicitar_autorizacion(documentos::DocumentoVenta& documento);
bool autorizar_impresion(documentos::DocumentoVenta& documento);

}  // namespace ventas::emision
