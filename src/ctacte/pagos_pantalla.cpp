// The payment entry screen: the counterpart's open documents, the value
// entered, and the application step whose final F8 writes the payment. The
// figures and rules are PagoEnCurso's (pagos.cpp); this file lays them out,
// asks the questions and shows the refusals.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/notify.h"
#include "base/picture.h"
#include "base/text.h"
#include "comun/ayuda_sistemas.h"
#include "ctacte/ctacte.h"
#include "ctacte/internal/contraparte.h"
#include "ctacte/pagos.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/menus.h"
#include "kit/routines.h"

namespace ventas::ctacte {

namespace {

// Every amount, shown or typed, uses this one picture, so the totals, the list amounts and the
// entry fields all have the same width.
constexpr char kImporte[] = "@E 99,999,999,999";
// The documents box is drawn plain while values are entered and highlighted once the application
// step starts, which shows the user which of the two lists is active.
constexpr char kResaltado[] = "+w/b";
constexpr char kPlano[] = "w/b";
constexpr char kCabecera[] = "Emisión    Vencim     Documento      Número        Importe";

// The documents box and its list, the values list and where totals go.
constexpr kit::Rect kCajaDocumentos{7, 30, 24, 89};
// Rows 10 to 21 sit inside kCajaDocumentos, below the header at row 8 and the rule at row 9; its
// top also turns a list row into a screen row in aplicacion.
constexpr kit::Rect kListaDocumentos{10, 31, 21, 88};
// The values list fills rows 10 to 15 of the box that dibujar_valores draws from row 7 to row 18.
constexpr kit::Rect kListaValores{10, 2, 15, 27};
// The total debt goes here first; dibujar_aplicados then writes the remaining debt, highlighted,
// over the same spot while payments are applied.
constexpr int kFilaTotal = 23, kColumnaTotal = 75;
// The line index when the list is empty.
constexpr std::size_t kSinLinea = static_cast<std::size_t>(-1);

std::string importe(Decimal monto) {
  return format_picture(monto, kImporte);
}

// The first text goes one row above the last screen row, and the second goes on the row that
// kit::MSG picks when it is given no row.
void mensajes(std::string_view primera, std::string_view segunda) {
  kit::MSG(primera, kit::MAXROW() - 1);
  kit::MSG(segunda);
}

// The list callbacks get no key, so each handler compares the console's last key, which is the key
// that put the list into exception mode.
bool es_tecla(kit::Key tecla) {
  return kit::console().last_key() == tecla;
}

// --- The fields of one value ---

// The text of a required field must not be blank; an amount must be above 0.
kit::GetField::Check requerido(const std::string& texto) {
  // The lambda captures the text by reference and checks it each time it runs, so the string must
  // outlive the Gets. Because it trims first, a field of spaces counts as blank.
  return [&texto] { return !trim(texto).empty(); };
}

void campo_importe(kit::Gets& gets, int fila, std::string_view etiqueta, ValorPago& valor) {
  gets.add(fila, 32, etiqueta, valor.importe, kImporte).valid([&valor] {
    return valor.importe > 0;
  });
}

// The kind's message and fields in a box from `fila`; nothing when left with Esc.
std::optional<ValorPago> pedir_campos(ValorPago valor, int fila) {
  kit::ScreenGuard guarda;
  kit::BOX(fila, 30, fila + 5, 76);
  kit::Gets gets;
  const std::string& tipo = valor.tipo;
  // The branches follow the kind codes: "1" asks only the amount, "2" and "3" ask bank, number,
  // date and amount, "4" asks bank, date and amount, and every other kind ("6", "7") asks a text,
  // a reference and the amount.
  if (tipo == "1") {
    kit::MSG("Ingrese importe    [Escape] Cancela");
    campo_importe(gets, fila + 1, "Importe:", valor);
  } else if (tipo == "2" || tipo == "3") {
    const bool cheque = tipo == "2";
    kit::MSG(cheque ? "Ingrese datos del cheque    [Escape] Cancela"
                    : "Ingrese datos del vale vista    [Escape] Cancela");
    gets.add(fila + 1, 32, cheque ? "Banco    :" : "Banco   :", valor.banco)
        .valid(requerido(valor.banco));
    gets.add(fila + 2, 32, cheque ? "Nº Cheque:" : "Número  :", valor.numero)
        .valid(requerido(valor.numero));
    gets.add(fila + 3, 32, cheque ? "Fecha Vto:" : "Fecha   :", valor.fecha, "99/99/9999")
        .valid([&valor] { return !valor.fecha.empty(); });
    campo_importe(gets, fila + 4, cheque ? "Importe  :" : "Importe :", valor);
  } else if (tipo == "4") {
    kit::MSG("Ingrese importe del deposito    [Escape] Cancela");
    gets.add(fila + 1, 32, "Banco   :", valor.banco).valid(requerido(valor.banco));
    gets.add(fila + 2, 32, "Fecha   :", valor.fecha, "99/99/9999").valid([&valor] {
      return !valor.fecha.empty();
    });
    campo_importe(gets, fila + 3, "Importe :", valor);
  } else {
    const bool compensacion = tipo == "6";
    kit::MSG("Ingrese detalle de la conciliación       [Escape] Cancela");
    gets.add(fila + 1, 32, compensacion ? "Glosa     :" : "Tarjeta   :", valor.banco)
        .valid(requerido(valor.banco));
    if (compensacion) {
      // The "!!!-!!!!!" picture needs all nine positions, so a shorter reference is padded with
      // spaces and a longer one is cut to nine characters.
      valor.numero.resize(9, ' ');
      gets.add(fila + 2, 32, "Referencia:", valor.numero, "!!!-!!!!!");
    } else {
      // The Red Compra reference has neither a picture nor a check, so it may be left blank.
      gets.add(fila + 2, 32, "Referencia:", valor.numero);
    }
    campo_importe(gets, fila + 3, "Importe   :", valor);
  }
  // PgDn ends the group from any field: the checks of the fields it skipped
  // are asked again until every one holds.
  while (gets.read() != kit::Key::Esc) {
    // This repeats the required checks per kind. For example, a cheque left with PgDn before its
    // number was filled fails here, and the group is read again.
    const bool completo = valor.importe > 0 && (tipo == "1" || !trim(valor.banco).empty()) &&
                          ((tipo != "2" && tipo != "3") || !trim(valor.numero).empty()) &&
                          ((tipo != "2" && tipo != "3" && tipo != "4") || !valor.fecha.empty());
    if (completo) return valor;
  }
  // On Esc the edited copy is dropped, so the caller keeps the value it already had.
  return std::nullopt;
}

// The kind chosen from the list of kinds; nothing on Esc.
std::optional<std::string> elegir_tipo() {
  kit::ScreenGuard guarda;
  mensajes("- Ingreso de valor -",
           "[↑][↓]    [Enter] Selecciona tipo de valor    [Escape] Cancela");
  std::vector<std::string> nombres;
  nombres.reserve(kTiposValor.size());
  for (const TipoValor& tipo : kTiposValor) nombres.push_back(" " + std::string(tipo.nombre));
  kit::BOX(9, 30, 16, 46);
  // The list returns a 1-based choice, or 0 on Esc.
  const int elegido = kit::choose_from_list({10, 31, 15, 45}, nombres);
  if (elegido == 0) return std::nullopt;
  // The codes are not in list order ("7" comes before "6"), so the choice is mapped through
  // kTiposValor rather than used as the code.
  return kTiposValor[static_cast<std::size_t>(elegido - 1)].codigo;
}

// --- The screen ---

class PantallaPago {
 public:
  PantallaPago(const CTACTE& libro, std::string rut, std::string sucursal, PagoEnCurso pago)
      : libro_(libro),
        rut_(std::move(rut)),
        sucursal_(std::move(sucursal)),
        pago_(std::move(pago)) {
    // These texts are taken once, before anything is applied, so ver_documentos and F4 always show
    // the balances as they were first read.
    for (std::size_t i = 0; i < pago_.lineas().size(); ++i)
      originales_.push_back(pago_.linea_documento(i));
  }

