// The application detail screen: one document and everything applied to it;
// Enter acts on the line under the bar, and the list is read again after
// each change. The reads and changes are detalle.cpp's.
#include <optional>
#include <string>
#include <vector>

#include "base/picture.h"
#include "base/text.h"
#include "ctacte/ctacte.h"
#include "ctacte/detalle.h"
#include "kit/console.h"
#include "kit/menus.h"
#include "kit/routines.h"
#include "kit/windows.h"

namespace ventas::ctacte {

namespace {

// The list's area, inside the box that dibujar draws and below its two heading rows and rule.
constexpr kit::Rect kLista{10, 15, 28, 86};

// The Enter hint appears only when removal is allowed, which matches MenuDesAplicarDocum ignoring
// Enter otherwise.
std::string pie(bool permitirEliminar) {
  std::string texto = "<↑> <↓>";
  if (permitirEliminar) texto += "  <Enter>Eliminar aplicación";
  return texto + "  <Escape>Salir";
}

void dibujar(bool permitirEliminar) {
  kit::BOX(6, 14, 30, 87);
  kit::say(7, 15, "Fecha de   ┌───────Documento───────┐ ┌───Monto aplicado────┐");
  kit::say(8, 15, "Aplicación Tipo               Número        Debe       Haber       Saldo");
  kit::DISPLINEA(9, 14, 87);
  kit::MSG(pie(permitirEliminar), 29, 15, 72);
}

std::string monto(Decimal saldo) {
  return std::string(trim(format_picture(saldo.abs(), "@E 999,999,999")));
}

class PantallaDetalle {
 public:
  PantallaDetalle(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                  std::string_view tipo, Numero numero)
      : libro_(libro), rut_(rut), sucursal_(sucursal), tipo_(tipo), numero_(numero) {}

  // Enter on the document's own line: what is left of it closed, if the rules allow.
  void cerrar_saldo(const std::vector<LineaDetalle>& lineas) {
    // A difference record already among the lines blocks every other way of closing the remainder.
    if (hay_diferencia(lineas)) {
      kit::MSGBOX2(kYaExisteDiferencia);
      return;
    }
    // The last line's running balance is what is left of the document; lineas is never empty here,
    // because the chosen line came from it.
    const Decimal saldo = lineas.back().saldo;
    switch (cierre_para(tipo_, saldo)) {
      case Cierre::Nada:
        return;
      case Cierre::SignoContrario:
        kit::MSGBOX2(kNoPermitida);
        return;
      case Cierre::Diferencia:
        // The returned number is ignored: a failure has already been shown, and the loop reads the
        // list again either way.
        if (kit::CONFIRMA("Crear registro diferencia de monto por " + monto(saldo)))
          crear_diferencia(libro_, rut_, sucursal_, tipo_, numero_, saldo);
        return;
      case Cierre::Interno:
        crear_interno_con_aviso(saldo);
        return;
    }
  }

  // Sends the chosen line by its kind: a compensation, a '+' or '-' difference record, or else an
  // ordinary application. Only a successful application removal moves the bar, through posicion.
  void quitar(const LineaDetalle& linea, const std::vector<LineaDetalle>& lineas, int& posicion) {
    if (linea.clase == LineaDetalle::Clase::Compensacion) {
      if (linea.contabilizada) {
        kit::MSGBOX2(kCentralizada);
      } else if (kit::CONFIRMA("Eliminar compensación entre cuentas Cliente/Proveedor")) {
        quitar_compensacion(libro_, rut_, sucursal_, tipo_, numero_, linea);
      }
    } else if (linea.tipo_otro == "+" || linea.tipo_otro == "-") {
      if (kit::CONFIRMA("Desea eliminar registro de diferencia"))
        quitar_diferencia(libro_, rut_, sucursal_, linea);
    } else if (hay_diferencia(lineas)) {
      kit::MSGBOX2(kExisteDiferencia);
    } else if (kit::CONFIRMA("Eliminar aplicación de documentos") &&
               quitar_aplicacion(libro_, rut_, sucursal_, linea.registro)) {
      // The removed row shifts the list below it, so the bar goes back to the first line.
      posicion = 1;
    }
  }

 private:
  // Without the permission nothing happens; the notice goes only once the
  // record is applied.
  void crear_interno_con_aviso(Decimal saldo) {
    // The permission is checked before any prompt, so a user without it sees nothing at all.
    if (!puede_crear_interno(libro_)) return;
    if (!kit::CONFIRMA("Crear registro (débito/Crédito interno) por " + monto(saldo) +
                       " para dejar saldo en cero"))
      return;
    const std::string motivo = kit::INPUTMEMO("Motivo");
    // A blank reason cancels before anything is written.
    if (trim(motivo).empty()) return;
    std::optional<Interno> interno = crear_interno(libro_, rut_, sucursal_, tipo_, numero_);
    if (!interno) return;
    // Whether the notice could be sent does not matter to the screen; the record stays applied
    // either way.
    enviar_aviso(aviso_interno(libro_, rut_, sucursal_, tipo_, numero_, *interno, motivo));
  }

  CTACTE& libro_;
  std::string rut_;
  std::string sucursal_;
  std::string tipo_;
  Numero numero_;
};

}  // namespace

// Each pass reads the document's lines again, so the list always reflects the last change. Esc and
// a failed read both end the screen, and every exit returns false.
bool CTACTE::MenuDesAplicarDocum(std::string_view rut, std::string_view sucursal,
                                 std::string_view tipo, Numero numero, bool permitirEliminar,
                                 bool permitirDiferencia) {
  kit::ScreenGuard guarda;
  PantallaDetalle pantalla(*this, rut, sucursal, tipo, numero);
  int posicion = 1;
  while (true) {
    db::Result<std::vector<LineaDetalle>> lineas =
        detalle_documento(*this, rut, sucursal, tipo, numero);
    if (!lineas) {
      kit::MSGBOX2(kErrorDetalle);
      return false;
    }
    // Only the document's own line came back; the message is shown, but the list still opens.
    if (lineas->size() == 1) kit::MSGBOX2(kSinAplicados);
    dibujar(permitirEliminar);
    std::vector<std::string> textos;
    for (const LineaDetalle& linea : *lineas) textos.push_back(linea.texto);
    // The callback acts only on keys the list does not handle itself: Enter picks, Esc leaves, and
    // any other key is ignored. The answer is the 1-based row picked, or 0 on leaving.
    const int elegida = kit::choose_from_list(
        kLista, textos,
        [](kit::ListMode modo, int, int) {
          if (modo != kit::ListMode::Exception) return kit::ListAnswer::Continue;
          const kit::Key tecla = kit::console().last_key();
          if (tecla == kit::Key::Enter) return kit::ListAnswer::Pick;
          return tecla == kit::Key::Esc ? kit::ListAnswer::Leave : kit::ListAnswer::Continue;
        },
        posicion);
    if (elegida == 0) return false;
    posicion = elegida;
    // Without removal permission, a pick only remembers the bar's place before the list is read
    // again.
    if (!permitirEliminar) continue;
    const LineaDetalle& linea = (*lineas)[static_cast<std::size_t>(elegida - 1)];
    if (linea.clase == LineaDetalle::Clase::Propia) {
      if (permitirDiferencia) pantalla.cerrar_saldo(*lineas);
    } else {
      pantalla.quitar(linea, *lineas, posicion);
    }
  }
}

}  // namespace ventas::ctacte
