// The payment entry's rules and its save (the screen is pagos_pantalla.cpp).
#include "ctacte/pagos.h"

#include <algorithm>
#include <utility>

#include "base/picture.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "comun/sesion_actual.h"
#include "ctacte/detalle.h"
#include "db/query.h"
#include "db/record.h"
#include "db/session.h"
#include "db/transaction.h"
#include "documentos/numeracion.h"

namespace ventas::ctacte {

using db::Sql;

namespace {

// Amount picture for the document lines and value lines; kNumero pads document numbers to ten
// digits.
constexpr char kImporte[] = "@E 99,999,999,999";
constexpr char kNumero[] = "9999999999";
// Where the balance starts on a document's line: two dates, type and number.
constexpr std::size_t kInicioImporte = 44;
// Width of a value column, kept as blanks when a row has no value.
constexpr std::size_t kAnchoValor = 26;

// A document row as the open-documents statement returns it.
struct FilaAbierta {
  std::string tipo;
  Decimal numero;
  Date emision;
  Date vencim;
  Decimal importe;
  Decimal saldo;
};

// Maps the open-documents statement's columns, in select order, onto FilaAbierta; the numbers
// given are the column widths.
const db::Table<FilaAbierta> kFilaAbierta{"ctacte_doc_cli",
                                          {
                                              db::column("t_docum", &FilaAbierta::tipo, 1),
                                              db::column("n_docum", &FilaAbierta::numero, 11),
                                              db::column("f_emision", &FilaAbierta::emision),
                                              db::column("f_vencim", &FilaAbierta::vencim),
                                              db::column("n_importe", &FilaAbierta::importe, 15),
                                              db::column("saldo", &FilaAbierta::saldo, 15),
                                          }};

}  // namespace

// Lists a counterpart's open documents (state '2' with l_consaldo set), each with its balance from
// saldo_conjunto(). The extra condition `solo` goes straight after the where clause, so it has to
// start with " and". Rows come ordered by due date, then by type and number.
db::Result<std::vector<DocumentoAbierto>> CTACTE::documentos_abiertos(std::string_view rut,
                                                                      std::string_view sucursal,
                                                                      const Sql& solo) {
  db::Result<db::RowSet> filas = consultar(
      Sql("select d.t_docum, d.n_docum, d.f_emision, d.f_vencim, d.n_importe, {} as saldo "
          "from {} d where d.rut={} and d.sucursal={} and d.c_estado='2' and d.l_consaldo",
          saldo_conjunto(), db::QualifiedName(cTablaCtaCte), rut, sucursal) +
      solo + Sql(" order by d.f_vencim, d.t_docum, d.n_docum"));
  // Read errors pass to the caller unchanged.
  if (!filas) return filas.error();
  db::Result<std::vector<FilaAbierta>> leidas = kFilaAbierta.read(*filas);
  if (!leidas) return leidas.error();
  std::vector<DocumentoAbierto> documentos;
  documentos.reserve(leidas->size());
  for (FilaAbierta& fila : *leidas) {
    // The document number comes back as a decimal column and is turned into a Numero.
    documentos.push_back({std::move(fila.tipo), fila.numero.to_int(), fila.emision, fila.vencim,
                          fila.importe, fila.saldo});
  }
  return documentos;
}

// ---- The payment in memory ----------------------------------------------

PagoEnCurso::PagoEnCurso(const std::vector<DocumentoAbierto>& documentos, Date fecha_pago, Date hoy)
    : fecha_pago_(fecha_pago) {
  for (const DocumentoAbierto& documento : documentos) {
    // Each line starts with its remainder at the document's balance and with nothing payable.
    LineaPago linea{documento, CTACTE::EsDebito(documento.tipo), 0, documento.saldo, 0};
    // Guides are invoiced, not paid.
    if (linea.debito && documento.tipo != "G") linea.pagable = documento.importe;
    // Every document adds its signed balance to the total debt; only those due on or before today,
    // and with a due date at all, count as overdue.
    deuda_total_ += linea.signado();
    if (!documento.vencim.empty() && documento.vencim <= hoy) deuda_vencida_ += linea.signado();
    lineas_.push_back(std::move(linea));
  }
  deuda_restante_ = deuda_total_;
}

bool PagoEnCurso::hay_creditos() const {
  return std::any_of(lineas_.begin(), lineas_.end(),
                     [](const LineaPago& linea) { return !linea.debito; });
}

Decimal PagoEnCurso::total_valores() const {
  Decimal total;
  for (const ValorPago& valor : valores_) total += valor.importe;
  return total;
}

std::optional<std::string> PagoEnCurso::rechazo_nuevo_valor() const {
  // A payment takes one value only; a second one is refused with kUnSoloValor.
  if (!valores_.empty()) return kUnSoloValor;
  return std::nullopt;
}

ValorPago PagoEnCurso::valor_propuesto(std::string_view tipo) const {
  // The proposal has a blank bank and number, the payment date, and the overdue debt not yet
  // covered by values, never below zero. For example, 100,000 overdue and 30,000 in values gives
  // 70,000; 120,000 in values gives 0.
  return {std::string(tipo), std::string(15, ' '), std::string(12, ' '), fecha_pago_,
          std::max(deuda_vencida_ - total_valores(), Decimal(0))};
}

void PagoEnCurso::agregar_valor(ValorPago valor) {
  valores_.push_back(std::move(valor));
}

void PagoEnCurso::reemplazar_valor(std::size_t i, ValorPago valor) {
  // An index out of range is ignored here, and the same holds for quitar_valor.
  if (i < valores_.size()) valores_[i] = std::move(valor);
}

void PagoEnCurso::quitar_valor(std::size_t i) {
  if (i < valores_.size()) valores_.erase(valores_.begin() + static_cast<std::ptrdiff_t>(i));
}

// Starts applying from scratch: all the value money becomes available and every document is back
// at its read balance. It has to run before aplicar, and it is refused when no value has been
// entered.
std::optional<std::string> PagoEnCurso::empezar_aplicacion() {
  if (valores_.empty()) return kSinPagos;
  disponible_ = total_valores();
  deuda_restante_ = deuda_total_;
  total_diferencias_ = 0;
  sobrepago_ = 0;
  for (LineaPago& linea : lineas_) {
    linea.restante = linea.documento.saldo;
    linea.diferencia = 0;
  }
  return std::nullopt;
}

std::optional<std::string> PagoEnCurso::rechazo_aplicar(std::size_t i) const {
  // A line with nothing payable (a credit or a guide) cannot take money, and neither can any line
  // once the money is used up.
  if (i >= lineas_.size() || lineas_[i].pagable.is_zero()) return kNoAplicable;
  if (disponible_.is_zero()) return kSinDisponible;
  return std::nullopt;
}

Decimal PagoEnCurso::maximo_aplicable(std::size_t i) const {
  // The cap is the smaller of the money left and the document's remainder: with 50,000 available
  // and 80,000 owed, the cap is 50,000.
  return i < lineas_.size() ? std::min(disponible_, lineas_[i].restante) : Decimal(0);
}

bool PagoEnCurso::aplicar(std::size_t i, Decimal monto) {
  // The amount must be positive and within the cap. It then leaves the available money and comes
  // off both the document's remainder and the overall remaining debt.
  if (rechazo_aplicar(i) || monto <= 0 || monto > maximo_aplicable(i)) return false;
  disponible_ -= monto;
  deuda_restante_ -= monto;
  lineas_[i].restante -= monto;
  return true;
}

PasoDiferencia PagoEnCurso::diferencia_en(std::size_t i) const {
  // This check comes first and does not depend on the line: once all debt is covered and money is
  // left (debt 0, 2,000 available), the case is over-payment.
  if (deuda_restante_.is_zero() && !disponible_.is_zero()) return {Diferencia::PagadoDeMas, ""};
  if (i >= lineas_.size() || lineas_[i].restante.is_zero()) return {};
  // A credit note or a guide takes no payment, so no under-payment either.
  if (lineas_[i].pagable.is_zero()) return {Diferencia::Ninguna, kNoAplicable};
  // Applied beyond its amount: nothing of it is owed, so nothing to write off.
  if (lineas_[i].restante < 0) return {Diferencia::Ninguna, kNoPermitida};
  // An under-payment can be written off only after all the money has been used.
  if (!disponible_.is_zero()) return {Diferencia::Ninguna, kQuedaDisponible};
  return {Diferencia::PagadoDeMenos, ""};
}

void PagoEnCurso::crear_diferencia(std::size_t i) {
  switch (diferencia_en(i).tipo) {
    case Diferencia::PagadoDeMas:
      // Over-payment: the leftover money becomes the overpayment, counts as a difference, and
      // nothing stays available.
      sobrepago_ += disponible_;
      total_diferencias_ += disponible_;
      disponible_ = 0;
      break;
    case Diferencia::PagadoDeMenos: {
      LineaPago& linea = lineas_[i];
      // Under-payment: the document's remainder is written off. It counts as a difference, leaves
      // the remaining debt, and the document ends with nothing owed.
      linea.diferencia = linea.restante;
      deuda_restante_ -= linea.restante;
      total_diferencias_ += linea.restante;
      linea.restante = 0;
      break;
    }
    case Diferencia::Ninguna:
      break;
  }
}

void PagoEnCurso::deshacer_aplicaciones() {
  for (LineaPago& linea : lineas_) {
    const Decimal aplicado = linea.aplicado();
    if (aplicado.is_zero()) continue;
    // The written-off part never came out of the money, so the line's diferencia is left out of
    // what returns to disponible_. The whole applied amount goes back onto the debt.
    disponible_ += aplicado - linea.diferencia;
    deuda_restante_ += aplicado;
    total_diferencias_ -= linea.diferencia;
    linea.restante = linea.documento.saldo;
    linea.diferencia = 0;
  }
  // Any overpayment returns to the available money and stops counting as a difference.
  disponible_ += sobrepago_;
  total_diferencias_ -= sobrepago_;
  sobrepago_ = 0;
}

std::optional<std::string> PagoEnCurso::rechazo_grabar() const {
  // A payment cannot be saved with money left unapplied and differences both present.
  if (!disponible_.is_zero() && !total_diferencias_.is_zero()) return kDisponibleYDiferencias;
  return std::nullopt;
}

std::string PagoEnCurso::linea_documento(std::size_t i, bool restante) const {
  const LineaPago& linea = lineas_.at(i);
  const DocumentoAbierto& documento = linea.documento;
  // The restante flag picks the working remainder; otherwise the line shows the balance as read.
  const Decimal saldo = restante ? linea.restante : documento.saldo;
  std::string texto = documento.emision.dmy() + " " + documento.vencim.dmy() + " " +
                      CTACTE::DescripDocum(documento.tipo) + " " +
                      format_picture(Decimal(documento.numero), kNumero) + " ";
  // Dates, description and number are fitted to kInicioImporte columns so the amounts line up.
  // Credits are shown negative.
  return comun::ajustado(texto, kInicioImporte) +
         format_picture(linea.debito ? saldo : -saldo, kImporte);
}

std::string PagoEnCurso::linea_valor(const ValorPago* valor) {
  // Without a value, the slot is blank at the same width.
  if (!valor) return std::string(kAnchoValor, ' ');
  return CTACTE::DescripTipoValor(valor->tipo) + format_picture(valor->importe, kImporte);
}

// ---- The save -----------------------------------------------------------

namespace {

// The statements of one save, run on its transaction; the first failure is kept.
class Grabacion {
 public:
  Grabacion(db::Transaction& tx, const CTACTE& libro, std::string_view rut,
            std::string_view sucursal)
      : tx_(tx), libro_(libro), rut_(rut), sucursal_(sucursal) {}

