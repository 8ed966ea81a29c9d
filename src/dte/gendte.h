// The electronic file of a sales document: what it needs from the database,
// read in a handful of queries whatever the number of lines; the `DTE` built
// from the document and that data; the file written; and the copy of the stored
// text that the database server writes into its own folder.
//
//   GENDTE_XML(documento)         the save, after the document is confirmed
//   GENERARXML("F", 1523)         the server copy, retried from the document list
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "db/result.h"
#include "db/sql.h"
#include "documentos/documento.h"
#include "dte/dte.h"

namespace ventas::dte {

inline constexpr char kSinEmisor[] = "Datos de emisor no configurados";
inline constexpr char kSinImpuestos[] = "Impuestos no configurados";
inline constexpr char kMaximoItems[] = "Se ha superado el máximo de items permitidos";
inline constexpr char kMaximoReferencias[] = "Se ha superado el máximo de referencias permitidas";
inline constexpr char kErrorArchivo[] = "Error: no se puede generar archivo";
inline constexpr char kErrorServidor[] = "No se ha podido crear archivo XML en servidor";

struct EmisorDTE {
  std::string rut, nombre, giro, actividad, direccion, comuna, ciudad;
};

struct ClienteDTE {
  std::string nombre, giro, direccion, comuna, ciudad;
  std::string fantasia;          // trade name (fax_cl), an attachment for some firms
  std::string tipo_codigo;       // the client's code type for the lines' codes
  bool codigos_propios = false;  // the lines carry the client's own product codes
};

struct ProductoDTE {
  std::string nombre;
  std::string unidad;
  int ranura_impuesto = 0;  // cod_impuesto_esp: which 'Z' rows apply
};

// A row of the special-tax table ('Z'), in code order.
struct ImpuestoZ {
  std::string codi_tabla;
  std::string codigo;  // the tax service's code of the tax
  Decimal tasa;
};

// Everything the file of a document takes from the database.
struct DatosDTE {
  EmisorDTE emisor;
  Decimal tasa_iva;
  std::string carpeta;      // carpeta_xml_dte
  std::string carpeta_log;  // where the log copy goes
  std::string empresa;      // company code of the session
  ClienteDTE cliente;
  std::string condicion_venta;
  std::vector<ImpuestoZ> impuestos;
  std::map<std::pair<std::string, std::string>, ProductoDTE> productos;  // code, formula
  std::map<std::string, std::string> codigos_cliente;           // our product code -> the client's
  std::map<std::pair<std::string, std::int64_t>, Date> fechas;  // letter, number -> issue date
};

// The reference of a credit or debit note: tax code and folio of the document
// it corrects, its date (looked up when empty), reference code and reason.
using ReferenciaNota = std::optional<ReferenciaDTE>;

// The letter of a tax-document code (33 "F", 52 "G", ...); empty when none.
std::string letra_de_codigo(std::string_view codigo);

// The data of the document's file: the parameters, the client, the sales
// condition, the 'Z' rows, then one query for the products of every line, one
// for the client's own codes and one for the dates of the documents referred to.
db::Result<DatosDTE> leer_datos_dte(const documentos::DocumentoVenta& documento,
                                    const ReferenciaNota& referencia = std::nullopt);

// The file of the document, built from the document and its data alone. The
// folder is the given one, else the parameters' one. Refused (the error's text
// is the message) when the issuer is incomplete, a tax has no 'Z' row, or the
// lines or references exceed what the file holds.
db::Result<DTE> armar_dte(const documentos::DocumentoVenta& documento, const DatosDTE& datos,
                          const ReferenciaNota& referencia = std::nullopt,
                          std::string_view carpeta = {});

// Reads, builds and writes the file; the `DTE` with its text, or why not.
db::Result<DTE> generar_dte(const documentos::DocumentoVenta& documento,
                            const ReferenciaNota& referencia = std::nullopt,
                            std::string_view carpeta = {});

// "DTE_FAC_00001523.xml": the folio in eight digits at least.
std::string nombre_archivo(std::string_view letra, std::int64_t folio);

// Where the log copies go: setting carpetas.log_dte, else "LOG_DTE" in the
// user's documents folder.
std::string carpeta_log_dte();

// Keeps the text of a document's file (what GENDTE_XML returned), to be copied
// to the server's folder later; a text kept before is replaced and copied again.
db::Sql sentencia_guardar_xml(std::string_view letra, std::int64_t numero, std::string_view xml);

// The statement that makes the database server write the stored text of a
// document into `carpeta` unchanged (no escaping, no separators).
db::Sql sentencia_copia_servidor(std::string_view letra, std::int64_t numero,
                                 std::string_view carpeta);
// One attempt of the server copy, with the folder of the parameters; the copy
// is marked as done when it succeeds. False, with nothing written, when the
// document has no stored text; an error when the server did not write the file.
db::Result<bool> copiar_xml_servidor(std::string_view letra, std::int64_t numero);

// --- Screens (gendte_pantalla.cpp) ---

// Builds and writes the file of the document; its text, or an empty text after
// telling the user why nothing was written.
std::string GENDTE_XML(const documentos::DocumentoVenta& documento,
                       const ReferenciaNota& referencia = std::nullopt,
                       std::string_view carpeta = {});

// Three information windows with the file's type, folio and issue date.
void showDTE(const DTE& dte);

// The server copy of the stored text, tried up to 100 times a second apart in a
// box the user may leave with Esc. True when the file was written.
bool GENERARXML(std::string_view letra, std::int64_t numero);

}  // namespace ventas::dte
