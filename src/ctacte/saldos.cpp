// Balances: of one document (three reads, as every screen expects), and of
// counterparts as one grouped statement that reproduces the per-document
// rules row by row on the server.
#include <algorithm>

#include "base/notify.h"
#include "ctacte/ctacte.h"
#include "ctacte/internal/internos.h"

namespace ventas::ctacte {

using db::Sql;
using namespace detail;

namespace {
db::QualifiedName tabla(const std::string& nombre) {
  return db::QualifiedName(nombre);
}
}  // namespace

// Applications in which the document stands on its own side: a debit is paid
// (t_docum_rel), a credit pays (t_docum).
Sql CTACTE::lado_propio(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                        Numero numero) const {
  // Debits are looked up by the related-document columns and everything else by its own columns;
  // movArrDocum and saldo_leido both depend on this split.
  return EsDebito(tipo) ? Sql("rut={} and sucursal={} and t_docum_rel={} and n_docum_rel={}", rut,
                              sucursal, tipo, numero)
                        : Sql("rut={} and sucursal={} and t_docum={} and n_docum={}", rut, sucursal,
                              tipo, numero);
}

// The provider side of a compensation carries no branch of its own.
Sql CTACTE::compensaciones(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                           Numero numero) const {
  // On the purchase side the branch is left out because compensation rows carry none for the
  // provider.
  return lEsVentas ? Sql("rut={} and sucursal={} and t_docum_cli={} and n_docum_cli={}", rut,
                         sucursal, tipo, numero)
                   : Sql("rut={} and t_docum_pro={} and n_docum_pro={}", rut, tipo, numero);
}

// No value means the read failed; a read that returns no row counts as 0.
std::optional<Decimal> CTACTE::suma(const Sql& sql, std::string_view mensajeError) {
  Lectura lectura = leer(sql, mensajeError);
  if (!lectura.ok) return std::nullopt;
  return lectura.vacia() ? Decimal(0) : numero(lectura.valor("suma"));
}

// A failed read becomes 0 here, so callers cannot tell it from a settled document; saldo_leido
// keeps that difference.
Decimal CTACTE::SaldoDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                           Numero numero) {
  return saldo_leido(rut, sucursal, tipo, numero).value_or(0);
}

std::optional<Decimal> CTACTE::saldo_leido(std::string_view rut, std::string_view sucursal,
                                           std::string_view tipo, Numero numero) {
  Lectura fila = leer(Sql("select c_subtipo, n_importe from {} where ", tabla(cTablaCtaCte)) +
                          documento(rut, sucursal, tipo, numero) + Sql(" and c_estado='2'"),
                      kErrorSaldo);
  if (!fila.ok) return std::nullopt;
  // Both a missing document and duplicate confirmed rows give 0, matching the `unico` test in
  // saldo_conjunto.
  if (fila.filas() != 1) return Decimal(0);
  const std::string subtipo = texto(fila.valor("c_subtipo"));
  // Guides of subtype 2 or 3 never carry a balance, whatever their amount.
  if (tipo == "G" && (subtipo == "2" || subtipo == "3")) return Decimal(0);
  std::optional<Decimal> aplicado =
      suma(Sql("select sum(n_importe) as suma from {} where ", tabla(cTablaAplica)) +
               lado_propio(rut, sucursal, tipo, numero),
           kErrorSaldo);
  if (!aplicado) return std::nullopt;
  std::optional<Decimal> compensado =
      suma(Sql("select sum(n_monto) as suma from {} where ", tabla(cTablaCompensacion)) +
               compensaciones(rut, sucursal, tipo, numero),
           kErrorSaldo);
  if (!compensado) return std::nullopt;
  // Example: an amount of 1000 with 300 applied and 200 compensated leaves 500.
  return detail::numero(fila.valor("n_importe")) - *aplicado - *compensado;
}

Decimal CTACTE::ImporteDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                             Numero numero) {
  Lectura fila = leer(Sql("select c_subtipo, n_importe from {} where ", tabla(cTablaCtaCte)) +
                          documento(rut, sucursal, tipo, numero) + Sql(" and c_estado='2'"),
                      kErrorLectura);
  // The read's ok flag is not checked here; only the row count decides whether the document
  // exists.
  if (fila.filas() != 1) {
    notify::console("Documento no existe");
    return 0;
  }
  const std::string subtipo = texto(fila.valor("c_subtipo"));
  if (tipo == "G" && (subtipo == "2" || subtipo == "3")) return 0;
  return detail::numero(fila.valor("n_importe"));
}

void CTACTE::RegistrarConSaldo(std::string_view rut, std::string_view sucursal,
                               std::string_view tipo, Numero numero) {
  // A balance that could not be read says nothing: the flag stays as it was
  // rather than hide a document that may still be open.
  const std::optional<Decimal> saldo = saldo_leido(rut, sucursal, tipo, numero);
  if (!saldo) return;
  // Any nonzero balance keeps the flag, including a negative one on an overpaid document.
  const bool conSaldo = !saldo->is_zero();
  // The update matches only the document keys, with no c_estado condition, so every row carrying
  // those keys gets the flag.
  ejecutar(Sql("update {} set l_consaldo={} where ", tabla(cTablaCtaCte), conSaldo) +
           documento(rut, sucursal, tipo, numero));
}

