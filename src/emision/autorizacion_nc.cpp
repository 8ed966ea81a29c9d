/*
 * Database writes and texts behind the request and authorisation entries. Writes of several
 * statements run through en_transaccion. It turns the body's answer into a commit, a rollback
 * reported as false, or a rollback reported as the server's error. Single statements run on their
 * own. Inserts carry a not-exists subquery, so a second request or authorisation for the same
 * n_registro inserts nothing and reports false.
 */
#include "emision/autorizacion_nc.h"

#include <optional>

#include "db/query.h"
#include "db/session.h"
#include "db/transaction.h"

namespace ventas::emision {

using db::Sql;

namespace {

db::Error fallo_transaccion(const db::TransactionFailure& fallo) {
  return db::Error{fallo.error_number, "Error en base de datos: " + fallo.error};
}

// Runs the statements of one entry in one transaction. `cuerpo` answers
// whether the work is kept; a refusal that is not a database failure (a row
// another station changed) comes back as false.
db::Result<bool> en_transaccion(
    const std::function<std::optional<bool>(db::Transaction&)>& cuerpo) {
  db::Server* server = db::oServer().get();
  if (!server) return db::Error{0, db::kNoConnection};
  // Assigned again on every run of the body, so the result reflects the last run.
  bool rechazado = false;
  db::TransactionFailure fallo;
  const bool hecho = db::run_transaction(
      *server,
      [&](db::Transaction& tx) {
        std::optional<bool> seguir = cuerpo(tx);
        // The body answers nothing when a statement failed, false for a refusal, or true to
        // commit. Only an explicit false counts as a refusal.
        rechazado = seguir.has_value() && !*seguir;
        return seguir.value_or(false) ? db::Outcome::Commit : db::Outcome::Rollback;
      },
      &fallo);
  if (hecho) return true;
  // A refusal rolled back with no database error to report. Any other rollback returns the
  // failure's number and server text.
  if (rechazado) return false;
  return fallo_transaccion(fallo);
}

// Nothing when the statement failed (the transaction keeps its error), else
// the rows it changed.
std::optional<std::uint64_t> ejecutar(db::Transaction& tx, const Sql& sql) {
  db::Result<db::RowSet> filas = db::query(tx, sql);
  if (!filas) return std::nullopt;
  return filas->affected_rows;
}

std::string si_no(bool valor) {
  return valor ? "SI" : "NO";
}

std::string numeros(const std::vector<std::int64_t>& guias, std::string_view separador) {
  std::string texto;
  for (std::size_t i = 0; i < guias.size(); ++i)
    texto += (i ? std::string(separador) : "") + std::to_string(guias[i]);
  return texto;
}

// "Guías a liberar:" and each number after a blank.
std::string guias_a_liberar(const std::vector<std::int64_t>& guias) {
  std::string texto = "Guías a liberar:";
  // {12, 15} gives "Guías a liberar: 12 15".
  for (std::int64_t guia : guias) texto += " " + std::to_string(guia);
  return texto;
}

}  // namespace

db::Result<bool> quitar_solicitud(std::int64_t n_registro) {
  return en_transaccion([&](db::Transaction& tx) -> std::optional<bool> {
    // The request row and the payment values kept with it go together. If either delete fails, the
    // body answers nothing and both roll back.
    if (!ejecutar(tx, Sql("delete from autorizaciones_ventas_solicitadas where n_registro={}",
                          n_registro)) ||
        !ejecutar(tx, Sql("delete from ctacte_pag_cli_temp where n_registro={}", n_registro)))
      return std::nullopt;
    return true;
  });
}

db::Result<bool> quitar_autorizacion(std::int64_t n_registro) {
  db::Result<db::RowSet> hecho = db::query(
      Sql("delete from autorizaciones_ventas_ingresadas where n_registro={} and c_estado='0'",
          n_registro));
  if (!hecho) return hecho.error();
  return true;
}

db::Result<bool> pedir_autorizacion(std::int64_t n_registro, std::string_view usuario) {
  db::Result<db::RowSet> hecho = db::query(
      Sql("insert into autorizaciones_ventas_solicitadas (n_registro, fecha, hora, usuario) "
          "select {}, curdate(), left(curtime(),5), {} from dual where not exists(select 1 from "
          "autorizaciones_ventas_solicitadas where n_registro={})",
          n_registro, usuario, n_registro));
  if (!hecho) return hecho.error();
  return hecho->affected_rows > 0;
}

db::Result<bool> autoriza_creditos(std::string_view usuario) {
  db::Result<db::RowSet> filas = db::query(
      Sql("select usuario from usuarios where usuario={} and acc_autoriza_creditos", usuario));
  if (!filas) return filas.error();
  return !filas->rows.empty();
}

db::Result<std::vector<std::int64_t>> guias_de_factura(std::string_view rut,
                                                       std::string_view sucursal,
                                                       std::int64_t factura) {
  // The link rows of type T invoices that point at G guides, for the given invoice number, client
  // and branch, in n_registro order.
  db::Result<db::RowSet> filas =
      db::query(Sql("select n_registro, t_docum_rel, n_docum_rel from ctacte_apl_cli where "
                    "t_docum='T' and n_docum={} and t_docum_rel='G' and rut={} and sucursal={} "
                    "order by n_registro",
                    factura, rut, sucursal));
  if (!filas) return filas.error();
  std::vector<std::int64_t> guias;
  guias.reserve(filas->rows.size());
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    db::Result<db::Value> guia = filas->value(i, "n_docum_rel");
    if (!guia) return guia.error();
    // Each guide number is read as a decimal and truncated to an integer.
    guias.push_back(guia->as_decimal().to_int());
  }
  return guias;
}