  // The order matters: draw and browse the documents, warn about credits, then loop in the values
  // list until a payment is saved or the user confirms leaving.
  void correr() {
    dibujar_documentos(kPlano);
    ver_documentos();
    if (pago_.hay_creditos()) kit::MSGBOX2("ATENCION: RUT posee créditos disponibles");
    dibujar_valores();
    std::vector<std::string> items = lineas_valores();
    bool terminado = false;
    kit::choose_from_list(kListaValores, items, [&](kit::ListMode modo, int item, int) {
      // Only keys the list does not use itself reach the handler. After each one the items and
      // totals are rebuilt, so the list shows the change.
      if (modo != kit::ListMode::Exception) return kit::ListAnswer::Continue;
      // With no values the list holds one blank line. Its item 1 becomes index 0, which is not
      // below the number of values, so Enter and Del do nothing there.
      tecla_valores(static_cast<std::size_t>(item - 1), terminado);
      items = lineas_valores();
      dibujar_totales();
      return terminado ? kit::ListAnswer::Leave : kit::ListAnswer::Continue;
    });
  }

 private:
  void dibujar_documentos(std::string_view color) {
    kit::BOX(kCajaDocumentos.top, kCajaDocumentos.left, kCajaDocumentos.bottom,
             kCajaDocumentos.right, color);
    kit::say(8, 31, kCabecera, color);
    kit::DISPLINEA(9, kCajaDocumentos.left, kCajaDocumentos.right, color);
    kit::clear_area(kListaDocumentos);
    kit::say(kFilaTotal, kColumnaTotal, importe(pago_.deuda_total()), color);
    // A negative overdue figure is shown as 0.
    const Decimal vencido = std::max(pago_.deuda_vencida(), Decimal(0));
    kit::say(24, 31, "(Saldo vencido: " + std::string(trim(importe(vencido))) + ")", color);
  }