std::vector<Movimiento> CTACTE::movArrDocum(std::string_view rut, std::string_view sucursal,
                                            std::string_view tipo, Numero numero) {
  std::vector<Movimiento> filas;
  Lectura propio = leer(Sql("select f_emision, n_importe from {} where ", tabla(cTablaCtaCte)) +
                            documento(rut, sucursal, tipo, numero) + Sql(" and c_estado='2'"),
                        kErrorSaldo);
  if (propio.vacia()) return filas;
  const bool debito = EsDebito(tipo);
  const Decimal importe = detail::numero(propio.valor("n_importe"));
  // The first row is the document itself: a debit goes in the debit column with a positive
  // balance, and a credit goes in the credit column with a negative one.
  filas.push_back({propio.valor("f_emision").as_date(), DescripDocum(tipo), numero,
                   debito ? importe : Decimal(0), debito ? Decimal(0) : importe,
                   debito ? importe : -importe});
  // The other document of each application: the payer of a debit, the paid one of a credit.
  Sql columnas = debito ? Sql("select f_emision, t_docum as t_otro, n_docum as n_otro, n_importe "
                              "from {} where ",
                              tabla(cTablaAplica))
                        : Sql("select f_emision, t_docum_rel as t_otro, n_docum_rel as n_otro, "
                              "n_importe from {} where ",
                              tabla(cTablaAplica));
  // Ordering by date makes the running balance chronological.
  Lectura aplicaciones =
      leer(columnas + lado_propio(rut, sucursal, tipo, numero) + Sql(" order by f_emision"),
           kErrorSaldo);
  Decimal saldo = filas.front().saldo;
  for (std::size_t i = 0; i < aplicaciones.filas(); ++i) {
    const std::string otro = texto(aplicaciones.valor("t_otro", i));
    const Decimal monto = detail::numero(aplicaciones.valor("n_importe", i));
    // Each application moves the balance toward zero. A debit of 1000 paid 400 shows 600; a credit
    // of 500 applied 200 shows -300.
    saldo += debito ? -monto : monto;
    const bool otroDebito = EsDebito(otro);
    // The other document's amount goes in the debit or credit column according to that document's
    // own type.
    filas.push_back({aplicaciones.valor("f_emision", i).as_date(), DescripDocum(otro),
                     detail::numero(aplicaciones.valor("n_otro", i)).to_int(),
                     otroDebito ? monto : Decimal(0), otroDebito ? Decimal(0) : monto, saldo});
  }
  return filas;
}

// ---- Counterpart balances, set-based ------------------------------------

// The balance of document row `d` by the rules of SaldoDocum: 0 unless it is
// the one confirmed row with its keys, 0 for consignment and deferred guides,
// else its amount less its own-side applications and its compensations.
Sql CTACTE::saldo_conjunto() const {
  // Every subquery below is correlated to the outer row `d`, so any statement that embeds this
  // expression must alias the document table as d.
  const db::QualifiedName documentos = tabla(cTablaCtaCte);
  const db::QualifiedName aplicaciones = tabla(cTablaAplica);
  const db::QualifiedName compensacion = tabla(cTablaCompensacion);
  // Counts the confirmed rows sharing the keys, so duplicates give 0 just as in saldo_leido.
  Sql unico(
      "(select count(*) from {} u where u.rut=d.rut and u.sucursal=d.sucursal and "
      "u.t_docum=d.t_docum and u.n_docum=d.n_docum and u.c_estado='2')=1",
      documentos);
  // Picks the same side as lado_propio. coalesce makes a document with no applications subtract 0
  // instead of turning the result NULL.
  Sql aplicado(
      "if(d.t_docum in {}, (select coalesce(sum(a.n_importe),0) from {} a where a.rut=d.rut and "
      "a.sucursal=d.sucursal and a.t_docum_rel=d.t_docum and a.n_docum_rel=d.n_docum), "
      "(select coalesce(sum(a.n_importe),0) from {} a where a.rut=d.rut and "
      "a.sucursal=d.sucursal and a.t_docum=d.t_docum and a.n_docum=d.n_docum))",
      lista(kDebitos), aplicaciones, aplicaciones);
  // As in compensaciones, the purchase side does not match on branch.
  Sql compensado = lEsVentas
                       ? Sql("(select coalesce(sum(c.n_monto),0) from {} c where c.rut=d.rut and "
                             "c.sucursal=d.sucursal and c.t_docum_cli=d.t_docum and "
                             "c.n_docum_cli=d.n_docum)",
                             compensacion)
                       : Sql("(select coalesce(sum(c.n_monto),0) from {} c where c.rut=d.rut and "
                             "c.t_docum_pro=d.t_docum and c.n_docum_pro=d.n_docum)",
                             compensacion);
  // Example: a guide of subtype 2 with amount 800 yields 0. A unique invoice of 800 with 300
  // applied and nothing compensated yields 500.
  return Sql(
      "if({} and not (d.t_docum='G' and d.c_subtipo in ('2','3')), d.n_importe - {} - {}, 0)",
      unico, aplicado, compensado);
}

