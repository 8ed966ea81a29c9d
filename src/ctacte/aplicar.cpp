// The credit application's rules and its save (the screen is aplicar_pantalla.cpp).
#include "ctacte/aplicar.h"

#include <algorithm>

#include "base/picture.h"
#include "comun/consulta.h"
#include "ctacte/internal/transaccion.h"
#include "db/query.h"

namespace ventas::ctacte {

using db::Sql;

namespace {
// Picture used for every balance shown on a line.
constexpr char kImporte[] = "@E 99,999,999,999";
// Where the balance starts on a line: the date, the type and the number.
constexpr std::size_t kInicioImporte = 33;
}  // namespace

// Splits the documents by EsDebito, each starting with its whole balance left to apply. Example:
// debits of 100 and 50 and a credit of 80 give a debit total of 150 and a credit total of 80.
AplicacionEnCurso::AplicacionEnCurso(const std::vector<DocumentoAbierto>& documentos) {
  for (const DocumentoAbierto& documento : documentos) {
    const bool debito = CTACTE::EsDebito(documento.tipo);
    (debito ? debitos_ : creditos_).push_back({documento, documento.saldo});
    (debito ? total_debitos_ : total_creditos_) += documento.saldo;
  }
}

std::optional<std::string> AplicacionEnCurso::rechazo_credito(std::size_t c) const {
  // An index past the end and a used-up credit give the same refusal.
  if (c >= creditos_.size() || creditos_[c].restante.is_zero()) return kSinSaldoCredito;
  const auto abierto = [](const LineaAplicar& linea) { return !linea.restante.is_zero(); };
  if (std::none_of(debitos_.begin(), debitos_.end(), abierto)) return kSinDebitos;
  return std::nullopt;
}

// One flag per debit, in debitos_ order, true while its balance is not used up. The cheque and
// guide rules of rechazo_par are not applied here.
std::vector<bool> AplicacionEnCurso::debitos_elegibles() const {
  std::vector<bool> elegibles;
  for (const LineaAplicar& linea : debitos_) elegibles.push_back(!linea.restante.is_zero());
  return elegibles;
}

// Checks run credit first, then debit, then the cheque twin, then guide; the first reason found is
// returned.
std::optional<std::string> AplicacionEnCurso::rechazo_par(std::size_t c, std::size_t d) const {
  if (std::optional<std::string> rechazo = rechazo_credito(c)) return rechazo;
  if (d >= debitos_.size() || debitos_[d].restante.is_zero()) return kSinDebitos;
  const DocumentoAbierto& credito = creditos_[c].documento;
  const DocumentoAbierto& debito = debitos_[d].documento;
  // The payment of a cheque and the cheque still to be cashed are one value.
  if (credito.tipo == "P" && debito.tipo == "Q" && credito.numero == debito.numero)
    return kMismoCheque;
  // A guide debit is refused whatever balance it has left.
  if (debito.tipo == "G") return kContraGuia;
  return std::nullopt;
}

Decimal AplicacionEnCurso::maximo(std::size_t c, std::size_t d) const {
  // Out-of-range indexes allow 0. Example: credit left 80, debit left 50 gives 50.
  if (c >= creditos_.size() || d >= debitos_.size()) return 0;
  return std::min(creditos_[c].restante, debitos_[d].restante);
}

bool AplicacionEnCurso::aplicar(std::size_t c, std::size_t d, Decimal monto) {
  // Nothing changes on refusal. Example: credit 80, debit 50, amount 30 leaves 50 and 20, both
  // totals drop by 30, and one pending pair is recorded. Applying the same pair again adds a
  // second entry.
  if (rechazo_par(c, d) || monto <= 0 || monto > maximo(c, d)) return false;
  LineaAplicar& credito = creditos_[c];
  LineaAplicar& debito = debitos_[d];
  credito.restante -= monto;
  debito.restante -= monto;
  total_creditos_ -= monto;
  total_debitos_ -= monto;
  pendientes_.push_back({credito.documento.tipo, credito.documento.numero, debito.documento.tipo,
                         debito.documento.numero, monto});
  return true;
}

std::optional<std::string> AplicacionEnCurso::rechazo_grabar() const {
  // An empty list of pending pairs is the only refusal.
  if (pendientes_.empty()) return kSinAplicaciones;
  return std::nullopt;
}

std::string AplicacionEnCurso::linea(const LineaAplicar& linea, bool restante) {
  const DocumentoAbierto& documento = linea.documento;
  // The number goes through a ten-digit picture; the text is then brought to kInicioImporte
  // columns so the balances line up.
  std::string texto = documento.emision.dmy() + " " + CTACTE::DescripDocum(documento.tipo) + " " +
                      format_picture(Decimal(documento.numero), "9999999999") + " ";
  return comun::ajustado(texto, kInicioImporte) +
         format_picture(restante ? linea.restante : documento.saldo, kImporte);
}

// ---- The save -----------------------------------------------------------

namespace {

// Every document of the pairs, locked until the save ends.
bool bloquear(db::Transaction& tx, const CTACTE& libro, std::string_view rut,
              std::string_view sucursal, const std::vector<AplicacionPendiente>& pendientes) {
  Sql claves;
  for (const AplicacionPendiente& par : pendientes) {
    // A comma goes before every pair but the first, and each pending entry adds two keys.
    if (!claves.text().empty()) claves += Sql(",");
    claves += Sql("({},{}),({},{})", par.tipo_credito, par.numero_credito, par.tipo_debito,
                  par.numero_debito);
  }
  // Locks are taken in n_registro order, so two stations saving overlapping sets wait on each
  // other instead of each holding half of the locks.
  return db::query(tx, Sql("select n_registro from {} where rut={} and sucursal={} and "
                           "(t_docum, n_docum) in ({}) order by n_registro for update",
                           db::QualifiedName(libro.cTablaCtaCte), rut, sucursal, claves))
      .ok();
}

}  // namespace

bool grabar_aplicaciones(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                         const AplicacionEnCurso& aplicacion, Date fecha) {
  return detail::en_transaccion(libro, [&](db::Transaction& tx, bool& mostrado) {
    if (!bloquear(tx, libro, rut, sucursal, aplicacion.pendientes())) return false;
    for (const AplicacionPendiente& par : aplicacion.pendientes()) {
      // Skipped because AplicarDocum treats a zero amount as the whole smaller balance and would
      // settle more than was chosen.
      if (par.importe.is_zero()) continue;
      // A refusal or a failed statement has told the user itself.
      if (!libro.AplicarDocum(rut, sucursal, par.tipo_credito, par.numero_credito, par.tipo_debito,
                              par.numero_debito, par.importe, fecha)) {
        mostrado = true;
        return false;
      }
    }
    return true;
  });
}

}  // namespace ventas::ctacte