  // The open documents as read; Enter or Esc leaves.
  void ver_documentos() {
    // With no documents a notice replaces the list, and F4 shows the same notice.
    if (originales_.empty()) {
      kit::say(12, 40, "- NO SE REGISTRAN SALDOS PENDIENTES -");
      return;
    }
    kit::choose_from_list(kListaDocumentos, originales_);
  }

  void dibujar_valores() {
    kit::BOX(7, 1, 18, 28);
    kit::say(8, 2, "Valores            Importe");
    kit::DISPLINEA(9, 1, 28);
    kit::BOX(19, 1, 24, 28);
    kit::DISPLINEA(22, 1, 28);
    dibujar_totales();
    mensajes_valores();
  }

  void mensajes_valores() {
    mensajes("[↑][↓]  [Ins] Agregar   [Del] Elimina   [Enter] Edición",
             "[F4] Saldos    [F8] Aplicar Pago    [Escape] Cancela");
  }

  void dibujar_totales() {
    kit::say(17, 14, importe(pago_.total_valores()));
    kit::say(20, 2, "Total Deuda " + importe(pago_.deuda_total()));
    kit::say(21, 2, "Total Pagos " + importe(pago_.total_valores()));
    // Deuda Final is the debt less the values. For example, a debt of 100,000 with values of
    // 30,000 shows 70,000, and it goes negative when the values exceed the debt.
    kit::say(23, 2, "Deuda Final " + importe(pago_.deuda_total() - pago_.total_valores()));
  }

  std::vector<std::string> lineas_valores() const {
    std::vector<std::string> lineas;
    for (const ValorPago& valor : pago_.valores())
      lineas.push_back(PagoEnCurso::linea_valor(&valor));
    // The blank line keeps the list from being empty, so Ins still reaches the callback when there
    // are no values.
    if (lineas.empty()) lineas.push_back(PagoEnCurso::linea_valor(nullptr));
    return lineas;
  }

  // Esc sets terminado only when the user confirms, and F8 sets it only once the payment is saved.
  // The hints are redrawn at the end because the dialogs replace them.
  void tecla_valores(std::size_t i, bool& terminado) {
    const bool hay_valor = i < pago_.valores().size();
    if (es_tecla(kit::Key::Esc)) {
      terminado = kit::CONFIRMA("Confirma abandonar pantalla de ingreso de pagos");
    } else if (es_tecla(kit::Key::Ins)) {
      agregar_valor();
    } else if (es_tecla(kit::Key::Enter) && hay_valor) {
      // An edit opens the box at row 12, while a new value opens it at row 10. Esc leaves the
      // value unchanged.
      if (std::optional<ValorPago> valor = pedir_campos(pago_.valores()[i], 12))
        pago_.reemplazar_valor(i, std::move(*valor));
    } else if (es_tecla(kit::Key::Del) && hay_valor) {
      pago_.quitar_valor(i);
    } else if (es_tecla(kit::Key::F4)) {
      mensajes("- Ver comprobantes pendientes -", "[↑][↓]    [Escape] Salida");
      ver_documentos();
    } else if (es_tecla(kit::Key::F8)) {
      terminado = aplicacion();
    } else if (es_tecla(kit::ctrl(kit::Key::F6))) {
      comun::HELP_SISTEMAS_VER("IngresarPago");
    } else if (es_tecla(kit::alt(kit::Key::F6))) {
      comun::HELP_SISTEMAS_CFG("IngresarPago");
    }
    mensajes_valores();
  }

