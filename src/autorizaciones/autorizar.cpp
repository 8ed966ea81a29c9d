// Authorisers, the authorisation records and the requests between stations.
#include "autorizaciones/autorizar.h"

#include <algorithm>

#include "base/text.h"
#include "base/utf8.h"
#include "comun/celdas.h"
#include "comun/consulta.h"
#include "comun/mail.h"
#include "ctacte/ctacte.h"
#include "db/query.h"
#include "db/session.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "documentos/numeracion.h"

namespace ventas::autorizaciones {

namespace {

using db::Sql;

// Line break placed between the parts of the mail bodies built below.
constexpr char kFin[] = "\r\n";
// Stored in an authoriser's limit columns to mean no limit, and alcanza lets it cover any demand.
const Decimal kSinLimite(-1);

using comun::bandera;
using comun::fecha;
using comun::numero;
using comun::texto_recortado;

// Cuts by characters, not bytes, by decoding to UTF-32 first, so a multibyte letter is never
// split. With ancho 40, a 45-letter subject keeps its first 40 letters.
std::string izquierda(std::string_view texto, std::size_t ancho) {
  const std::u32string letras = decode_utf8(texto);
  return encode_utf8(std::u32string_view(letras).substr(0, ancho));
}

// Whether a limit covers a demand: a limit of -1 covers anything, and a limit of 100 covers 100
// but not 150.
bool alcanza(Decimal limite, Decimal pedido) {
  return limite == kSinLimite || limite >= pedido;
}

// filtro is appended right after the where clause, so it must start with " and ...". An empty Sql
// lists every active authoriser, and each row fills one Autorizador in the struct's field order.
db::Result<std::vector<Autorizador>> leer_autorizadores(const Sql& filtro) {
  db::Result<db::RowSet> filas =
      db::query(Sql("select usuario, nombre, max_credito_otorgable, nivel_condvta_otorgable, "
                    "acc_plazo_vencido, acc_autoriza_free_margen from usuarios "
                    "where l_activo and acc_autoriza_ventas=true") +
                filtro + Sql(" order by nombre"));
  if (!filas) return filas.error();
  std::vector<Autorizador> lista;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    lista.push_back(
        {texto_recortado(*filas, i, "usuario"), texto_recortado(*filas, i, "nombre"),
         numero(*filas, i, "max_credito_otorgable"), numero(*filas, i, "nivel_condvta_otorgable"),
         numero(*filas, i, "acc_plazo_vencido"), bandera(*filas, i, "acc_autoriza_free_margen")});
  }
  return lista;
}

// last_insert_id() belongs to the connection, so it must be asked on the same transaction, right
// after the insert whose key is wanted. With a null tx it goes through the plain query path.
db::Result<std::int64_t> ultimo_id(db::Transaction* tx) {
  const Sql sql("select last_insert_id() as id");
  db::Result<db::RowSet> filas = tx ? db::query(*tx, sql) : db::query(sql);
  if (!filas) return filas.error();
  return numero(*filas, 0, "id").to_int();
}

// Runs one statement of a transaction; false when it failed (kept by the transaction).
bool ejecutar(db::Transaction& tx, const Sql& sql) {
  return db::query(tx, sql).ok();
}

// Builds the insert of a document not yet stored, in state '1', with currency '1', rate 1, the
// other two taxes at zero, l_consaldo false and the current time. usuario goes to c_usuario, and
// the number must already be set by the caller.
Sql insertar_documento_pendiente(const DocumentoVenta& d, std::string_view usuario) {
  const documentos::CabeceraDocumento& c = d.cabecera;
  const documentos::TotalesDocumento& t = d.totales;
  return Sql(
      "insert into ctacte_doc_cli (rut, sucursal, f_emision, f_vencim, c_hora, c_vendedor, "
      "c_moneda, n_cotiza, t_docum, c_subtipo, n_importe, n_neto_afecto, n_neto_exento, "
      "n_neto_impuesto_1, n_neto_impuesto_2, n_iva, p_iva, c_bodega, c_bodega_destino, "
      "c_cond_venta, c_orden_compra, c_usuario, n_docum, c_estado, l_consaldo) values "
      "({}, {}, {}, {}, current_time, {}, '1', 1, {}, {}, {}, {}, {}, 0, 0, {}, {}, {}, {}, {}, "
      "{}, {}, {}, '1', false)",
      c.rut, c.sucursal, c.f_emision, c.f_vencim, c.c_vendedor, c.t_docum, c.c_subtipo, t.total,
      t.neto_afecto, t.neto_exento, t.iva, c.p_iva, c.c_bodega, c.c_bodega_destino, c.c_cond_venta,
      c.c_orden_compra, usuario, c.n_docum);
}

// Writes the document's lines under registro, the key of its header row. The first failed insert
// stops the loop and returns false, so the caller rolls back.
bool insertar_lineas(db::Transaction& tx, const DocumentoVenta& d, std::int64_t registro) {
  for (const documentos::LineaDocumento& l : d.lineas) {
    // Lines with a blank product code are not stored.
    if (trim(l.codi_prod).empty()) continue;
    if (!ejecutar(tx, Sql("insert into ctacte_itm_cli (n_interno, codi_prod, codi_form, cantidad, "
                          "precio, descuento, l_afecto, n_cuenta, n_registro_orden) values "
                          "({}, {}, {}, {}, {}, {}, {}, {}, {})",
                          registro, l.codi_prod, l.codi_form, l.cantidad, l.precio, l.descuento,
                          l.afecto, l.n_cuenta, l.n_registro_orden)))
      return false;
  }
  return true;
}

bool insertar_valores(db::Transaction& tx, const std::vector<ValorTomado>& valores,
                      std::int64_t registro) {
  for (const ValorTomado& v : valores) {
    // Values with a zero amount are not stored.
    if (v.importe.is_zero()) continue;
    // An empty date goes as a default db::Value instead of as empty text.
    const db::Value fecha = v.fecha.empty() ? db::Value() : db::Value(v.fecha);
    if (!ejecutar(tx,
                  Sql("insert into ctacte_pag_cli_temp (n_registro, t_valor, d_banco, "
                      "n_cheque, f_cheque, n_prepago, n_importe) values "
                      "({}, {}, {}, {}, {}, {}, {})",
                      registro, v.tipo_valor, v.banco, v.n_cheque, fecha, v.n_anticipo, v.importe)))
      return false;
  }
  return true;
}

// Builds the request row in state '1' (waiting), dated today with the time cut to hours and
// minutes. registro is 0 for an on-line request, which has no stored document, and the subject is
// cut to 40 letters.
Sql insertar_solicitud(std::int64_t registro, const DatosSolicitud& datos,
                       std::string_view detalle_margen) {
  const Exigencias& ex = datos.exigencias;
  return Sql(
      "insert into autorizaciones_ventas_solicitadas (n_registro, fecha, hora, usuario, detalle, "
      "detalle_margen, asunto, c_estado, fallas, nivel_condvta, falla_credito, atraso_vencim) "
      "values ({}, curdate(), left(curtime(),5), {}, {}, {}, {}, '1', {}, {}, {}, {})",
      registro, datos.usuario, datos.informe, detalle_margen, izquierda(datos.asunto, 40),
      ex.fallas, ex.nivel_condvta, ex.credito, ex.atraso);
}

// Turns the transaction's failure into the module's error, keeping its number.
db::Error fallo_transaccion(const db::TransactionFailure& fallo) {
  return db::Error{fallo.error_number, "Error en base de datos: " + fallo.error};
}

}  // namespace

