// Rebuilding the open flag of many documents at once, and reserving a
// document number: the ledger's work, with the questions and the progress left
// to the caller (the boxes are in reorganiza_pantalla.cpp).
#include <array>
#include <optional>

#include "base/notify.h"
#include "base/text.h"
#include "ctacte/ctacte.h"
#include "ctacte/internal/internos.h"

namespace ventas::ctacte {

using db::Sql;
using namespace detail;

// One statement sets the flag of every confirmed row `filtro` keeps from its
// balance, computed on the server exactly as SaldoDocum does.
bool CTACTE::reorganizar(const Sql& filtro) {
  Sql sql("update {} d set d.l_consaldo=(({})<>0) where d.c_estado='2'",
          db::QualifiedName(cTablaCtaCte), saldo_conjunto());
  return leer(sql + filtro, kErrorCtaCte).ok;
}

bool CTACTE::reorganizar_cuentas(std::string_view rut, std::string_view sucursal, int anio,
                                 const std::function<void(int hechos, int total)>& avance) {
  if (!trim(rut).empty()) return reorganizar(Sql(" and d.rut={} and d.sucursal={}", rut, sucursal));
  // A month per statement, so the caller can show how far the year has gone.
  constexpr int kMeses = 12;
  for (int mes = 1; mes <= kMeses; ++mes) {
    const Date desde = *Date::from_ymd(anio, mes, 1);
    if (!reorganizar(Sql(" and d.f_emision>={} and d.f_emision<={}", desde, desde.last_of_month())))
      return false;
    if (avance) avance(mes, kMeses);
  }
  return true;
}

void CTACTE::RangoReorganizaCtaCte(int, int) {
  notify::console("Operación Suspendida...");
}

namespace {
struct Contador {
  char tipo;
  const char* numero;
  const char* fecha;
};
constexpr std::array<Contador, 7> kContadores{{{'G', "N_GUIA", "F_ULT_GUI"},
                                               {'F', "N_FACTURA", "F_ULT_FAC"},
                                               {'H', "N_FAC_EXENTA_E", "F_ULT_FAC"},
                                               {'J', "N_BOLETA_E", "F_ULT_FAC"},
                                               {'E', "N_FACT_EXP", "F_ULT_EXP"},
                                               {'D', "N_DEBITO", "F_ULT_DEB"},
                                               {'C', "N_CREDITO", "F_ULT_CRE"}}};

const Contador* contador_de(std::string_view tipo) {
  for (const Contador& contador : kContadores)
    if (tipo.size() == 1 && contador.tipo == tipo[0]) return &contador;
  return nullptr;
}
}  // namespace

bool CTACTE::reservar_documento(std::string_view tipo, const PideFechaReserva& pedir_fecha) {
  const Contador* contador = contador_de(tipo);
  if (!contador) {
    notify::console("Tipo de documento no permitido");
    return false;
  }
  const db::Name columnaNumero(contador->numero), columnaFecha(contador->fecha);
  Lectura lectura = leer(Sql("select {}, {} from paramet", columnaNumero, columnaFecha),
                         "ERROR: No se puede obterner numeración");
  if (lectura.vacia()) return false;
  const Numero guardado = numero(lectura.valor(columnaNumero.text)).to_int();
  const Numero propuesto = guardado + 1;
  std::optional<Date> fecha = pedir_fecha("Reservar " + DescripDocum(tipo), propuesto,
                                          lectura.valor(columnaFecha.text).as_date());
  if (!fecha) return false;
  // The counter and the reserved row together, after the question: no
  // transaction waits on the user. Conditional on the number read: another
  // station that took it meanwhile wins.
  return en_una_transaccion([&] {
    std::optional<std::uint64_t> filas =
        ejecutar_contando(Sql("update paramet set {}={}, {}={} where {}={}", columnaNumero,
                              propuesto, columnaFecha, *fecha, columnaNumero, guardado));
    // A deadlock is tried again without a word.
    if (!filas && transaccion_ && reintentable(transaccion_->error_number())) return false;
    if (!filas || *filas == 0) {
      notify::console("ERROR: No se pudo reservar documento");
      return false;
    }
    return AgregarDocum("", "", tipo, propuesto, *fecha, {}, "", "", 0, 0, 0, 0, 0, 0, 0, 0, "4");
  });
}

}  // namespace ventas::ctacte
