// Applications: an amount of a credit document that settles a debit document.
// After each change the open flag of both documents is recomputed.
#include <algorithm>
#include <utility>

#include "base/notify.h"
#include "ctacte/ctacte.h"
#include "ctacte/internal/internos.h"

namespace ventas::ctacte {

using db::Sql;
using namespace detail;

bool CTACTE::ExistenAplicaciones(std::string_view rut, std::string_view sucursal,
                                 std::string_view tipo, Numero numero) {
  return !leer(Sql("select n_registro from {} where ", db::QualifiedName(cTablaAplica)) +
                   lado_propio(rut, sucursal, tipo, numero) + Sql(" limit 1"),
               kErrorLectura)
              .vacia();
}

// Each change of the applications writes its rows and both open flags in one
// transaction: a failure half-way never leaves an application without its flags.
bool CTACTE::AplicarDocum(std::string_view rut, std::string_view sucursal,
                          std::string_view tipoCredito, Numero numeroCredito,
                          std::string_view tipoDebito, Numero numeroDebito, Decimal importe,
                          Date fecha, std::string_view usuario, bool forzar) {
  return en_una_transaccion([&] {
    return aplicar(rut, sucursal, tipoCredito, numeroCredito, tipoDebito, numeroDebito, importe,
                   fecha, usuario, forzar);
  });
}

bool CTACTE::DesAplicarFullDocum(std::string_view rut, std::string_view sucursal,
                                 std::string_view tipo, Numero numero) {
  return en_una_transaccion([&] { return desaplicar_todo(rut, sucursal, tipo, numero); });
}

bool CTACTE::DesAplicarDocum(std::string_view rut, std::string_view sucursal, Numero registro) {
  return en_una_transaccion([&] { return desaplicar(rut, sucursal, registro); });
}

bool CTACTE::aplicar(std::string_view rut, std::string_view sucursal, std::string_view tipoCredito,
                     Numero numeroCredito, std::string_view tipoDebito, Numero numeroDebito,
                     Decimal importe, Date fecha, std::string_view usuario, bool forzar) {
  if (!bloquear_par(rut, sucursal, tipoCredito, numeroCredito, tipoDebito, numeroDebito))
    return false;
  const Decimal menor = std::min(SaldoDocum(rut, sucursal, tipoCredito, numeroCredito),
                                 SaldoDocum(rut, sucursal, tipoDebito, numeroDebito));
  if (importe.is_zero() || forzar) importe = menor;
  // A negative amount would raise both balances instead of settling them.
  if (importe <= 0 || importe > menor) {
    notify::error("Operación no permitida");
    return false;
  }
  const Sql dia = fecha.empty() ? Sql("current_date()") : Sql("{}", fecha);
  if (!ejecutar(Sql("insert into {} (rut, sucursal, f_emision, t_docum, n_docum, t_docum_rel, "
                    "n_docum_rel, n_importe, usuario) values ({},{},{},{},{},{},{},{},{})",
                    db::QualifiedName(cTablaAplica), rut, sucursal, dia, tipoCredito, numeroCredito,
                    tipoDebito, numeroDebito, importe, usuario))) {
    return false;
  }
  RegistrarConSaldo(rut, sucursal, tipoCredito, numeroCredito);
  RegistrarConSaldo(rut, sucursal, tipoDebito, numeroDebito);
  return true;
}

// Both documents stay locked until the change ends, and are locked before
// their balances are read: a station applying to either meanwhile is waited
// for and its application counted, so the two never over-apply a document.
bool CTACTE::bloquear_par(std::string_view rut, std::string_view sucursal,
                          std::string_view tipoCredito, Numero numeroCredito,
                          std::string_view tipoDebito, Numero numeroDebito) {
  return leer(Sql("select n_registro from {} where rut={} and sucursal={} and "
                  "((t_docum={} and n_docum={}) or (t_docum={} and n_docum={})) "
                  "order by n_registro for update",
                  db::QualifiedName(cTablaCtaCte), rut, sucursal, tipoCredito, numeroCredito,
                  tipoDebito, numeroDebito),
              kErrorSaldo)
      .ok;
}

bool CTACTE::desaplicar_todo(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                             Numero numero) {
  const db::QualifiedName aplicaciones(cTablaAplica);
  // The documents on the other side, in the order they were applied. Read
  // with their rows locked: one being written at another station is waited
  // for, so it is removed with the rest and its document's flag recomputed too.
  Sql otros =
      EsDebito(tipo)
          ? Sql("select t_docum as t_otro, n_docum as n_otro from {} where ", aplicaciones)
          : Sql("select t_docum_rel as t_otro, n_docum_rel as n_otro from {} where ", aplicaciones);
  Lectura lectura = leer(
      otros + lado_propio(rut, sucursal, tipo, numero) + Sql(" order by n_registro for update"),
      kErrorSaldo);
  if (!lectura.ok) return false;
  std::vector<std::pair<std::string, Numero>> contrapartes;
  for (std::size_t i = 0; i < lectura.filas(); ++i) {
    std::pair<std::string, Numero> otro{texto(lectura.valor("t_otro", i)),
                                        detail::numero(lectura.valor("n_otro", i)).to_int()};
    if (std::find(contrapartes.begin(), contrapartes.end(), otro) == contrapartes.end()) {
      contrapartes.push_back(std::move(otro));
    }
  }
  if (!ejecutar(Sql("delete from {} where ", aplicaciones) +
                lado_propio(rut, sucursal, tipo, numero))) {
    return false;
  }
  RegistrarConSaldo(rut, sucursal, tipo, numero);
  for (const auto& [otroTipo, otroNumero] : contrapartes) {
    RegistrarConSaldo(rut, sucursal, otroTipo, otroNumero);
  }
  return true;
}

bool CTACTE::desaplicar(std::string_view rut, std::string_view sucursal, Numero registro) {
  const db::QualifiedName aplicaciones(cTablaAplica);
  // Locked as it is read: a station removing it meanwhile is waited for, and
  // then it is gone; flags recomputed from an older reading could close both
  // documents again.
  Lectura lectura = leer(Sql("select t_docum, n_docum, t_docum_rel, n_docum_rel from {} "
                             "where n_registro={} for update",
                             aplicaciones, registro),
                         kErrorSaldo);
  if (lectura.vacia()) return false;
  const std::string tipoCredito = texto(lectura.valor("t_docum"));
  const std::string tipoDebito = texto(lectura.valor("t_docum_rel"));
  const Numero numeroCredito = numero(lectura.valor("n_docum")).to_int();
  const Numero numeroDebito = numero(lectura.valor("n_docum_rel")).to_int();
  if (!ejecutar(Sql("delete from {} where n_registro={}", aplicaciones, registro))) return false;
  RegistrarConSaldo(rut, sucursal, tipoCredito, numeroCredito);
  RegistrarConSaldo(rut, sucursal, tipoDebito, numeroDebito);
  // Internal credits and debits exist only to be applied: the last application takes them along.
  if (tipoCredito == "Y") borrar_interno_sin_aplicaciones(rut, sucursal, "Y", numeroCredito);
  if (tipoDebito == "Z") borrar_interno_sin_aplicaciones(rut, sucursal, "Z", numeroDebito);
  return true;
}

void CTACTE::borrar_interno_sin_aplicaciones(std::string_view rut, std::string_view sucursal,
                                             std::string_view tipo, Numero numero) {
  // A failed read must not pass for "no application left".
  Lectura quedan = leer(Sql("select n_registro from {} where ", db::QualifiedName(cTablaAplica)) +
                            lado_propio(rut, sucursal, tipo, numero) + Sql(" limit 1"),
                        kErrorLectura);
  if (!quedan.ok || !quedan.vacia()) return;
  if (!borrar_documento(rut, sucursal, tipo, numero)) return;
  notify::console(tipo == "Y" ? "Se ha eliminado crédito interno"
                              : "Se ha eliminado débito interno");
}

}  // namespace ventas::ctacte
