// The write-off's progress box and final message.
#include <string>

#include "base/notify.h"
#include "ctacte/baja_saldos.h"
#include "kit/console.h"
#include "kit/routines.h"

namespace ventas::ctacte {

// The progress box lives inside its own block, so the guard's scope ends before the final message
// is shown. The counter on row 16 is refreshed after each document.
void baja_de_saldos(CTACTE& libro) {
  BajaSaldos baja;
  {
    kit::ScreenGuard guarda(14, 30, 18, 70);
    kit::BOX(14, 30, 18, 70);
    kit::say(15, 32, "BAJA DE SALDOS");
    baja = dar_de_baja_saldos(libro, [](int hechos, int total) {
      kit::say(16, 32, std::to_string(hechos) + " / " + std::to_string(total));
      kit::console().refresh();
    });
  }
  notify::console(baja.completa ? std::string("Proceso terminado") : baja_interrumpida(baja));
}

}  // namespace ventas::ctacte
