// The boxes of the ledger's rebuild and of the number reservation: the year
// asked, the progress shown, the reservation's date asked and confirmed.
#include <optional>

#include "base/notify.h"
#include "base/text.h"
#include "ctacte/ctacte.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/routines.h"

namespace ventas::ctacte {

namespace {
// Where the progress box shows the date reached.
constexpr int kFilaFecha = 16;
constexpr int kColumnaFecha = 59;

// Without a console this does nothing, so the rebuild can run unattended. The caller passes the
// last day of the month reached, e.g. month 3 shows the 31st of March.
void mostrar_avance(Date hasta) {
  if (!kit::has_console()) return;
  kit::say(kFilaFecha, kColumnaFecha, hasta.dmy());
  kit::console().refresh();
}

// The reservation's date, not earlier than the last one used; nothing on Esc.
std::optional<Date> pedir_fecha_reserva(const std::string& titulo, Numero numero, Date ultima) {
  kit::ScreenGuard guarda;
  kit::BOX(10, 25, 15, 70);
  kit::say(11, 27, titulo);
  kit::say(12, 27, "Número:" + std::to_string(numero));
  // The field starts at the last date used, so simply confirming the default always passes the
  // rule below.
  Date fecha = ultima;
  kit::Gets gets;
  gets.add(13, 27, "Fecha:", fecha, "99/99/9999").valid([&] {
    if (fecha >= ultima) return true;
    notify::console("Fecha no valida");
    return false;
  });
  // Any key that ends the read other than Enter, Esc included, gives no date.
  if (gets.read() != kit::Key::Enter) return std::nullopt;
  return fecha;
}
}  // namespace

void CTACTE::ReorganizaCtaCte(std::string_view rut, std::string_view sucursal, int anio,
                              bool mensajeFinal) {
  // A rebuild by counterpart ignores the year, since reorganizar_cuentas then filters only by rut
  // and branch.
  const bool porRut = !trim(rut).empty();
  if (!porRut && anio == 0) {
    anio = pedir_anio();
    if (anio == 0) return;
  }
  // The box and its guard exist only when there is a console to draw on.
  std::optional<kit::ScreenGuard> guarda;
  if (kit::has_console()) {
    guarda.emplace();
    kit::BOX(14, 38, 18, 72);
    kit::say(15, 40, "Reorganizando Ctas.Ctes.");
  }
  const bool hecho = reorganizar_cuentas(rut, sucursal, anio, [anio](int mes, int) {
    mostrar_avance(Date::from_ymd(anio, mes, 1)->last_of_month());
  });
  // The message appears only when every monthly statement succeeded.
  if (hecho && mensajeFinal) notify::console("Proceso terminado");
}

int CTACTE::pedir_anio() {
  kit::ScreenGuard guarda;
  int anio = kit::console().clock().today().year();
  kit::BOX(10, 30, 12, 62);
  kit::Gets gets;
  gets.add(11, 32, "Año a procesar: ", anio, "9999").valid([&] { return anio > 0; });
  // Esc maps to 0, which ReorganizaCtaCte treats as cancel; the valid rule keeps 0 from being
  // entered as a real year.
  return gets.read() == kit::Key::Esc ? 0 : anio;
}

bool CTACTE::ReservarDocum(std::string_view tipo) {
  return reservar_documento(
      tipo, [](const std::string& titulo, Numero numero, Date ultima) -> std::optional<Date> {
        std::optional<Date> fecha = pedir_fecha_reserva(titulo, numero, ultima);
        // Declining the confirmation returns no date, so reservar_documento stops before it
        // touches the counter.
        if (!fecha || !kit::CONFIRMA("Reservar documento")) return std::nullopt;
        return fecha;
      });
}

void CTACTE_CLI::REORGANIZACTACTE() {
  ReorganizaCtaCte();
}

void REORGANIZACTACTE() {
  CTACTE_CLI().REORGANIZACTACTE();
}

}  // namespace ventas::ctacte
