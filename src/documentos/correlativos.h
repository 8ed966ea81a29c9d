// The maintenance dialogs of document numbers: a document's number, the three
// electronic counters, and the switched-off number reservation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/decimal.h"
#include "db/result.h"

namespace ventas::documentos {

// The highlighted document of a document list.
struct DocumentoListado {
  std::int64_t n_registro = 0;  // 0: the list has no highlighted document
  std::string t_docum;
  std::int64_t n_docum = 0;
};

// Writes the document's new number unless another document of its type has it
// (Usado) or the document is no longer there (Inexistente), both writing
// nothing; the error when a statement failed. The client's applications made
// by or to the document move to the new number with it.
enum class CambioNumero { Grabado, Usado, Inexistente };
db::Result<CambioNumero> cambiar_numero(const DocumentoListado& documento, std::int64_t numero);

// The last numbers used of electronic invoices, credit notes and dispatch
// guides (paramet); nothing when paramet has no row. correlativos_o_aviso
// reports a failed read as the session helpers do (the server's text, then
// the statement) and gives nothing.
struct Correlativos {
  Decimal facturas, creditos, guias;
};
db::Result<std::optional<Correlativos>> leer_correlativos();
std::optional<Correlativos> correlativos_o_aviso();
// Writes the counters changed from `leidos` to `nuevos`: false, nothing written,
// when another station moved one of them since it was read.
db::Result<bool> grabar_correlativos(const Correlativos& leidos, const Correlativos& nuevos);

// Asks a new number for the document (Ctrl+N of the document list) and writes it
// after "Reservar grabar cambio". A number that another document of the same type
// already has is refused. True, with `documento.n_docum` changed, when written.
bool CAMBIANUMDOCUM(DocumentoListado& documento);

// Edits the last number used of invoices, credit notes and dispatch guides (Ctrl+P).
bool CAMBIARCORRELATIVO();

// Number reservation is switched off: says "Opción desactivada" and gives false.
bool RESERVARDOCUMVELMORA(std::string_view letra);

}  // namespace ventas::documentos