  void agregar_valor() {
    // The refusal comes before the kind is chosen, so the user is not asked for anything that
    // cannot be added.
    if (std::optional<std::string> rechazo = pago_.rechazo_nuevo_valor()) {
      kit::MSGBOX2(*rechazo);
      return;
    }
    std::optional<std::string> tipo = elegir_tipo();
    if (!tipo) return;
    // The proposed value arrives with its amount filled in, which the user may change before
    // accepting it.
    if (std::optional<ValorPago> valor = pedir_campos(pago_.valor_propuesto(*tipo), 10))
      pago_.agregar_valor(std::move(*valor));
  }

  // --- The application step: true once the payment is written ---

  bool aplicacion() {
    if (std::optional<std::string> rechazo = pago_.empezar_aplicacion()) {
      kit::MSGBOX2(*rechazo);
      return false;
    }
    kit::ScreenGuard guarda;
    dibujar_documentos(kResaltado);
    // A shorter values box replaces the list: total and applied go on rows 8 and 9, above the rule
    // at row 10, and the available amount goes on row 11.
    kit::BOX(7, 1, 12, 28);
    kit::DISPLINEA(10, 1, 28);
    std::vector<std::string> lineas;
    for (std::size_t i = 0; i < pago_.lineas().size(); ++i)
      lineas.push_back(pago_.linea_documento(i, true));
    bool grabado = false, salir = false;
    // Idle only refreshes the figures. Exception and NoItem both handle keys, and when item is 0
    // (no line) the index is kSinLinea and Enter is ignored, while F5, Del, F4, F8 and Esc still
    // work.
    const auto teclas = [&](kit::ListMode modo, int item, int fila) {
      if (modo == kit::ListMode::Idle) dibujar_aplicados();
      if (modo != kit::ListMode::Exception && modo != kit::ListMode::NoItem)
        return kit::ListAnswer::Continue;
      const std::size_t i = item > 0 ? static_cast<std::size_t>(item - 1) : kSinLinea;
      tecla_aplicacion(i, item > 0, kListaDocumentos.top + fila, grabado, salir);
      // The lines are rewritten in place in the vector the list is showing, so the list shows the
      // new remaining balances. There is one line per document.
      for (std::size_t j = 0; j < pago_.lineas().size(); ++j)
        lineas[j] = pago_.linea_documento(j, true);
      dibujar_aplicados();
      mensajes_aplicacion();
      return salir ? kit::ListAnswer::Leave : kit::ListAnswer::Continue;
    };
    dibujar_aplicados();
    mensajes_aplicacion();
    kit::choose_from_list(kListaDocumentos, lineas, teclas);
    // This is true only after a successful save, which is what lets correr close the screen.
    // Leaving with Esc returns to the values list with everything kept.
    return grabado;
  }

  void mensajes_aplicacion() {
    mensajes("[↑][↓]  [Del] Elimina las aplicaciones",
             "[Enter] Aplica pago   [F4] Saldos   [F8] Actualiza Cta.Cte.   [Escape] Cancela");
  }

  void dibujar_aplicados() {
    kit::say(8, 2, "Total pagos " + importe(pago_.total_valores()));
    kit::say(9, 2, "Aplicados   " + importe(pago_.total_valores() - pago_.disponible()));
    kit::say(11, 2, "Disponible  " + importe(pago_.disponible()));
    kit::say(kFilaTotal, kColumnaTotal, importe(pago_.deuda_restante()), kResaltado);
  }

  void tecla_aplicacion(std::size_t i, bool hay_linea, int fila, bool& grabado, bool& salir) {
    if (es_tecla(kit::Key::Enter) && hay_linea) {
      aplicar_monto(i, fila);
    } else if (es_tecla(kit::Key::F5)) {
      diferencia(i);
    } else if (es_tecla(kit::Key::Del)) {
      pago_.deshacer_aplicaciones();
    } else if (es_tecla(kit::Key::F4)) {
      saldos_originales();
    } else if (es_tecla(kit::Key::F8)) {
      grabado = grabar();
      // A failed save leaves salir false, so the list stays open and F8 can be pressed again.
      salir = grabado;
    } else if (es_tecla(kit::Key::Esc)) {
      salir = kit::CONFIRMA("Confirma abandonar pantalla de aplicaciones de pago");
    }
  }