// Gathers what an authoriser must clear: the failed codes, the sale condition's level, the credit
// needed and the days overdue.
Exigencias exigencias(const Evaluacion& e, const Antecedentes& a) {
  return {e.fallas, a.condicion.nivel, e.credito_necesario, a.dias_atraso};
}

// Walks the codes in order and keeps those this user cannot clear; codes other than 2, 3, 4 and 8
// are never cleared. For example, fallas "248" with a level limit of 3 against a level of 5, a
// credit limit of -1 and no free margin gives "28".
std::string fallas_sin_cubrir(const Autorizador& quien, const Exigencias& ex) {
  std::string quedan;
  for (char codigo : ex.fallas) {
    bool cubre = false;
    if (codigo == '2') cubre = alcanza(quien.nivel_condvta, Decimal(ex.nivel_condvta));
    if (codigo == '3') cubre = alcanza(quien.plazo_vencido, Decimal(ex.atraso));
    if (codigo == '4') cubre = alcanza(quien.max_credito, ex.credito);
    if (codigo == '8') cubre = quien.free_margen;
    if (!cubre) quedan += codigo;
  }
  return quedan;
}

// The asterisk marks who could approve the sale alone, and the two blanks keep the other names
// aligned with the marked ones.
std::string entrada_autorizador(const Autorizador& quien, const Exigencias& ex) {
  return (fallas_sin_cubrir(quien, ex).empty() ? "* " : "  ") + quien.nombre;
}

