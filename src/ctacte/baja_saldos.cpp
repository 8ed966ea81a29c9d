// The write-off of balances: one transaction per document (the screen is
// baja_saldos_pantalla.cpp).
#include "ctacte/baja_saldos.h"

#include <string>
#include <vector>

#include "base/notify.h"
#include "comun/sesion_actual.h"
#include "ctacte/internal/internos.h"
#include "ctacte/internal/transaccion.h"
#include "db/query.h"
#include "db/record.h"
#include "documentos/numeracion.h"

namespace ventas::ctacte {

using db::Sql;

namespace {

// The number is read as a Decimal, with the column width of 11, and turned into an integer only
// when the document is written off.
struct Abierto {
  std::string rut;
  std::string sucursal;
  std::string tipo;
  Decimal numero;
};

const db::Table<Abierto> kAbierto{"ctacte_doc_cli",
                                  {
                                      db::column("rut", &Abierto::rut, 10),
                                      db::column("sucursal", &Abierto::sucursal, 2),
                                      db::column("t_docum", &Abierto::tipo, 1),
                                      db::column("n_docum", &Abierto::numero, 11),
                                  }};

// Only confirmed rows have a balance; the flag narrows them to the open ones.
db::Result<std::vector<Abierto>> documentos_con_saldo(const CTACTE& libro) {
  // State '2' limits the read to confirmed rows. Ordering by n_registro processes the documents in
  // the order they were written.
  db::Result<db::RowSet> filas =
      db::query(Sql("select rut, sucursal, t_docum, n_docum from {} where c_estado='2' and "
                    "l_consaldo order by n_registro",
                    db::QualifiedName(libro.cTablaCtaCte)));
  if (!filas) return filas.error();
  return kAbierto.read(*filas);
}

// The document's row, held until the transaction ends, so that a payment
// applied to it meanwhile is waited for and counted in its balance.
bool bloquear(db::Transaction& tx, const CTACTE& libro, const Abierto& d) {
  // Only whether the statement succeeded matters; the rows read are not used.
  return db::query(tx,
                   Sql("select n_registro from {} where rut={} and sucursal={} and "
                       "t_docum={} and n_docum={} for update",
                       db::QualifiedName(libro.cTablaCtaCte), d.rut, d.sucursal, d.tipo, d.numero))
      .ok();
}

// The internal record is dated today for both emission and due date. It carries currency '1', rate
// 1, state '2' and the open flag, with the document's balance as its amount.
Sql registro_interno(const CTACTE& libro, const Abierto& d, std::string_view letra, Numero numero,
                     Decimal importe) {
  return Sql(
      "insert into {} (rut, sucursal, t_docum, n_docum, f_emision, f_vencim, c_hora, c_moneda, "
      "n_cotiza, n_importe, c_usuario, c_estado, l_consaldo) values ({},{},{},{},curdate(),"
      "curdate(),current_time(),'1',1,{},{},'2',true)",
      db::QualifiedName(libro.cTablaCtaCte), d.rut, d.sucursal, letra, numero, importe,
      comun::sesion().cod_usuario);
}

enum class Resultado { Escrito, SinSaldo, Fallo };

// escrito is reset at the start of the body, so only the run whose outcome en_transaccion reports
// decides between Escrito and SinSaldo.
Resultado dar_de_baja(CTACTE& libro, const Abierto& d) {
  bool escrito = false;
  const bool hecho = detail::en_transaccion(libro, [&](db::Transaction& tx, bool& mostrado) {
    escrito = false;
    if (!bloquear(tx, libro, d)) return false;
    const Numero numero = d.numero.to_int();
    const Decimal saldo = libro.SaldoDocum(d.rut, d.sucursal, d.tipo, numero);
    // A failure inside SaldoDocum shows as a nonzero error number on the transaction, not in the
    // balance it returns.
    if (tx.error_number() != 0) {
      mostrado = true;  // SaldoDocum told its own failure
      return false;
    }
    // Returning true commits with nothing written. escrito stays false, so the document counts as
    // SinSaldo, not as a failure.
    if (saldo <= 0) return true;
    const bool debito = CTACTE::EsDebito(d.tipo);
    // A debit gets a 'Y' record and a credit gets a 'Z' record. In both AplicarDocum calls the
    // credit's type and number come first, then the debit's: the debit case passes Y before d, and
    // the credit case passes d before Z.
    const std::string letra = debito ? "Y" : "Z";
    const std::optional<std::int64_t> interno =
        documentos::numero_siguiente_de(tx, letra, libro.cTablaCtaCte);
    if (!interno || !db::query(tx, registro_interno(libro, d, letra, *interno, saldo)))
      return false;
    mostrado = true;  // AplicarDocum tells its own refusals and failures
    const std::string& usuario = comun::sesion().cod_usuario;
    escrito = debito ? libro.AplicarDocum(d.rut, d.sucursal, letra, *interno, d.tipo, numero, saldo,
                                          {}, usuario)
                     : libro.AplicarDocum(d.rut, d.sucursal, d.tipo, numero, letra, *interno, saldo,
                                          {}, usuario);
    return escrito;
  });
  if (!hecho) return Resultado::Fallo;
  return escrito ? Resultado::Escrito : Resultado::SinSaldo;
}

}  // namespace

// If the read fails, the result returned has completa false and abiertos 0. A document that fails
// stops the loop there, and every document before it stays written off.
BajaSaldos dar_de_baja_saldos(CTACTE& libro, const std::function<void(int, int)>& avance) {
  BajaSaldos baja;
  db::Result<std::vector<Abierto>> abiertos = documentos_con_saldo(libro);
  if (!abiertos) {
    notify::console(detail::kErrorCtaCte);
    return baja;
  }
  baja.abiertos = static_cast<int>(abiertos->size());
  int hechos = 0;
  for (const Abierto& d : *abiertos) {
    const Resultado resultado = dar_de_baja(libro, d);
    if (resultado == Resultado::Fallo) return baja;
    if (resultado == Resultado::Escrito) ++baja.escritos;
    // Called only for documents that did not fail, so the count reaches the total only when the
    // process completes.
    if (avance) avance(++hechos, baja.abiertos);
  }
  baja.completa = true;
  return baja;
}

std::string baja_interrumpida(const BajaSaldos& baja) {
  return "Proceso interrumpido - Saldos dados de baja: " + std::to_string(baja.escritos);
}

}  // namespace ventas::ctacte