std::string resumen_autorizacion(const AutorizacionNota& a) {
  // ";" separates the lines and ";;" leaves a blank one. For example, stock moved and no release
  // give "Detalle de anulación de nota de crédito;;;Genera movimiento de stock: SI;;Liberar guías
  // asociadas: NO;".
  std::string texto = "Detalle de anulación de nota de crédito;;;Genera movimiento de stock: " +
                      si_no(a.mueve_stock) +
                      ";;Liberar guías asociadas: " + si_no(a.liberar_guias) + ";";
  if (a.liberar_guias)
    texto += ";Factura asociada: " + std::to_string(a.factura) + ";;" + guias_a_liberar(a.guias);
  return texto;
}

Correo correo_autorizacion(std::string_view usuario, std::string_view cliente,
                           const AutorizacionNota& a) {
  std::string cuerpo = linea_correo("Autorizado por: " + std::string(usuario)) + linea_correo("") +
                       linea_correo("Cliente: " + std::string(cliente)) +
                       linea_correo("Genera movimientos de stock: " + si_no(a.mueve_stock)) +
                       linea_correo("Liberar guías asociadas: " + si_no(a.liberar_guias));
  if (a.liberar_guias) {
    std::string guias = "Guías a liberar: ";
    // Each number is followed by a blank, so the line ends with one.
    for (std::int64_t guia : a.guias) guias += std::to_string(guia) + " ";
    cuerpo += linea_correo("Factura asociada: " + std::to_string(a.factura)) + linea_correo(guias);
  }
  return {"AUTORIZACION NOTA DE CREDITO", cuerpo};
}

db::Result<bool> registrar_autorizacion_nota(const documentos::CabeceraDocumento& nota,
                                             std::string_view usuario, const AutorizacionNota& a) {
  return en_transaccion([&](db::Transaction& tx) -> std::optional<bool> {
    // The decision is written to the note's row first. The guide list is stored comma-joined.
    if (!ejecutar(tx, Sql("update ctacte_doc_cli set l_afecta_stock={}, n_guias_asociadas={} "
                          "where n_registro={}",
                          a.mueve_stock, numeros(a.guias, ","), nota.n_registro)))
      return std::nullopt;
    // The same not-exists guard as the request: a note authorised meanwhile inserts no row.
    std::optional<std::uint64_t> insertadas = ejecutar(
        tx, Sql("insert into autorizaciones_ventas_ingresadas (n_registro, fecha, hora, usuario, "
                "t_docum, n_docum, rut, sucursal, detalle, c_estado) select {}, curdate(), "
                "left(curtime(),5), {}, {}, {}, {}, {}, '', '0' from dual where not exists("
                "select 1 from autorizaciones_ventas_ingresadas where n_registro={})",
                nota.n_registro, usuario, nota.t_docum, nota.n_docum, nota.rut, nota.sucursal,
                nota.n_registro));
    if (!insertadas) return std::nullopt;
    // Zero rows inserted answers false, which rolls back the update above too, so the row never
    // holds a decision without its authorisation.
    return *insertadas > 0;
  });
}

}  // namespace ventas::emision