db::Result<std::vector<Autorizador>> autorizadores() {
  return leer_autorizadores(Sql());
}

// The login is trimmed before it is compared. An empty list is a normal answer, not an error, and
// of several rows the first by name is taken.
db::Result<std::optional<Autorizador>> autorizador(std::string_view usuario) {
  db::Result<std::vector<Autorizador>> lista =
      leer_autorizadores(Sql(" and usuario={}", trim(usuario)));
  if (!lista) return lista.error();
  if (lista->empty()) return std::optional<Autorizador>();
  return std::optional<Autorizador>(lista->front());
}

// Written outside any transaction, in state '0', with the document's key, type, number, client and
// branch. The new row's key is read back at once on the same path.
db::Result<std::int64_t> registrar_autorizacion(const DocumentoVenta& documento,
                                                std::string_view usuario,
                                                std::string_view detalle) {
  const documentos::CabeceraDocumento& c = documento.cabecera;
  db::Result<db::RowSet> hecho = db::query(
      Sql("insert into autorizaciones_ventas_ingresadas (n_registro, fecha, hora, usuario, "
          "t_docum, n_docum, rut, sucursal, detalle, c_estado) values "
          "({}, curdate(), left(curtime(),5), {}, {}, {}, {}, {}, {}, '0')",
          c.n_registro, usuario, c.t_docum, c.n_docum, c.rut, c.sucursal, detalle));
  if (!hecho) return hecho.error();
  return ultimo_id(nullptr);
}

// For example, document number 123 gives "AUTORIZACION " + DescripDocum's name + " Nº 123 " + the
// client, with "AUTORIZACION WEB - " in front instead when en_linea is set.
std::string asunto_autorizacion(const DocumentoVenta& documento, std::string_view cliente,
                                bool en_linea) {
  const documentos::CabeceraDocumento& c = documento.cabecera;
  return std::string(en_linea ? "AUTORIZACION WEB - " : "AUTORIZACION ") +
         ctacte::CTACTE::DescripDocum(c.t_docum) + " Nº " + std::to_string(c.n_docum) + " " +
         std::string(cliente);
}

// The approver's line comes first, then a CRLF, then the report unchanged.
std::string cuerpo_autorizacion(std::string_view autorizado_por, std::string_view informe) {
  return "Autorizado por: " + std::string(autorizado_por) + kFin + std::string(informe);
}

// Blank addresses are dropped, so an empty list means nobody is to be told.
db::Result<std::vector<std::string>> correos_aviso() {
  db::Result<db::RowSet> filas =
      db::query(Sql("select mail from usuarios where acc_mail_autoriza_ventas=true"));
  if (!filas) return filas.error();
  std::vector<std::string> correos;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    std::string correo = texto_recortado(*filas, i, "mail");
    if (!correo.empty()) correos.push_back(std::move(correo));
  }
  return correos;
}

bool avisar_autorizacion(std::string_view asunto, std::string_view cuerpo) {
  db::Result<std::vector<std::string>> correos = correos_aviso();
  // A failed read and an empty list both stop here without sending, and the caller sees the same
  // false as for a mail that did not go.
  if (!correos || correos->empty()) return false;
  const std::vector<comun::Destinatario> destinatarios(correos->begin(), correos->end());
  return comun::ENVIARMAIL("", "", "", "", destinatarios, asunto, cuerpo);
}

