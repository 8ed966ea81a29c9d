// The maintenance dialogs of document numbers: a document's number, the three
// electronic counters, and the switched-off number reservation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ventas::documentos {

// The highlighted document of a document list.
struct DocumentoListado {
  std::int64_t n_registro = 0;  // 0: the list has no highlighted document
  std::string t_docum;
  std::int64_t n_docum = 0;
};

// Asks a new number for the document (Ctrl+N of the document list) and writes it
// after "Reservar grabar cambio". A number that another document of the same type
// already has is refused. True, with `documento.n_docum` changed, when written.
bool CAMBIANUMDOCUM(DocumentoListado& documento);

// Edits the last number used of invoices, credit notes and dispatch guides (Ctrl+P).
bool CAMBIARCORRELATIVO();

// Number reservation is switched off: says "Opción desactivada" and gives false.
bool RESERVARDOCUMVELMORA(std::string_view letra);

}  // namespace ventas::documentos
