/*
 * Runs the document-number dialogs: each one draws a box under a ScreenGuard, edits the numbers
 * with a Gets, and writes only after Enter and a confirmation, through cambiar_numero or
 * grabar_correlativos; each outcome is then reported with MSGBOX2.
 */
#include "documentos/correlativos.h"

#include "base/decimal.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/routines.h"

namespace ventas::documentos {

namespace {

constexpr char kErrorGrabar[] = "ERROR: No se pudo grabar el cambio";
constexpr char kNumeroUsado[] = "ERROR: Número de documento ya existe";
constexpr char kSeparador[] = "====================================";

bool no_negativo(const Decimal& value) {
  return value >= Decimal(0);
}

// Written, refused because the number is taken, or failed.
enum class Cambio { Grabado, Usado, Fallido };

Cambio grabar_numero(const DocumentoListado& documento, std::int64_t numero) {
  db::Result<CambioNumero> cambio = cambiar_numero(documento, numero);
  // A document that is no longer there is reported like a failed write.
  if (!cambio || *cambio == CambioNumero::Inexistente) return Cambio::Fallido;
  return *cambio == CambioNumero::Usado ? Cambio::Usado : Cambio::Grabado;
}

bool informar_cambio(Cambio cambio) {
  // Refused or failed changes return whatever MSGBOX2 gives; only a written change is certain to
  // return true.
  if (cambio == Cambio::Usado) return kit::MSGBOX2(kNumeroUsado);
  if (cambio == Cambio::Fallido) return kit::MSGBOX2(kErrorGrabar);
  kit::MSGBOX2("Cambio grabado correctamente");
  return true;
}

}  // namespace

bool CAMBIANUMDOCUM(DocumentoListado& documento) {
  // With no highlighted document there is nothing to renumber.
  if (documento.n_registro == 0) return false;
  kit::ScreenGuard keep;
  kit::BOX(6, 40, 12, 77, "+gr/bg");
  kit::say(7, 42, "Cambiar Num de documento", "+gr/bg");
  kit::say(8, 41, kSeparador, "+gr/bg");
  // The number is edited as a Decimal so the eight-digit picture applies; the validation allows
  // only numbers above zero.
  Decimal numero(documento.n_docum);
  kit::Gets gets;
  gets.add(10, 42, "NUMERO :", numero, "99999999").valid([&] { return numero > Decimal(0); });
  if (gets.read() != kit::Key::Enter || !kit::CONFIRMA("Reservar grabar cambio")) return false;
  if (!informar_cambio(grabar_numero(documento, numero.to_int()))) return false;
  // The caller's copy changes only after the write succeeded.
  documento.n_docum = numero.to_int();
  return true;
}

bool CAMBIARCORRELATIVO() {
  const std::optional<Correlativos> guardados = correlativos_o_aviso();
  // correlativos_o_aviso has already reported a failed read; this message also covers a paramet
  // with no row.
  if (!guardados) return kit::MSGBOX2("ERROR: No se puede obterner numeración");
  Decimal facturas = guardados->facturas;
  Decimal creditos = guardados->creditos;
  Decimal guias = guardados->guias;
  kit::ScreenGuard keep;
  kit::BOX(6, 30, 12, 67, "+gr/bg");
  kit::say(7, 31, "Correlativos (ultimo num. utilizado)", "+gr/bg");
  kit::say(8, 31, kSeparador, "+gr/bg");
  kit::Gets gets;
  gets.add(9, 32, "FACTURAS  :", facturas, "99999999").valid([&] { return no_negativo(facturas); });
  gets.add(10, 32, "CREDITOS  :", creditos, "99999999").valid([&] {
    return no_negativo(creditos);
  });
  gets.add(11, 32, "G.DESPACHO:", guias, "99999999").valid([&] { return no_negativo(guias); });
  if (gets.read() != kit::Key::Enter || !kit::CONFIRMA("Reservar grabar cambios")) return false;
  const db::Result<bool> grabados = grabar_correlativos(*guardados, {facturas, creditos, guias});
  // False means another station moved one of the changed counters since it was read, so nothing
  // was written; it is reported like an error.
  if (!grabados || !*grabados) return kit::MSGBOX2(kErrorGrabar);
  kit::MSGBOX2("Cambios grabados correctamente");
  return true;
}

bool RESERVARDOCUMVELMORA(std::string_view) {
  return kit::MSGBOX2("Opción desactivada");
}

}  // namespace ventas::documentos