// Any of codes 1, 5, 6 or 7 refuses the request, since fallas_sin_cubrir never clears them.
std::optional<std::string> rechazo_en_linea(const Evaluacion& e) {
  if (e.fallas.find_first_of("1567") != std::string::npos) return std::string(kCumplirCondiciones);
  return std::nullopt;
}

// The checks run in order: first a stored document in state "4", then an existing request, then
// the codes nobody clears.
std::optional<std::string> rechazo_remota(const Evaluacion& e, bool hay_solicitud,
                                          std::string_view estado) {
  if (estado == "4") return std::string(kDocumentoReservado);
  if (hay_solicitud) return std::string(kYaExisteSolicitud);
  return rechazo_en_linea(e);
}

// Fails at once without a server. The transaction body writes, in order, the pending document and
// its lines when needed, then the values, then the request; any failed step rolls all of it back.
db::Result<std::int64_t> solicitar_remota(DocumentoVenta& documento,
                                          const std::vector<ValorTomado>& valores,
                                          const DatosSolicitud& datos) {
  db::Server* server = db::oServer().get();
  if (!server) return db::Error{0, db::kNoConnection};
  std::int64_t registro = 0, numero = 0, solicitud = 0;
  std::optional<db::Error> error;
  db::TransactionFailure fallo;
  const bool hecho = db::run_transaction(
      *server,
      [&](db::Transaction& tx) {
        // Starts from the document's own key and number each time the body runs, so a rerun does
        // not inherit the values of a rolled-back attempt.
        registro = documento.cabecera.n_registro;
        numero = documento.cabecera.n_docum;
        // Key 0 means the document is not stored yet. It gets a pending number and is inserted as
        // pending, and its new key then links the lines, values and request.
        if (registro == 0) {
          std::optional<std::int64_t> pendiente = documentos::numero_pendiente(tx);
          if (!pendiente) return db::Outcome::Rollback;
          numero = *pendiente;
          // The number goes on a copy, so the caller's document stays untouched unless the whole
          // transaction commits.
          DocumentoVenta guardado = documento;
          guardado.cabecera.n_docum = numero;
          if (!ejecutar(tx, insertar_documento_pendiente(guardado, datos.usuario)))
            return db::Outcome::Rollback;
          db::Result<std::int64_t> id = ultimo_id(&tx);
          if (!id) return db::Outcome::Rollback;
          registro = *id;
          if (!insertar_lineas(tx, documento, registro)) return db::Outcome::Rollback;
        }
        if (!insertar_valores(tx, valores, registro)) return db::Outcome::Rollback;
        if (!ejecutar(tx, insertar_solicitud(registro, datos, ""))) return db::Outcome::Rollback;
        db::Result<std::int64_t> id = ultimo_id(&tx);
        if (!id) return db::Outcome::Rollback;
        solicitud = *id;
        return db::Outcome::Commit;
      },
      &fallo);
  if (!hecho) return error ? *error : fallo_transaccion(fallo);
  // Only after commit does the document take its key, number and request flag; a failed
  // transaction leaves it as it was.
  documento.cabecera.n_registro = registro;
  documento.cabecera.n_docum = numero;
  documento.solicitud = true;
  return solicitud;
}

// Reads back the values that solicitar_remota saved for a pending document, in n_linea order,
// filling ValorTomado in its field order.
db::Result<std::vector<ValorTomado>> valores_pendientes(std::int64_t n_registro) {
  db::Result<db::RowSet> filas =
      db::query(Sql("select t_valor, d_banco, n_cheque, f_cheque, n_prepago, n_importe from "
                    "ctacte_pag_cli_temp where n_registro={} order by n_linea",
                    n_registro));
  if (!filas) return filas.error();
  std::vector<ValorTomado> valores;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    valores.push_back({numero(*filas, i, "n_importe"), texto_recortado(*filas, i, "t_valor"),
                       texto_recortado(*filas, i, "d_banco"),
                       texto_recortado(*filas, i, "n_cheque"), fecha(*filas, i, "f_cheque"),
                       numero(*filas, i, "n_prepago").to_int()});
  }
  return valores;
}

