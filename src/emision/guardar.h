// The save of an open sales document: pending (entry 1), confirmed (entry 2),
// changes to a pending one (entry 3) and its deletion (entry 5). Plain
// functions of the document and of what the dialogs answered; the dialogs run
// before (guardar_pantalla.cpp). A save is one transaction: the counter, the
// document row, the payments taken, the lines, stock and its journal, the
// deliveries, the guide links and the electronic file's text commit together or
// not at all. The file itself, its server copy and mails come after the commit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/result.h"
#include "db/transaction.h"
#include "documentos/documento.h"
#include "documentos/lineas.h"
#include "dte/dte.h"
#include "dte/gendte.h"

namespace ventas::emision {

using documentos::AccionDocumento;
using documentos::DocumentoVenta;

inline constexpr char kErrorGrabar[] = "Error al grabar documento";
inline constexpr char kErrorLineas[] = "Error al grabar las líneas del documento";
inline constexpr char kErrorStock[] = "Error al grabar los movimientos de stock";
inline constexpr char kErrorPagos[] = "Error al grabar los pagos del documento";
inline constexpr char kErrorEntregas[] =
    "Error al registrar lo despachado: la cantidad supera lo pendiente de la factura";
inline constexpr char kErrorGuias[] = "Error al facturar guías: alguna ya fue facturada";
inline constexpr char kErrorLiberar[] = "Error al liberar guías asociadas";
inline constexpr char kErrorXml[] = "Error al guardar el archivo electrónico";
inline constexpr char kErrorEstado[] =
    "El documento fue modificado en otra estación: su estado ya no es el leído";
inline constexpr char kPagoEnGuia[] =
    "Pago ingresado no se aplica a Guía. - Esta se deberá aplicar a futura factura de guía";
inline constexpr char kPrepagoCambiado[] =
    "ADVERTENCIA: Saldo de valor preingresado ha cambiado - Debe resolicitar autorización";

// What was settled before the save: the stored state read when the menu
// opened, the number typed by hand and the electronic file's inputs.
struct Respuestas {
  std::optional<std::string> estado;  // none for a new document
  std::optional<std::int64_t> numero_manual;
  bool con_xml = false;            // the file of an electronic type is made
  dte::ReferenciaNota referencia;  // of a credit or debit note
};

struct Resultado {
  std::int64_t n_registro = 0;
  std::int64_t n_docum = 0;
  std::string c_estado;
  bool pago_en_guia = false;    // payments were taken with a guide (told after the commit)
  std::optional<dte::DTE> dte;  // the file to write after the commit
};

// Entries 1 and 2. On success the document carries its id and number. On a
// failure nothing was written and the error's text says what failed.
db::Result<Resultado> grabar_documento(DocumentoVenta& documento, AccionDocumento accion,
                                       const Respuestas& respuestas);

// Entry 3: the fields and lines of a pending document rewritten; number and
// counters untouched.
db::Result<bool> grabar_cambios(const DocumentoVenta& documento);

// Entry 5: the pending document, its lines and the values kept for it deleted.
db::Result<bool> eliminar_pendiente(const DocumentoVenta& documento);

// Whether every prepayment taken with the document still has the balance it
// had when it was chosen.
db::Result<bool> CONTROLAPREPAGOS(const DocumentoVenta& documento);

// Returns an invoiced guide to the not-invoiced subtype, removing its link to
// the invoice (the T application and the invoice's T row), inside `tx`.
bool LIBERARGUIA(db::Transaction& tx, std::int64_t guia);

// The guide numbers of `n_guias_asociadas` ("12,15").
std::vector<std::int64_t> guias_asociadas(std::string_view texto);

// The reference of an electronic credit note, made from its observation 1
// (word, date and number); none when the observation does not hold one.
dte::ReferenciaNota referencia_nota_credito(const DocumentoVenta& documento);

// The folder of the electronic documents (paramet.carpeta_doc_elect).
db::Result<std::string> carpeta_documentos_electronicos();

// Whether a type's confirmed documents are electronic files.
bool es_electronico(std::string_view letra);

}  // namespace ventas::emision
