// Annulling a document from its line screen. A reserved number is simply
// marked annulled; a confirmed document is annulled in the ledger and its stock
// movements are reversed, all in one transaction. The users who authorise
// credit notes hear of every annulment by mail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/result.h"
#include "documentos/documento.h"
#include "emision/avisos.h"

namespace ventas::emision {

// The annulment of a confirmed document (the ledger's AnularDocum) and, in the
// same transaction, the opposite of each stock movement its confirmation wrote:
// a `mov_stock` row with the quantity's sign changed and l_anular set, and the
// warehouse's stock moved by it. The movements are the document's own: those
// written under its id, or for a confirmation older than that, those of its
// stock code, number, client, branch and date without an id, not yet reversed,
// of a product and formula of its lines. The number of movements reversed; nothing when the
// ledger refused (it has told the user why); the error when the transaction
// failed.
db::Result<std::optional<int>> anular_confirmado(const documentos::DocumentoVenta& documento,
                                                 std::string_view usuario);

// The stored state of the document's row, read again (another station may have
// changed it); empty when the row is gone.
db::Result<std::string> estado_guardado(std::int64_t n_registro);

// The mails of an annulment.
Correo correo_anulacion_reservado(std::string_view letra, std::int64_t numero);
Correo correo_anulacion(std::string_view letra, std::int64_t numero, bool mueve_stock);

// The notice after a credit note is annulled.
std::string aviso_stock_nota_credito(bool mueve_stock);

// The document's long type name, without the padding of the lists.
std::string nombre_tipo(std::string_view letra);

// Entry "Anular Documento": the movement password, the confirmation, the
// annulment and its notice. True when the document was annulled.
bool anular_documento(documentos::DocumentoVenta& documento);

}  // namespace ventas::emision