// Writes a request with key 0, since no document is stored, plus the margin detail, and returns
// the request's number.
db::Result<std::int64_t> solicitar_en_linea(const DatosSolicitud& datos,
                                            std::string_view detalle_margen) {
  db::Result<db::RowSet> hecho = db::query(insertar_solicitud(0, datos, detalle_margen));
  if (!hecho) return hecho.error();
  return ultimo_id(nullptr);
}

db::Result<EstadoSolicitud> estado_solicitud(std::int64_t n_solicitud) {
  db::Result<db::RowSet> filas =
      db::query(Sql("select c_estado, usuario_aprueba from autorizaciones_ventas_solicitadas "
                    "where n_solicitud={}",
                    n_solicitud));
  if (!filas) return filas.error();
  // A request that is no longer there gives a default state with existe false, not an error.
  if (filas->rows.empty()) return EstadoSolicitud{};
  return EstadoSolicitud{true, texto_recortado(*filas, 0, "c_estado"),
                         texto_recortado(*filas, 0, "usuario_aprueba")};
}

// True only when a row was deleted; false when the request was already gone.
db::Result<bool> borrar_solicitud(std::int64_t n_solicitud) {
  db::Result<db::RowSet> hecho = db::query(
      Sql("delete from autorizaciones_ventas_solicitadas where n_solicitud={}", n_solicitud));
  if (!hecho) return hecho.error();
  return hecho->affected_rows > 0;
}

// Only an approved request ('2') goes back to waiting, with its approver and decision date
// cleared. Returns false when the request was waiting, rejected or gone.
db::Result<bool> reabrir_solicitud(std::int64_t n_solicitud) {
  db::Result<db::RowSet> hecho =
      db::query(Sql("update autorizaciones_ventas_solicitadas set c_estado='1', "
                    "usuario_aprueba='', f_decision=null where n_solicitud={} and c_estado='2'",
                    n_solicitud));
  if (!hecho) return hecho.error();
  return hecho->affected_rows > 0;
}

// Looks the approver up again when the state is read, so an approver who has since been
// deactivated, or whose limits no longer cover the failures, makes the approval not count.
db::Result<std::optional<std::string>> aprobacion_invalida(const EstadoSolicitud& estado,
                                                           const Exigencias& ex) {
  db::Result<std::optional<Autorizador>> quien = autorizador(estado.usuario_aprueba);
  if (!quien) return quien.error();
  // A login that is not an active authoriser counts the same as one who leaves failures uncleared.
  if (!*quien || !fallas_sin_cubrir(**quien, ex).empty()) {
    return std::optional<std::string>("Aprobación de " + estado.usuario_aprueba +
                                      " no válida: no puede autorizar esta venta");
  }
  return std::optional<std::string>();
}

// Lists waiting requests by request number. The left join keeps on-line requests, whose key is 0,
// with empty document fields, and s.n_registro<>0 stops them from matching a document row keyed 0.
db::Result<std::vector<SolicitudPendiente>> solicitudes_pendientes() {
  db::Result<db::RowSet> filas = db::query(
      Sql("select s.n_solicitud, s.n_registro, s.fecha, s.hora, s.usuario, s.asunto, s.detalle, "
          "s.fallas, s.nivel_condvta, s.falla_credito, s.atraso_vencim, d.t_docum, d.n_docum, "
          "d.n_importe from autorizaciones_ventas_solicitadas s left join ctacte_doc_cli d on "
          "s.n_registro<>0 and d.n_registro=s.n_registro where s.c_estado='1' "
          "order by s.n_solicitud"));
  if (!filas) return filas.error();
  std::vector<SolicitudPendiente> lista;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    SolicitudPendiente s;
    s.n_solicitud = numero(*filas, i, "n_solicitud").to_int();
    s.n_registro = numero(*filas, i, "n_registro").to_int();
    s.fecha = fecha(*filas, i, "fecha");
    s.hora = texto_recortado(*filas, i, "hora");
    s.usuario = texto_recortado(*filas, i, "usuario");
    s.asunto = texto_recortado(*filas, i, "asunto");
    s.detalle = texto_recortado(*filas, i, "detalle");
    s.exigencias = {texto_recortado(*filas, i, "fallas"),
                    static_cast<int>(numero(*filas, i, "nivel_condvta").to_int()),
                    numero(*filas, i, "falla_credito"),
                    numero(*filas, i, "atraso_vencim").to_int()};
    s.t_docum = texto_recortado(*filas, i, "t_docum");
    s.n_docum = numero(*filas, i, "n_docum").to_int();
    s.importe = numero(*filas, i, "n_importe");
    lista.push_back(std::move(s));
  }
  return lista;
}

