/*
 * Runs the dialogs of a save of a sales document and then hands the document and the answers to
 * the save functions of guardar.h. Confirmation follows a fixed order: totals, stock, the number
 * shown for the question, credit, observations, prepayments, a last question, the electronic
 * file's inputs and the save. The electronic file is written only after the save succeeded. Each
 * entry returns false after showing the error of a failed save.
 */
#include "emision/guardar_pantalla.h"

#include <filesystem>
#include <optional>
#include <string>

#include "autorizaciones/pago_factura.h"
#include "base/notify.h"
#include "base/text.h"
#include "comun/contexto.h"
#include "comun/sesion_actual.h"
#include "documentos/lineas.h"
#include "documentos/numeracion.h"
#include "documentos/tipos.h"
#include "documentos/totales.h"
#include "dte/gendte.h"
#include "emision/guardar.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/routines.h"
#include "kit/windows.h"

namespace ventas::emision {

using documentos::DocumentoVenta;

namespace {

// The logins that may force a refused sale through (comma-separated).
bool puede_forzar_credito() {
  const std::string lista = comun::ajustes().get("claves", "usuarios_fuerza_credito", "tquiller");
  const std::string usuario(trim(comun::sesion().cod_usuario));
  // An empty session login never matches, so a session without a user can never force a refused
  // sale.
  for (const std::string& login : CTOARR(lista, ","))
    if (!usuario.empty() && std::string(trim(login)) == usuario) return true;
  return false;
}

bool toma_pagos(const std::string& letra) {
  // Only these types go through PAGOFACTURA in CUMPLECREDITO; any other type that is not
  // authorized can only pass by forcing.
  for (const char* t : {"F", "H", "E", "J", "B", "D", "G"})
    if (letra == t) return true;
  return false;
}

std::string nombre_largo(const std::string& letra) {
  const std::optional<documentos::TipoDocumento> tipo = documentos::tipo_documento(letra);
  // An unknown type shows its letter in the confirmation question.
  return tipo ? std::string(tipo->nombre) : letra;
}

std::optional<std::string> estado_guardado(const DocumentoVenta& documento) {
  db::Result<documentos::SituacionDocumento> s = documentos::leer_situacion(documento);
  // A failed read gives no state, which the save takes the same way as a new document.
  if (!s) return std::nullopt;
  return s->estado;
}

// The number the confirmation will take, as the question shows it: a
// reserved document's own, else the counter's next or the one typed.
struct Candidato {
  std::int64_t numero = 0;
  std::optional<std::int64_t> manual;
};
std::optional<Candidato> numero_candidato(const DocumentoVenta& documento,
                                          const std::optional<std::string>& estado) {
  const std::string& letra = documento.cabecera.t_docum;
  // A reserved document keeps its own number; with no state read, the comparison is false and the
  // counter is used.
  if (estado == documentos::estado::kReservado) return Candidato{documento.cabecera.n_docum, {}};
  // When the counter proposes nothing, the question shows 0.
  const std::int64_t propuesto = documentos::numero_propuesto(letra).value_or(0);
  if (!documentos::numeracion_manual()) return Candidato{propuesto, {}};
  std::optional<std::int64_t> manual = documentos::pedir_numero_manual(propuesto);
  // Esc on the manual number cancels the whole confirmation before anything is asked or written.
  if (!manual) return std::nullopt;
  return Candidato{*manual, manual};
}

// The window of a debit note's reference: the credit note it corrects.
dte::ReferenciaNota datos_nota_credito() {
  kit::ScreenGuard guarda;
  kit::BOX(14, 30, 19, 70, "+w/b");
  kit::say(14, 32, "Datos Nota de Crédito");
  Decimal numero;
  Date fecha;
  kit::Gets gets;
  gets.add(16, 32, "Nº N.Crédito", numero, "@ 99999999");
  gets.add(17, 32, "Fecha       ", fecha);
  // Esc or a zero number gives no reference, and preparar_archivo then turns the file off for a
  // debit note.
  if (gets.read() == kit::Key::Esc || numero.is_zero()) return std::nullopt;
  return dte::ReferenciaDTE{"61", std::to_string(numero.to_int()), fecha, 1, ""};
}

// The electronic file's inputs, asked before the save.
void preparar_archivo(DocumentoVenta& documento, Respuestas& r) {
  const std::string& letra = documento.cabecera.t_docum;
  r.con_xml = es_electronico(letra);
  if (!r.con_xml) return;
  // The folder of the electronic documents exists before anything is written
  // (a folder that cannot be made leaves the file's own folder to the writer).
  if (db::Result<std::string> carpeta = carpeta_documentos_electronicos();
      carpeta && !carpeta->empty()) {
    std::error_code error;
    // The error-code overload does not throw, and a folder that cannot be made is ignored here.
    std::filesystem::create_directories(*carpeta, error);
  }
  if (letra == "C") {
    r.referencia = referencia_nota_credito(documento);
    // A credit note carries no delivery address, and any earlier one is cleared.
    documento.despacho = {};
  } else if (letra == "D") {
    r.referencia = datos_nota_credito();
    r.con_xml = r.referencia.has_value();
  } else {
    documento.despacho =
        documentos::GETDIRECCDESPACHO(documento.cabecera.rut, documento.cabecera.sucursal);
  }
}

// After the commit: the file, the folder of electronic documents and the
// server copy. None of them undoes the confirmed document.
void escribir_archivo(const Resultado& hecho, const std::string& letra) {
  if (!hecho.dte) return;
  dte::DTE archivo = *hecho.dte;
  // hecho is const, so the file is generated from a copy; a failed generation stops before
  // GENERARXML, while the document stays confirmed.
  if (!archivo.generarDTE()) {
    kit::MSGSTOP(dte::kErrorArchivo);
    return;
  }
  dte::GENERARXML(letra, hecho.n_docum);
}

bool informar_fallo(const db::Error& error) {
  kit::MSGBOX2(error.text);
  // The statement is logged only for errors that carry a database number.
  if (error.number != 0) notify::info(error.statement);
  return false;
}

}  // namespace

bool CUMPLECREDITO(DocumentoVenta& documento, bool& forzar_salida) {
  // Reset first, so that every return except a PAGOFACTURA refusal reports no forced exit.
  forzar_salida = false;
  if (documento.cabecera.t_docum == "C") {
    // Credit notes need no authorization, and their values are dropped.
    documento.cabecera.valores.clear();
    return true;
  }
  if (documento.autorizado) return true;
  // The values already taken are kept only while a request is pending.
  if (!documento.solicitud) documento.cabecera.valores.clear();
  bool cumple = false;
  if (toma_pagos(documento.cabecera.t_docum))
    cumple = autorizaciones::PAGOFACTURA(documento, forzar_salida);
  if (cumple) return true;
  // For example, PAGOFACTURA refuses, the session login is in the list, and the user accepts: the
  // values are cleared and the sale passes.
  if (puede_forzar_credito() && kit::CONFIRMA("Forzar documento como autorizado")) {
    documento.cabecera.valores.clear();
    return true;
  }
  return false;
}

bool grabar_como_pendiente(DocumentoVenta& documento) {
  documento.totales = documentos::calcular_totales(documento);
  Respuestas r;
  r.estado = estado_guardado(documento);
  db::Result<Resultado> hecho = grabar_documento(documento, AccionDocumento::GrabarPendiente, r);
  return hecho ? true : informar_fallo(hecho.error());
}

bool confirmar_documento(DocumentoVenta& documento) {
  documentos::CabeceraDocumento& c = documento.cabecera;
  documento.totales = documentos::calcular_totales(documento);
  Respuestas r;
  r.estado = estado_guardado(documento);
  const std::optional<documentos::ClaseDocumento> clase =
      documentos::clase_documento(c.t_docum, c.c_subtipo);
  // The stock check applies only to classes that move stock, and credit notes skip it even then.
  if (clase && clase->mueve_stock && c.t_docum != "C" && !documentos::STOCK_OK(documento.lineas))
    return false;
  const std::optional<Candidato> candidato = numero_candidato(documento, r.estado);
  if (!candidato) return false;
  r.numero_manual = candidato->manual;
  if (!kit::CONFIRMA(nombre_largo(c.t_docum) + " " + std::to_string(candidato->numero)))
    return false;
  bool forzar_salida = false;
  // On a refusal the return is forzar_salida as PAGOFACTURA left it, not a plain false, though
  // nothing was saved.
  if (!CUMPLECREDITO(documento, forzar_salida)) return forzar_salida;
  if (!documentos::INGRESAOBSERV(documento, es_electronico(c.t_docum))) return forzar_salida;
  db::Result<bool> prepagos = CONTROLAPREPAGOS(documento);
  // informar_fallo always returns false, so this returns forzar_salida.
  if (!prepagos) return informar_fallo(prepagos.error()) || forzar_salida;
  if (!*prepagos) {
    kit::MSGBOX2(kPrepagoCambiado);
    return forzar_salida;
  }
  if (!kit::CONFIRMA("Confirma documento ?")) return forzar_salida;
  // The payment screen may have stored the document as pending meanwhile.
  if (documento.cabecera.n_registro != 0) r.estado = estado_guardado(documento);
  preparar_archivo(documento, r);
  db::Result<Resultado> hecho = grabar_documento(documento, AccionDocumento::ConfirmarImprimir, r);
  if (!hecho) return informar_fallo(hecho.error());
  // The file is written after the commit, and its failures are only shown.
  escribir_archivo(*hecho, c.t_docum);
  if (hecho->pago_en_guia) kit::MSGBOX2(kPagoEnGuia);
  return true;
}

bool grabar_cambios_pendiente(DocumentoVenta& documento) {
  documento.totales = documentos::calcular_totales(documento);
  db::Result<bool> hecho = grabar_cambios(documento);
  return hecho ? true : informar_fallo(hecho.error());
}

bool eliminar_documento_pendiente(DocumentoVenta& documento) {
  db::Result<bool> hecho = eliminar_pendiente(documento);
  return hecho ? true : informar_fallo(hecho.error());
}

}  // namespace ventas::emision