  // A failed statement's error is kept with the "Error:;" prefix, and the result tells the caller
  // whether to go on.
  bool ejecutar(const Sql& sql) {
    db::Result<db::RowSet> hecho = db::query(tx_, sql);
    if (!hecho) error = db::Error{hecho.error().number, "Error:;" + hecho.error().text};
    return hecho.ok();
  }

  bool documento_pago(std::string_view tipo, Numero numero, const ValorPago& valor, Date emision,
                      bool con_saldo, std::string_view usuario) {
    // Inserts a payment document header: the value gives the due date and the amount, and
    // con_saldo sets l_consaldo.
    return ejecutar(Sql(
        "insert into {} (rut, sucursal, f_emision, f_vencim, c_hora, c_vendedor, c_moneda, "
        "n_cotiza, t_docum, n_docum, n_importe, n_neto_afecto, n_neto_exento, n_neto_impuesto_1, "
        "n_neto_impuesto_2, n_iva, p_iva, c_bodega, c_cond_venta, c_orden_compra, c_usuario, "
        "c_estado, l_consaldo) values ({},{},{},{},current_time(),'','1',1,{},{},{},0,0,0,0,0,0,"
        "'','','',{},'2',{})",
        db::QualifiedName(libro_.cTablaCtaCte), rut_, sucursal_, emision, valor.fecha, tipo, numero,
        valor.importe, usuario, con_saldo));
  }