namespace {

// The requester hears of the decision when he has a mail address.
void avisar_solicitante(const SolicitudPendiente& s, bool aprobada, const Autorizador& quien) {
  db::Result<db::RowSet> filas =
      db::query(Sql("select mail from usuarios where usuario={}", s.usuario));
  // A failed read, a missing user or a blank address just skips the mail, and the decision already
  // stands.
  if (!filas || filas->rows.empty()) return;
  const std::string correo = texto_recortado(*filas, 0, "mail");
  if (correo.empty()) return;
  const std::string asunto = "Solicitud Nº " + std::to_string(s.n_solicitud) +
                             (aprobada ? " aprobada por " : " reprobada por ") + quien.usuario;
  const std::string cuerpo = asunto + kFin + s.asunto + kFin + s.detalle;
  comun::ENVIARMAIL("", "", "", "", std::vector<comun::Destinatario>{correo}, asunto, cuerpo);
}

}  // namespace

// Only an approval is checked against the approver's limits; any caller may reject.
db::Result<bool> decidir_solicitud(const SolicitudPendiente& s, bool aprobar,
                                   const Autorizador& quien) {
  if (aprobar) {
    const std::string quedan = fallas_sin_cubrir(quien, s.exigencias);
    if (!quedan.empty()) {
      std::string texto = "No puede autorizar:";
      for (char codigo : quedan) {
        const std::string motivo = texto_falla_autorizacion(codigo);
        // Each code left adds its authorisation text, or else linea_falla's text without its first
        // two characters.
        texto += " " + (motivo.empty() ? linea_falla(codigo).substr(2) : motivo) + ".";
      }
      return db::Error{0, texto};
    }
  }
  db::Server* server = db::oServer().get();
  if (!server) return db::Error{0, db::kNoConnection};
  std::optional<db::Error> error;
  db::TransactionFailure fallo;
  const bool hecho = db::run_transaction(
      *server,
      [&](db::Transaction& tx) {
        // Cleared at each run of the body, so a rerun does not report a stale error.
        error.reset();
        // The c_estado='1' guard makes the change happen once: when two approvers decide at the
        // same time, the second updates no row and gets the not-pending error.
        db::Result<db::RowSet> cambio = db::query(
            tx, Sql("update autorizaciones_ventas_solicitadas set c_estado={}, "
                    "usuario_aprueba={}, f_decision=now() where n_solicitud={} and c_estado='1'",
                    aprobar ? "2" : "3", quien.usuario, s.n_solicitud));
        if (!cambio) return db::Outcome::Rollback;
        if (cambio->affected_rows == 0) {
          error = db::Error{0, "Solicitud ya no está pendiente"};
          return db::Outcome::Rollback;
        }
        // The pending document of a remote request now carries its authorisation.
        if (aprobar && s.n_registro != 0 &&
            !ejecutar(tx, Sql("insert into autorizaciones_ventas_ingresadas (n_registro, fecha, "
                              "hora, usuario, t_docum, n_docum, rut, sucursal, detalle, c_estado) "
                              "select n_registro, curdate(), left(curtime(),5), {}, t_docum, "
                              "n_docum, rut, sucursal, {}, '0' from ctacte_doc_cli where "
                              "n_registro={}",
                              quien.usuario, s.detalle, s.n_registro)))
          return db::Outcome::Rollback;
        return db::Outcome::Commit;
      },
      &fallo);
  // A rollback yields either the not-pending error or the transaction's failure.
  if (!hecho) return error ? *error : fallo_transaccion(fallo);
  // The requester is told only after commit, so a rolled-back decision is never announced.
  avisar_solicitante(s, aprobar, quien);
  return true;
}

}  // namespace ventas::autorizaciones
