// The entry "Reimprimir Documento" as the user sees it.
#include "base/notify.h"
#include "documentos/lineas.h"
#include "documentos/tipos.h"
#include "dte/gendte.h"
#include "emision/anulacion.h"
#include "emision/reimpresion.h"
#include "kit/routines.h"

namespace ventas::emision {

namespace {

constexpr char kNoImprimible[] = "ADVERTENCIA: Este tipo de documento no se puede imprimir";
constexpr char kSinTexto[] = "Documento no tiene archivo electrónico guardado";

// Exactly one message per result: an info line with the written path, or an error that shows the
// folder as it was read.
void informar(const ArchivoReimpresion& a) {
  switch (a.resultado) {
    case Reimpresion::Creado:
      notify::info("Archivo creado => " + a.archivo);
      break;
    case Reimpresion::SinCarpeta:
      notify::error("Carpeta de destino << " + a.carpeta + " >> no existe");
      break;
    case Reimpresion::SinTexto:
      notify::error(kSinTexto);
      break;
    case Reimpresion::ErrorArchivo:
      notify::error(dte::kErrorArchivo);
      break;
  }
}

}  // namespace

// The steps run in a fixed order: type check, confirmation with the type name and number,
// observations, then the printer question. Only electronic types go on to write a file. A
// non-electronic type returns true once those pass.
bool reimprimir_documento(documentos::DocumentoVenta& documento) {
  const documentos::CabeceraDocumento& c = documento.cabecera;
  // A refused type gets only a console line, not a dialog.
  if (!se_puede_reimprimir(c.t_docum)) {
    notify::console(kNoImprimible);
    return false;
  }
  if (!kit::CONFIRMA("Reimprimir " + nombre_tipo(c.t_docum) + " " + std::to_string(c.n_docum)))
    return false;
  const std::optional<documentos::TipoDocumento> tipo = documentos::tipo_documento(c.t_docum);
  // A letter that tipo_documento does not know counts as not electronic.
  const bool electronico = tipo && tipo->electronico;
  if (!documentos::INGRESAOBSERV(documento, electronico) ||
      !kit::CONFIRMA("Puso correctamente el documento y está en linea la impresora ?"))
    return false;
  if (!electronico) return true;
  db::Result<ArchivoReimpresion> archivo = escribir_reimpresion(c.t_docum, c.n_docum);
  // A database error is shown as an alert with its text, and no result message follows.
  if (!archivo) {
    notify::alert("Error:;" + archivo.error().text);
    return false;
  }
  informar(*archivo);
  // True only when the file was written; a missing folder or text returns false after its error
  // message.
  return archivo->resultado == Reimpresion::Creado;
}

}  // namespace ventas::emision
