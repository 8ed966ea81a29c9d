// The input box of the hand-typed document number.
#include "documentos/numeracion.h"
#include "kit/windows.h"

namespace ventas::documentos {

std::optional<std::int64_t> pedir_numero_manual(std::int64_t propuesto) {
  return numero_manual(propuesto,
                       [](const std::string& titulo, const std::string& pregunta,
                          const std::string& valor) -> std::optional<std::string> {
                         // The box gives the empty text when cancelled, which is no number either.
                         return kit::InputBox(pregunta, titulo, valor);
                       });
}

}  // namespace ventas::documentos
