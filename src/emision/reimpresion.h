// Reprinting a confirmed document: the electronic types get their stored
// electronic text written again as a file in the reprint folder
// (paramet.carpeta_doc_elect_2), which the printing station picks up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/result.h"
#include "documentos/documento.h"

namespace ventas::emision {

// The types that can be reprinted.
bool se_puede_reimprimir(std::string_view letra);

// "<folder>/DTE" + the number in 8 digits + ".txt".
std::string archivo_reimpresion(std::string_view carpeta, std::int64_t numero);

enum class Reimpresion {
  Creado,        // the file was written
  SinCarpeta,    // the reprint folder does not exist
  SinTexto,      // the document has no stored electronic text
  ErrorArchivo,  // the file could not be written
};
struct ArchivoReimpresion {
  Reimpresion resultado = Reimpresion::SinTexto;
  std::string carpeta;
  std::string archivo;
};

// Writes the document's stored electronic text (in ISO-8859-1, as the text
// declares) into the reprint folder. Nothing is written when the folder is
// missing or there is no text.
db::Result<ArchivoReimpresion> escribir_reimpresion(std::string_view letra, std::int64_t numero);

// Entry "Reimprimir Documento": its questions, the observations and the file.
// The line screen stays open.
bool reimprimir_documento(documentos::DocumentoVenta& documento);

}  // namespace ventas::emision