  bool valor(Numero numero, const ValorPago& valor) {
    // The value's row is keyed by the payment number; bank and cheque number are stored trimmed,
    // with state '1'.
    return ejecutar(
        Sql("insert into {} (n_docum, t_valor, d_banco, n_cheque, f_cheque, "
            "c_estado_valor) values ({},{},{},{},{},'1')",
            db::QualifiedName(libro_.cTablaDpagos), numero, valor.tipo, trim(valor.banco),
            trim(valor.numero), valor.fecha));
  }

  bool aplicacion(Numero numero, const LineaPago& linea, Date fecha) {
    const DocumentoAbierto& documento = linea.documento;
    // Inserts a type 'P' application against the document for the amount applied to it. Then the
    // document's open flag follows whether anything is still owed; the && skips the update when
    // the insert failed.
    return ejecutar(Sql("insert into {} (rut, sucursal, f_emision, t_docum, n_docum, "
                        "t_docum_rel, n_docum_rel, n_importe) values ({},{},{},'P',{},{},{},{})",
                        db::QualifiedName(libro_.cTablaAplica), rut_, sucursal_, fecha, numero,
                        documento.tipo, documento.numero, linea.aplicado())) &&
           ejecutar(Sql("update {} set l_consaldo={} where rut={} and sucursal={} and "
                        "t_docum={} and n_docum={}",
                        db::QualifiedName(libro_.cTablaCtaCte), !linea.restante.is_zero(), rut_,
                        sucursal_, documento.tipo, documento.numero));
  }

