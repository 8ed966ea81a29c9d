/*
 * Looks up the reprint folder in the first paramet row and the stored electronic text for a
 * document type letter and number, then writes that text, converted from UTF-8 to Latin-1, into
 * the folder under a name built from the number. A database error stops the work and is returned
 * as the error; a missing folder or a blank text comes back as a result value instead.
 */
#include "emision/reimpresion.h"

#include <filesystem>

#include "base/codepage.h"
#include "base/files.h"
#include "base/text.h"
#include "db/query.h"

namespace ventas::emision {

using db::Sql;

namespace {

// A query error passes through unchanged; otherwise the first row's value of `columna` is read as
// text.
db::Result<std::string> texto_de(const db::Result<db::RowSet>& filas, std::string_view columna) {
  db::Result<db::Value> valor = db::first_value(filas, columna);
  if (!valor) return valor.error();
  return valor->as_text();
}

}  // namespace

// Only these four letters pass; any other letter, an empty one included, is refused.
bool se_puede_reimprimir(std::string_view letra) {
  return letra == "F" || letra == "E" || letra == "G" || letra == "C";
}

// Number 123 gives the name DTE00000123.txt inside the folder.
std::string archivo_reimpresion(std::string_view carpeta, std::int64_t numero) {
  return (std::filesystem::path(std::string(carpeta)) /
          ("DTE" + STRZERO(Decimal(numero), 8) + ".txt"))
      .string();
}

db::Result<ArchivoReimpresion> escribir_reimpresion(std::string_view letra, std::int64_t numero) {
  db::Result<std::string> carpeta = texto_de(
      db::query(Sql("select carpeta_doc_elect_2 from paramet limit 1")), "carpeta_doc_elect_2");
  if (!carpeta) return carpeta.error();
  ArchivoReimpresion a;
  a.carpeta = std::string(trim(*carpeta));
  // The error code keeps is_directory from throwing, and a failed check counts as a missing
  // folder.
  std::error_code ignorado;
  // The folder is checked before the text is queried, so a missing folder skips that query.
  if (a.carpeta.empty() || !std::filesystem::is_directory(a.carpeta, ignorado)) {
    a.resultado = Reimpresion::SinCarpeta;
    return a;
  }
  db::Result<std::string> xml =
      texto_de(db::query(Sql("select xml from ctacte_xml_cli where t_docum={} and n_docum={}",
                             letra, numero)),
               "xml");
  if (!xml) return xml.error();
  // A text of blanks only counts as none, and nothing is written.
  if (trim(*xml).empty()) {
    a.resultado = Reimpresion::SinTexto;
    return a;
  }
  a.archivo = archivo_reimpresion(a.carpeta, numero);
  // The file gets the untrimmed text, not the trimmed one used for the emptiness test.
  a.resultado =
      WRITEFILE(a.archivo, utf8_to_latin1(*xml)) ? Reimpresion::Creado : Reimpresion::ErrorArchivo;
  return a;
}

}  // namespace ventas::emision
