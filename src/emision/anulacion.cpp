#include "emision/anulacion.h"

#include "base/text.h"
#include "ctacte/ctacte.h"
#include "db/query.h"
#include "db/session.h"
#include "db/transaction.h"
#include "documentos/tipos.h"

namespace ventas::emision {

using db::Sql;
using documentos::CabeceraDocumento;
using documentos::DocumentoVenta;

namespace {

// The stock codes the document's movements may carry. A guide's code follows
// its subtype, which changes when the guide is invoiced and released again, so
// both guide codes are its own.
Sql codigos_stock(const CabeceraDocumento& c) {
  if (c.t_docum == "G") return Sql("('0','9')");
  return Sql("({})", documentos::TRADUCETIPO(c.t_docum, c.c_subtipo));
}

// The movements a document's confirmation wrote under its id.
Sql movimientos_por_id(const CabeceraDocumento& c) {
  return Sql(" from mov_stock m where m.n_interno={} and m.l_anular=false", c.n_registro);
}

// Movements written before the journal carried the document's id. A stock
// code is shared by several types (invoices and exempt invoices both move as
// "1"), so the client, the date and the document's own products narrow it to
// this document as far as they can.
Sql movimientos_sin_id(const CabeceraDocumento& c) {
  return Sql(" from mov_stock m where m.tipo_doc in ") + codigos_stock(c) +
         Sql(" and m.nume_doc={} and m.n_interno is null and m.rut_doc={} and m.sucursal={} and "
             "m.fecha_doc={} and m.l_anular=false and exists(select 1 from ctacte_itm_cli i "
             "where i.n_interno={} and i.codi_prod=m.codi_prod and i.codi_form=m.codi_form)",
             c.n_docum, c.rut, c.sucursal, c.f_emision, c.n_registro);
}

db::Result<int> contar_movimientos(db::Transaction& tx, const Sql& movimientos) {
  db::Result<db::Value> n =
      db::first_value(db::query(tx, Sql("select count(*) as n") + movimientos), "n");
  if (!n) return n.error();
  return static_cast<int>(n->as_decimal().to_int());
}

// The document's own movements and how many there are: those under its id, or
// when it has none, those of an earlier confirmation found by the document's
// data.
struct MovimientosPropios {
  Sql desde;
  int cuantos = 0;
};
db::Result<MovimientosPropios> movimientos_propios(db::Transaction& tx,
                                                   const CabeceraDocumento& c) {
  for (const Sql& desde : {movimientos_por_id(c), movimientos_sin_id(c)}) {
    db::Result<int> n = contar_movimientos(tx, desde);
    if (!n) return n.error();
    if (*n > 0) return MovimientosPropios{desde, *n};
  }
  return MovimientosPropios{movimientos_por_id(c), 0};
}

// The warehouses' stock moved back by the sum of the document's movements per
// warehouse and product (a row is created when there is none), then the
// journal's opposite rows under the document's id. Two statements whatever the
// number of lines.
bool revertir_movimientos(db::Transaction& tx, const CabeceraDocumento& c, const Sql& desde,
                          std::string_view usuario) {
  const Sql stock =
      Sql("insert into stock_bodegas (numero_bod, tipo_prd, codi_prod, codi_form, stock) "
          "select m.numero_bod, m.tipo_prd, m.codi_prod, m.codi_form, -sum(m.cantidad)") +
      desde +
      Sql(" group by m.numero_bod, m.tipo_prd, m.codi_prod, m.codi_form "
          "on duplicate key update stock=stock+values(stock)");
  const Sql diario =
      Sql("insert into mov_stock (tipo_doc, nume_doc, fecha_doc, rut_doc, sucursal, tipo_prd, "
          "codi_prod, codi_form, cantidad, numero_bod, bodega_rel, l_anular, usuario, n_interno) "
          "select m.tipo_doc, m.nume_doc, m.fecha_doc, m.rut_doc, m.sucursal, m.tipo_prd, "
          "m.codi_prod, m.codi_form, -m.cantidad, m.numero_bod, m.bodega_rel, true, {}, {}",
          usuario, c.n_registro) +
      desde + Sql(" order by m.id");
  return db::query(tx, stock).ok() && db::query(tx, diario).ok();
}

std::string si_no(bool valor) {
  return valor ? "si" : "no";
}

}  // namespace

db::Result<std::optional<int>> anular_confirmado(const DocumentoVenta& documento,
                                                 std::string_view usuario) {
  db::Server* server = db::oServer().get();
  if (!server) return db::Error{0, db::kNoConnection};
  const CabeceraDocumento& c = documento.cabecera;
  ctacte::CTACTE_CLI libro;
  bool rechazada = false;
  int movimientos = 0;
  db::TransactionFailure fallo;
  const bool hecho = db::run_transaction(
      *server,
      [&](db::Transaction& tx) {
        rechazada = false;
        ctacte::CTACTE::EnTransaccion dentro(libro, tx);
        if (!libro.AnularDocum(c.rut, c.sucursal, c.t_docum, c.n_docum)) {
          // A deadlock is tried again; any other failure the ledger has shown.
          rechazada =
              tx.error_number() != db::kDeadlock && tx.error_number() != db::kLockWaitTimeout;
          return db::Outcome::Rollback;
        }
        db::Result<MovimientosPropios> propios = movimientos_propios(tx, c);
        if (!propios) return db::Outcome::Rollback;
        movimientos = propios->cuantos;
        if (movimientos > 0 && !revertir_movimientos(tx, c, propios->desde, usuario))
          return db::Outcome::Rollback;
        return db::Outcome::Commit;
      },
      &fallo);
  if (hecho) return std::optional<int>(movimientos);
  if (rechazada) return std::optional<int>();
  return db::Error{fallo.error_number, "Error en base de datos: " + fallo.error};
}

db::Result<std::string> estado_guardado(std::int64_t n_registro) {
  db::Result<db::RowSet> filas =
      db::query(Sql("select c_estado from ctacte_doc_cli where n_registro={}", n_registro));
  if (!filas) return filas.error();
  if (filas->rows.empty()) return std::string();
  db::Result<db::Value> estado = filas->value(0, "c_estado");
  if (!estado) return estado.error();
  return std::string(trim(estado->as_text()));
}

std::string nombre_tipo(std::string_view letra) {
  return std::string(trim(documentos::DescripDocum(letra)));
}

Correo correo_anulacion_reservado(std::string_view letra, std::int64_t numero) {
  return {"Anulación de documento reservado",
          linea_correo("Se ha anulado documento que se encontraba previamente reservado") +
              linea_correo("") + linea_correo("Documento: " + nombre_tipo(letra)) +
              linea_correo("Número: " + std::to_string(numero))};
}

Correo correo_anulacion(std::string_view letra, std::int64_t numero, bool mueve_stock) {
  return {"Anulación de documento de venta",
          linea_correo("Se ha anulado documento de venta") + linea_correo("") +
              linea_correo("Documento: " + nombre_tipo(letra)) +
              linea_correo("Número: " + std::to_string(numero)) +
              linea_correo("Esta anulación " + si_no(mueve_stock) + " mueve stock")};
}

std::string aviso_stock_nota_credito(bool mueve_stock) {
  return "Atención: Esta nota de crédito " + si_no(mueve_stock) + " mueve stock";
}

}  // namespace ventas::emision
