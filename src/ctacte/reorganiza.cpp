// Rebuilding the open flag of many documents at once, and reserving a
// document number: the ledger's work that shows a box on the console.
#include <array>
#include <optional>

#include "base/notify.h"
#include "base/text.h"
#include "ctacte/ctacte.h"
#include "ctacte/internal/internos.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/routines.h"

namespace ventas::ctacte {

using db::Sql;
using namespace detail;

namespace {
// Where the progress box shows the date reached.
constexpr int kFilaFecha = 16;
constexpr int kColumnaFecha = 59;

void mostrar_avance(Date hasta) {
  if (!kit::has_console()) return;
  kit::say(kFilaFecha, kColumnaFecha, hasta.dmy());
  kit::console().refresh();
}
}  // namespace

// One statement sets the flag of every confirmed row `filtro` keeps from its
// balance, computed on the server exactly as SaldoDocum does.
bool CTACTE::reorganizar(const Sql& filtro) {
  Sql sql("update {} d set d.l_consaldo=(({})<>0) where d.c_estado='2'",
          db::QualifiedName(cTablaCtaCte), saldo_conjunto());
  return leer(sql + filtro, kErrorCtaCte).ok;
}

void CTACTE::ReorganizaCtaCte(std::string_view rut, std::string_view sucursal, int anio,
                              bool mensajeFinal) {
  const bool porRut = !trim(rut).empty();
  if (!porRut && anio == 0) {
    anio = pedir_anio();
    if (anio == 0) return;
  }
  std::optional<kit::ScreenGuard> guarda;
  if (kit::has_console()) {
    guarda.emplace();
    kit::BOX(14, 38, 18, 72);
    kit::say(15, 40, "Reorganizando Ctas.Ctes.");
  }
  bool hecho = true;
  if (porRut) {
    hecho = reorganizar(Sql(" and d.rut={} and d.sucursal={}", rut, sucursal));
  } else {
    // A month per statement: the box can show how far the year has gone.
    for (int mes = 1; mes <= 12 && hecho; ++mes) {
      const Date desde = *Date::from_ymd(anio, mes, 1);
      hecho = reorganizar(
          Sql(" and d.f_emision>={} and d.f_emision<={}", desde, desde.last_of_month()));
      if (hecho) mostrar_avance(desde.last_of_month());
    }
  }
  if (hecho && mensajeFinal) notify::console("Proceso terminado");
}

int CTACTE::pedir_anio() {
  kit::ScreenGuard guarda;
  int anio = kit::console().clock().today().year();
  kit::BOX(10, 30, 12, 62);
  kit::Gets gets;
  gets.add(11, 32, "Año a procesar: ", anio, "9999").valid([&] { return anio > 0; });
  return gets.read() == kit::Key::Esc ? 0 : anio;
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

// The reservation's date, not earlier than the last one used; nothing on Esc.
std::optional<Date> pedir_fecha_reserva(const std::string& titulo, Numero numero, Date ultima) {
  kit::ScreenGuard guarda;
  kit::BOX(10, 25, 15, 70);
  kit::say(11, 27, titulo);
  kit::say(12, 27, "Número:" + std::to_string(numero));
  Date fecha = ultima;
  kit::Gets gets;
  gets.add(13, 27, "Fecha:", fecha, "99/99/9999").valid([&] {
    if (fecha >= ultima) return true;
    notify::console("Fecha no valida");
    return false;
  });
  if (gets.read() != kit::Key::Enter) return std::nullopt;
  return fecha;
}
}  // namespace

bool CTACTE::ReservarDocum(std::string_view tipo) {
  const Contador* contador = contador_de(tipo);
  if (!contador) {
    notify::console("Tipo de documento no permitido");
    return false;
  }
  const db::Name columnaNumero(contador->numero), columnaFecha(contador->fecha);
  Lectura lectura = leer(Sql("select {}, {} from paramet", columnaNumero, columnaFecha),
                         "ERROR: No se puede obterner numeración");
  if (lectura.filas.empty()) return false;
  const Numero guardado = numero(lectura.filas[0][0]).to_int();
  const Numero propuesto = guardado + 1;
  std::optional<Date> fecha = pedir_fecha_reserva("Reservar " + DescripDocum(tipo), propuesto,
                                                  lectura.filas[0][1].as_date());
  if (!fecha || !kit::CONFIRMA("Reservar documento")) return false;
  // Conditional on the number read: another station that took it meanwhile wins.
  std::optional<std::uint64_t> filas =
      ejecutar_contando(Sql("update paramet set {}={}, {}={} where {}={}", columnaNumero, propuesto,
                            columnaFecha, *fecha, columnaNumero, guardado));
  if (!filas || *filas == 0) {
    notify::console("ERROR: No se pudo reservar documento");
    return false;
  }
  return AgregarDocum("", "", tipo, propuesto, *fecha, {}, "", "", 0, 0, 0, 0, 0, 0, 0, 0, "4");
}

void CTACTE_CLI::REORGANIZACTACTE() {
  ReorganizaCtaCte();
}

void REORGANIZACTACTE() {
  CTACTE_CLI().REORGANIZACTACTE();
}

}  // namespace ventas::ctacte
