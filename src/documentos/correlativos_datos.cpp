// The rows behind the number dialogs of correlativos.cpp: a document's number
// and the three electronic counters of paramet.
#include <string>
#include <tuple>
#include <utility>

#include "comun/consulta.h"
#include "db/query.h"
#include "db/session.h"
#include "db/transaction.h"
#include "documentos/correlativos.h"

namespace ventas::documentos {

namespace {

db::Sql consulta_correlativos() {
  return db::Sql("select n_factura_e, n_credito_e, n_guia_e from paramet");
}

// The document as stored, its row locked until the change ends.
struct Guardado {
  std::int64_t n_docum = 0;
  std::string rut;
  std::string sucursal;
  std::string c_subtipo;
};
db::Result<std::optional<Guardado>> leer_guardado(db::Transaction& tx, std::int64_t n_registro) {
  db::Result<db::RowSet> fila = db::query(
      tx,
      db::Sql("select n_docum, rut, sucursal, c_subtipo from ctacte_doc_cli where n_registro={} "
              "for update",
              n_registro));
  if (!fila) return fila.error();
  if (fila->rows.empty()) return std::optional<Guardado>();
  Guardado g;
  for (auto [columna, texto] : {std::pair{"rut", &g.rut}, std::pair{"sucursal", &g.sucursal},
                                std::pair{"c_subtipo", &g.c_subtipo}}) {
    db::Result<db::Value> valor = fila->value(0, columna);
    if (!valor) return valor.error();
    *texto = valor->as_text();
  }
  db::Result<db::Value> n_docum = fila->value(0, "n_docum");
  if (!n_docum) return n_docum.error();
  g.n_docum = n_docum->as_decimal().to_int();
  return std::optional<Guardado>(g);
}

// The applications made by a row of the client and those made to it are keyed
// by the row's type and number.
bool mover_aplicaciones(db::Transaction& tx, std::string_view t_docum, const Guardado& antes,
                        std::int64_t numero) {
  return db::query(tx, db::Sql("update ctacte_apl_cli set n_docum_rel={} where rut={} and "
                               "sucursal={} and t_docum_rel={} and n_docum_rel={}",
                               numero, antes.rut, antes.sucursal, t_docum, antes.n_docum)) &&
         db::query(tx, db::Sql("update ctacte_apl_cli set n_docum={} where rut={} and "
                               "sucursal={} and t_docum={} and n_docum={}",
                               numero, antes.rut, antes.sucursal, t_docum, antes.n_docum));
}

// The letter of the link row that carries the document's own number: "T" of an
// invoice of guides (it ties the invoice to its guides), "U" of a guide against
// a deferred-dispatch invoice; empty for any other document.
std::string_view letra_de_enlace(std::string_view t_docum, std::string_view c_subtipo) {
  if (t_docum == "G") return c_subtipo == "3" ? "U" : "";
  const bool factura = t_docum == "F" || t_docum == "E" || t_docum == "H" || t_docum == "J";
  return factura && c_subtipo == "2" ? "T" : "";
}

// What is keyed by the document's number follows it: its applications, so
// neither its balance nor the balances of the documents it settles change;
// and its link row with the link's applications, so annulling it still
// releases its guides.
bool mover_dependientes(db::Transaction& tx, std::string_view t_docum, const Guardado& antes,
                        std::int64_t numero) {
  if (!mover_aplicaciones(tx, t_docum, antes, numero)) return false;
  const std::string_view enlace = letra_de_enlace(t_docum, antes.c_subtipo);
  if (enlace.empty()) return true;
  return db::query(tx, db::Sql("update ctacte_doc_cli set n_docum={} where rut={} and "
                               "sucursal={} and t_docum={} and n_docum={}",
                               numero, antes.rut, antes.sucursal, enlace, antes.n_docum)) &&
         mover_aplicaciones(tx, enlace, antes, numero);
}

}  // namespace

// The checks and the writes run in one transaction: the locking reads keep
// another station from deleting the document or giving the same number to
// another document in between.
db::Result<CambioNumero> cambiar_numero(const DocumentoListado& documento, std::int64_t numero) {
  const std::shared_ptr<db::Server>& server = db::oServer();
  if (!server) return db::Error{db::kServerGone, db::kNoConnection};
  CambioNumero cambio = CambioNumero::Grabado;
  db::TransactionFailure failure;
  const bool hecho = db::run_transaction(
      *server,
      [&](db::Transaction& tx) {
        cambio = CambioNumero::Grabado;
        db::Result<std::optional<Guardado>> guardado = leer_guardado(tx, documento.n_registro);
        if (!guardado) return db::Outcome::Rollback;
        if (!*guardado) {
          cambio = CambioNumero::Inexistente;
          return db::Outcome::Rollback;
        }
        db::Result<db::RowSet> usado = db::query(
            tx, db::Sql("select n_registro from ctacte_doc_cli where t_docum={} and n_docum={} "
                        "and n_registro<>{} for update",
                        documento.t_docum, numero, documento.n_registro));
        if (!usado) return db::Outcome::Rollback;
        if (!usado->rows.empty()) {
          cambio = CambioNumero::Usado;
          return db::Outcome::Rollback;
        }
        const bool grabado =
            db::query(tx, db::Sql("update ctacte_doc_cli set n_docum={} where n_registro={}",
                                  numero, documento.n_registro)) &&
            mover_dependientes(tx, documento.t_docum, **guardado, numero);
        return grabado ? db::Outcome::Commit : db::Outcome::Rollback;
      },
      &failure);
  if (hecho || cambio != CambioNumero::Grabado) return cambio;
  return db::Error{failure.error_number, failure.error};
}

db::Result<std::optional<Correlativos>> leer_correlativos() {
  db::Result<db::RowSet> filas = db::query(consulta_correlativos());
  if (!filas) return filas.error();
  if (filas->rows.empty()) return std::optional<Correlativos>();
  Correlativos c;
  for (auto [columna, valor] :
       {std::pair{"n_factura_e", &c.facturas}, std::pair{"n_credito_e", &c.creditos},
        std::pair{"n_guia_e", &c.guias}}) {
    db::Result<db::Value> leido = filas->value(0, columna);
    if (!leido) return leido.error();
    *valor = leido->as_decimal();
  }
  return std::optional<Correlativos>(c);
}

std::optional<Correlativos> correlativos_o_aviso() {
  db::Result<std::optional<Correlativos>> leidos = leer_correlativos();
  if (leidos) return *leidos;
  comun::informar_fallo(leidos.error(), consulta_correlativos());
  return std::nullopt;
}

// Only the counters the user changed are written, each on condition it still
// holds what the dialog read: the others keep the numbers other stations took
// meanwhile, and a changed one that moved meanwhile is not set back blindly.
db::Result<bool> grabar_correlativos(const Correlativos& leidos, const Correlativos& nuevos) {
  db::Sql valores;
  db::Sql condiciones;
  for (auto [columna, antes, despues] :
       {std::tuple{"n_factura_e", leidos.facturas, nuevos.facturas},
        std::tuple{"n_credito_e", leidos.creditos, nuevos.creditos},
        std::tuple{"n_guia_e", leidos.guias, nuevos.guias}}) {
    if (antes == despues) continue;
    if (valores.text().empty()) {
      condiciones += db::Sql(" where ");
    } else {
      valores += db::Sql(", ");
      condiciones += db::Sql(" and ");
    }
    valores += db::Sql("{}={}", db::Name(columna), despues);
    condiciones += db::Sql("{}={}", db::Name(columna), antes);
  }
  if (valores.text().empty()) return true;
  db::Result<db::RowSet> hecho = db::query(db::Sql("update paramet set ") + valores + condiciones);
  if (!hecho) return hecho.error();
  return hecho->affected_rows > 0;
}

}  // namespace ventas::documentos
