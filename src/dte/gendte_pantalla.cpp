// What the user sees of the electronic file: the stop windows of a refused
// file, and the box of the server copy's attempts.
#include <chrono>

#include "base/decimal.h"
#include "base/picture.h"
#include "dte/gendte.h"
#include "kit/console.h"
#include "kit/routines.h"
#include "kit/windows.h"

namespace ventas::dte {

namespace {
constexpr int kIntentos = 100;
}  // namespace

std::string GENDTE_XML(const documentos::DocumentoVenta& documento,
                       const ReferenciaNota& referencia, std::string_view carpeta) {
  db::Result<DTE> dte = generar_dte(documento, referencia, carpeta);
  if (!dte) {
    kit::MSGSTOP(dte.error().text);
    return {};
  }
  return dte->XML;
}

void showDTE(const DTE& dte) {
  kit::MSGINFO2("Tipo=" + std::to_string(dte.tipoDTE));
  kit::MSGINFO2("Folio=" + std::to_string(dte.numFolio));
  kit::MSGINFO2("Fecha Emision=" + dte.fechaEmision.dmy());
}

bool GENERARXML(std::string_view letra, std::int64_t numero) {
  kit::ScreenGuard pantalla;
  kit::BOX(16, 30, 20, 82, "+w/r");
  kit::say(18, 32, "Intento de crear archivo XML: ", "+w/r");
  kit::say(18, 66, "<ESCape> Salir", "+w/r");
  bool copiado = false;
  for (int intento = 1; intento <= kIntentos; ++intento) {
    kit::say(18, 62, format_picture(Decimal(intento), "999"), "+w/r");
    db::Result<bool> hecho = copiar_xml_servidor(letra, numero);
    if (hecho.ok()) {
      copiado = *hecho;  // false: no stored text, nothing to try again
      break;
    }
    if (kit::inkey(std::chrono::seconds(1)) == kit::Key::Esc) break;
  }
  if (!copiado) kit::MSGSTOP(kErrorServidor);
  return copiado;
}

}  // namespace ventas::dte