  std::optional<db::Error> error;

 private:
  db::Transaction& tx_;
  const CTACTE& libro_;
  std::string_view rut_;
  std::string_view sucursal_;
};

// Each value's part of the applied total, in list order: what it leaves
// unapplied is its own balance.
std::vector<Decimal> sobrantes(const PagoEnCurso& pago) {
  // The applied total is the values minus the money still available, and it is spread over the
  // values in list order. Values 30,000 and 20,000 with 5,000 available leave 0 on the first and
  // 5,000 on the second.
  Decimal por_cubrir = pago.total_valores() - pago.disponible();
  std::vector<Decimal> resto;
  for (const ValorPago& valor : pago.valores()) {
    const Decimal cubierto = std::clamp(por_cubrir, Decimal(0), valor.importe);
    por_cubrir -= cubierto;
    resto.push_back(valor.importe - cubierto);
  }
  return resto;
}

bool escribir_pago(Grabacion& grabacion, const CTACTE& libro, Numero numero,
                   const PagoEnCurso& pago, std::string_view usuario) {
  const std::vector<Decimal> resto = sobrantes(pago);
  for (std::size_t i = 0; i < pago.valores().size(); ++i) {
    const ValorPago& valor = pago.valores()[i];
    // A zero value writes nothing. A value with something left over is saved as a document that
    // still has a balance.
    if (valor.importe.is_zero()) continue;
    if (!grabacion.documento_pago("P", numero, valor, pago.fecha_pago(), !resto[i].is_zero(),
                                  usuario) ||
        !grabacion.valor(numero, valor)) {
      return false;
    }
    // The cheque still to be cashed stands as a debit of the client until it is.
    if (valor.tipo == "2" && libro.lEsVentas &&
        !grabacion.documento_pago("Q", numero, valor, pago.fecha_pago(), true, usuario)) {
      return false;
    }
  }
  for (const LineaPago& linea : pago.lineas()) {
    // Only documents that received money get an application row; the first failure stops the save.
    if (!linea.aplicado().is_zero() && !grabacion.aplicacion(numero, linea, pago.fecha_pago()))
      return false;
  }
  return true;
}

// Whether the documents this payment reaches are still open with the balances
// the screen read: when a station applied to them (or took an application
// off) meanwhile, the save would over-apply a document or close it with money
// still owed. They stay locked until the save ends and are read after the
// lock, so a station saving meanwhile is waited for and its work counted.
// Nothing when they are unchanged; else the message to show.
std::optional<db::Error> saldos_cambiados(db::Transaction& tx, const CTACTE& libro,
                                          std::string_view rut, std::string_view sucursal,
                                          const PagoEnCurso& pago) {
  // Builds the (type, number) pairs of the documents that received money; if there are none, there
  // is nothing to check.
  Sql claves;
  for (const LineaPago& linea : pago.lineas()) {
    if (linea.aplicado().is_zero()) continue;
    if (!claves.text().empty()) claves += Sql(",");
    claves += Sql("({},{})", linea.documento.tipo, linea.documento.numero);
  }
  if (claves.text().empty()) return std::nullopt;
  // Locking in n_registro order makes concurrent saves take their locks in the same order.
  db::Result<db::RowSet> bloqueo =
      db::query(tx, Sql("select n_registro from {} where rut={} and sucursal={} and "
                        "(t_docum, n_docum) in ({}) order by n_registro for update",
                        db::QualifiedName(libro.cTablaCtaCte), rut, sucursal, claves));
  if (!bloqueo) return db::Error{bloqueo.error().number, "Error:;" + bloqueo.error().text};
  CTACTE_CLI clientes;
  CTACTE_PRO proveedores;
  // A fresh ledger of the same side, bound to this transaction, so its read sees the locked rows.
  CTACTE& ahora = libro.lEsVentas ? static_cast<CTACTE&>(clientes) : proveedores;
  CTACTE::EnTransaccion en_la_misma(ahora, tx);
  // Only the documents paid: the client may have thousands open.
  db::Result<std::vector<DocumentoAbierto>> abiertos =
      ahora.documentos_abiertos(rut, sucursal, Sql(" and (d.t_docum, d.n_docum) in ({})", claves));
  if (!abiertos) return db::Error{abiertos.error().number, "Error:;" + abiertos.error().text};
  // Every paid document must still be open with the same balance. One closed meanwhile is missing
  // from the list and fails the check as well.
  const bool iguales =
      std::all_of(pago.lineas().begin(), pago.lineas().end(), [&](const LineaPago& linea) {
        if (linea.aplicado().is_zero()) return true;
        return std::any_of(abiertos->begin(), abiertos->end(), [&](const DocumentoAbierto& leido) {
          return leido.tipo == linea.documento.tipo && leido.numero == linea.documento.numero &&
                 leido.saldo == linea.documento.saldo;
        });
      });
  if (iguales) return std::nullopt;
  // A changed balance gives error number 0 with kNoPermitida, not a server error.
  return db::Error{0, kNoPermitida};
}

}  // namespace

db::Result<Numero> grabar_pago(const CTACTE& libro, std::string_view rut, std::string_view sucursal,
                               const PagoEnCurso& pago, std::string_view usuario) {
  db::Server* server = db::oServer().get();
  if (!server) return db::Error{0, std::string("Error:;") + db::kNoConnection};
  // Without an explicit user, the session's user is recorded.
  const std::string quien = usuario.empty() ? comun::sesion().cod_usuario : std::string(usuario);
  Numero numero = 0;
  std::optional<db::Error> error;
  db::TransactionFailure fallo;
  const bool hecho = db::run_transaction(
      *server,
      [&](db::Transaction& tx) {
        // The body can run again after a deadlock, so an error from an earlier try must not
        // remain.
        error.reset();
        std::optional<std::int64_t> tomado = documentos::numero_pago(tx);
        if (!tomado) {
          // Failing to take a payment number gives kNoActualizaPago, carrying the transaction's
          // error number.
          error = db::Error{tx.error_number(), kNoActualizaPago};
          return db::Outcome::Rollback;
        }
        numero = *tomado;
        // The balances are checked after the number is taken and before anything is written, so a
        // stale screen writes nothing.
        error = saldos_cambiados(tx, libro, rut, sucursal, pago);
        if (error) return db::Outcome::Rollback;
        Grabacion grabacion(tx, libro, rut, sucursal);
        if (escribir_pago(grabacion, libro, numero, pago, quien)) return db::Outcome::Commit;
        error = grabacion.error;
        return db::Outcome::Rollback;
      },
      &fallo);
  // On commit the result is the payment number. Otherwise the body's own error wins over the
  // server's failure text.
  if (hecho) return numero;
  if (error) return *error;
  return db::Error{fallo.error_number, "Error:;" + fallo.error};
}

}  // namespace ventas::ctacte