// Debits count +1 and everything else -1. A debit balance of 500 and a credit balance of 200
// therefore sum to 300 owed.
Sql CTACTE::signo_conjunto() const {
  return Sql("if(d.t_docum in {},1,-1)", lista(kDebitos));
}

// Sum of the signed balances of the open confirmed documents that `filtro` keeps.
std::optional<Decimal> CTACTE::saldo_signado(const Sql& filtro) {
  // Only rows whose l_consaldo is set are summed, so a flag left false on an open document drops
  // its balance; reorganizar and RegistrarConSaldo keep the flag current.
  Sql sql("select sum({} * {}) as suma from {} d where d.c_estado='2' and d.l_consaldo",
          signo_conjunto(), saldo_conjunto(), tabla(cTablaCtaCte));
  return suma(sql + filtro, kErrorSaldo);
}

namespace {
// soloVencido takes precedence and compares with the server's current date. An empty limit with
// soloVencido false adds no due-date condition.
Sql filtro_vencimiento(bool soloVencido, Date limite) {
  if (soloVencido) return Sql(" and d.f_vencim<=curdate()");
  if (!limite.empty()) return Sql(" and d.f_vencim<={}", limite);
  return Sql();
}
}  // namespace

Decimal CTACTE::SaldoRUT(std::string_view rut, std::string_view sucursal, bool soloVencido,
                         Date limiteVencim) {
  // A failed read is returned as 0.
  return saldo_rut_leido(rut, sucursal, soloVencido, limiteVencim).value_or(0);
}

std::optional<Decimal> CTACTE::saldo_rut_leido(std::string_view rut, std::string_view sucursal,
                                               bool soloVencido, Date limiteVencim) {
  return saldo_signado(Sql(" and d.rut={} and d.sucursal={}", rut, sucursal) +
                       filtro_vencimiento(soloVencido, limiteVencim));
}

// All counterparts, filtered only by the optional due-date limit, never by overdue-only.
Decimal CTACTE::SaldoFullRUT(Date limiteVencim) {
  return saldo_signado(filtro_vencimiento(false, limiteVencim)).value_or(0);
}

// ---- Sums at full amount and due dates ----------------------------------

std::optional<Decimal> CTACTE::suma_documentos(std::string_view rut, std::string_view sucursal,
                                               Date hasta, const Sql& filtro) {
  // A NULL sum reads as 0, so the count tells "no document" apart.
  Sql sql(
      "select sum(n_importe * if(t_docum in {},01,-01)) as suma, count(*) as cantidad from {} "
      "where rut={} and sucursal={} and c_estado='2'",
      lista(kDebitosSql), tabla(cTablaCtaCte), rut, sucursal);
  // An empty date means documents of every issue date.
  if (!hasta.empty()) sql += Sql(" and f_emision<={}", hasta);
  Lectura lectura = leer(sql + filtro, {});
  // A counterpart whose documents net to 0 still returns 0; only having no confirmed document at
  // all gives no value.
  if (lectura.vacia() || numero(lectura.valor("cantidad")).is_zero()) return std::nullopt;
  return numero(lectura.valor("suma"));
}

std::optional<Decimal> CTACTE::sumaTotalDocum(std::string_view rut, std::string_view sucursal,
                                              Date hasta) {
  return suma_documentos(rut, sucursal, hasta, Sql());
}

// Restricts the sum to the listed types; the sign still comes from kDebitosSql.
std::optional<Decimal> CTACTE::sumaTotalDocum_2(std::string_view rut, std::string_view sucursal,
                                                Date hasta) {
  return suma_documentos(
      rut, sucursal, hasta,
      Sql(" and t_docum in ('F','C','P','D','+','-','I','N','Y','Z','R','S','V')"));
}

// Earliest due date among the open confirmed documents of the listed types.
Date CTACTE::FechaPrimerVencim(std::string_view rut, std::string_view sucursal) {
  Lectura lectura = leer(Sql("select f_vencim from {} where rut={} and sucursal={} and "
                             "c_estado='2' and t_docum in ('F','H','G','B','J','D','E','Q','Z') "
                             "and l_consaldo order by f_vencim limit 1",
                             tabla(cTablaCtaCte), rut, sucursal),
                         kErrorBase);
  // With limit 1 there are zero rows or one, and zero rows give an empty Date.
  return lectura.filas() == 1 ? lectura.valor("f_vencim").as_date() : Date();
}

// With no open document there is nothing overdue: 0 days.
std::int64_t CTACTE::DiasAtrasoPrimerVencim(std::string_view rut, std::string_view sucursal) {
  const Date primero = FechaPrimerVencim(rut, sucursal);
  if (primero.empty()) return 0;
  const Date hoy = FechaActual();
  // Example: a due date ten days before today gives 10. A due date still in the future clamps to
  // 0, and an unknown today also gives 0.
  return hoy.empty() ? 0 : std::max<std::int64_t>(0, hoy - primero);
}

}  // namespace ventas::ctacte