  void aplicar_monto(std::size_t i, int fila) {
    if (std::optional<std::string> rechazo = pago_.rechazo_aplicar(i)) {
      kit::MSGBOX2(*rechazo);
      return;
    }
    kit::ScreenGuard guarda;
    mensajes("- Aplicar pago -",
             "Ingrese el importe a aplicar    [Enter] Confirma    [Escape] Cancela");
    // The box opens five rows above the line and never above row 0. For example, a line on screen
    // row 12 gets a box from row 7 to row 11, and one on row 3 gets rows 0 to 4.
    const int arriba = std::max(fila - 5, 0);
    kit::BOX(arriba, 42, arriba + 4, 78);
    kit::say(arriba + 1, 44, "Saldo Disponible   : " + importe(pago_.disponible()));
    kit::say(arriba + 2, 44, "Débito Seleccionado: " + importe(pago_.lineas()[i].restante));
    const Decimal maximo = pago_.maximo_aplicable(i);
    // The field starts at the maximum, so Enter alone applies as much as possible. The check
    // refuses an amount that is 0 or less, or above that maximum.
    Decimal monto = maximo;
    kit::Gets gets;
    gets.add(arriba + 3, 44, "Monto a Aplicar    :", monto, kImporte).valid([&] {
      return monto > 0 && monto <= maximo;
    });
    if (gets.read() != kit::Key::Esc) pago_.aplicar(i, monto);
  }

  // With no line under the cursor F5 can still take an over-payment.
  void diferencia(std::size_t i) {
    const PasoDiferencia paso = pago_.diferencia_en(i);
    if (!paso.rechazo.empty()) {
      kit::MSGBOX2(paso.rechazo);
      return;
    }
    // Ninguna means F5 has nothing to do on this line, so nothing is asked. Otherwise the
    // confirmation text names the kind of difference.
    if (paso.tipo == Diferencia::Ninguna) return;
    if (kit::CONFIRMA(paso.tipo == Diferencia::PagadoDeMas
                          ? "Confirma crear cuenta de diferencia (pagado de más)"
                          : "Confirma crear cuenta de diferencia (pagado de menos)"))
      pago_.crear_diferencia(i);
  }

  void saldos_originales() {
    kit::ScreenGuard guarda;
    kit::BOX(7, 15, 24, 74);
    kit::say(8, 16, "Emisión        Vencim Documento      Número        Importe");
    kit::DISPLINEA(9, 15, 74);
    kit::say(23, 49, importe(pago_.deuda_total()));
    std::vector<std::string> lineas = originales_;
    // Only Esc leaves this view. Enter and the other keys keep the list open.
    kit::choose_from_list({10, 16, 21, 73}, lineas, [](kit::ListMode modo, int, int) {
      if (modo != kit::ListMode::Exception && modo != kit::ListMode::NoItem)
        return kit::ListAnswer::Continue;
      return es_tecla(kit::Key::Esc) ? kit::ListAnswer::Leave : kit::ListAnswer::Continue;
    });
  }

  // The figures stay on the screen when the save fails, so it can be tried again.
  bool grabar() {
    // The refusal is checked before the confirmation, so the user is never asked to confirm a
    // payment that cannot be saved.
    if (std::optional<std::string> rechazo = pago_.rechazo_grabar()) {
      kit::MSGBOX2(*rechazo);
      return false;
    }
    if (!kit::CONFIRMA("Confirma actualizar Cuenta Corriente")) return false;
    // No user is passed here, so the rows carry the session's user.
    db::Result<Numero> numero = grabar_pago(libro_, rut_, sucursal_, pago_);
    // On failure the server's or the rule's text is shown, and pago_ is left untouched for another
    // try.
    if (!numero) notify::alert(numero.error().text);
    return numero.ok();
  }

  // The screen only refers to the ledger, so the CTACTE must outlive it. IngresarPago passes *this
  // for the length of the call.
  const CTACTE& libro_;
  std::string rut_;
  std::string sucursal_;
  PagoEnCurso pago_;
  std::vector<std::string> originales_;
};

}  // namespace

// An empty date means the payment is dated today. Today is always passed separately, because it
// decides which documents are overdue.
void CTACTE::IngresarPago(std::string_view rut, std::string_view sucursal, Date fecha) {
  const Date hoy = kit::console().clock().today();
  // The error text and the callback that builds and runs the screen are both handed to
  // con_documentos_abiertos.
  detail::con_documentos_abiertos(*this, rut, sucursal, "ERROR: No se pueden obtener saldos",
                                  [&](const std::vector<DocumentoAbierto>& abiertos) {
                                    PantallaPago(
                                        *this, std::string(rut), std::string(sucursal),
                                        PagoEnCurso(abiertos, fecha.empty() ? hoy : fecha, hoy))
                                        .correr();
                                  });
}

void CTACTE_CLI::PantallaIngresarPagos() {
  // The client ledger and the provider ledger both reach the same IngresarPago through
  // por_contraparte.
  detail::por_contraparte(*this, &CTACTE::IngresarPago);
}

void CTACTE_PRO::PantallaIngresarPagos() {
  detail::por_contraparte(*this, &CTACTE::IngresarPago);
}

}  // namespace ventas::ctacte
