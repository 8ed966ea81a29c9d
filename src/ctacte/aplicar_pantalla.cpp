// The credit application screen: open credits on the left, open debits on
// the right; Enter on a credit picks the debit and the amount, F8 writes every
// pair made. The rules are AplicacionEnCurso's (aplicar.cpp).
#include <optional>
#include <string>
#include <vector>

#include "base/picture.h"
#include "base/text.h"
#include "ctacte/aplicar.h"
#include "ctacte/ctacte.h"
#include "ctacte/internal/contraparte.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/menus.h"
#include "kit/routines.h"

namespace ventas::ctacte {

namespace {

// The picture is shared by both totals, both balances in the amount box and the amount get, so
// changing it changes every figure on this screen.
constexpr char kImporte[] = "@E 99,999,999,999";
// The debit box is drawn in this colour only while a debit is being chosen; kPlano is used for
// every other drawing.
constexpr char kResaltado[] = "+w/b";
constexpr char kPlano[] = "w/b";
constexpr char kCabecera[] = "Emisión    Documento      Número        Importe";

// One side of the screen: its box, its list and where its total goes.
struct Lado {
  // Each box runs from row 6 to row 32 between these columns. Its header is on row 7, its rules
  // are on rows 8 and 30, and its total is on row 31 at columna_total. The list fills rows 9 to 29
  // inside the box's borders, so the credits list spans columns 2 to 48 and shows 21 lines.
  int izquierda, derecha, columna_total;
  kit::Rect lista() const { return {9, izquierda + 1, 29, derecha - 1}; }
};
constexpr Lado kCreditos{1, 49, 35};
constexpr Lado kDebitos{50, 98, 84};

// The first message goes on the row above the console's last row. The second goes wherever
// kit::MSG puts a message by default.
void mensajes(std::string_view primera, std::string_view segunda) {
  kit::MSG(primera, kit::MAXROW() - 1);
  kit::MSG(segunda);
}

// Compares with the key the console last read. The list callbacks call it on their Exception mode
// to tell which key stopped the list.
bool es_tecla(kit::Key tecla) {
  return kit::console().last_key() == tecla;
}

class PantallaAplicar {
 public:
  PantallaAplicar(CTACTE& libro, std::string rut, std::string sucursal, Date fecha,
                  AplicacionEnCurso aplicacion)
      : libro_(libro),
        rut_(std::move(rut)),
        sucursal_(std::move(sucursal)),
        fecha_(fecha),
        aplicacion_(std::move(aplicacion)) {}

  // Both sides are drawn before the empty check, so a side with no documents already shows its "No
  // se registran" text behind the message box. Only the credits list takes keys; the debits are
  // just printed.
  void correr() {
    dibujar_lado(kCreditos, kPlano, "  No se registran", "Créditos pendientes");
    dibujar_lado(kDebitos, kPlano, " No se registran", "Débitos pendientes");
    if (aplicacion_.sin_pares()) {
      kit::MSGBOX2(kNadaQueAplicar);
      return;
    }
    // Kept in a named vector because the callback rebuilds it after every key, so the remaining
    // amounts show after each pair.
    std::vector<std::string> creditos = lineas(aplicacion_.creditos());
    mostrar(kDebitos, lineas(aplicacion_.debitos()));
    bool salir = false;
    mensajes_creditos();
    kit::choose_from_list(kCreditos.lista(), creditos, [&](kit::ListMode modo, int item, int) {
      if (modo != kit::ListMode::Exception) return kit::ListAnswer::Continue;
      // The list numbers its items from 1 and the sides are indexed from 0, so item 1 is credit 0.
      tecla_credito(static_cast<std::size_t>(item - 1), salir);
      creditos = lineas(aplicacion_.creditos());
      mensajes_creditos();
      // salir becomes true only after a successful F8 save or a confirmed Esc. Any other key keeps
      // the list open.
      return salir ? kit::ListAnswer::Leave : kit::ListAnswer::Continue;
    });
  }

 private:
  // Passes true, so each line shows what is left of its document rather than the balance as read.
  static std::vector<std::string> lineas(const std::vector<LineaAplicar>& lado) {
    std::vector<std::string> textos;
    textos.reserve(lado.size());
    for (const LineaAplicar& linea : lado) textos.push_back(AplicacionEnCurso::linea(linea, true));
    return textos;
  }

  // Compares addresses, so only kCreditos itself picks the credit side. Any other Lado, including
  // a copy of kCreditos, gets the debits.
  const std::vector<LineaAplicar>& documentos(const Lado& lado) const {
    return &lado == &kCreditos ? aplicacion_.creditos() : aplicacion_.debitos();
  }

  Decimal total(const Lado& lado) const {
    return &lado == &kCreditos ? aplicacion_.total_creditos() : aplicacion_.total_debitos();
  }

  // The empty-side texts go on rows 14 and 15, 14 columns into the box, and only when that side
  // has no documents. Redraws pass "" for both texts.
  void dibujar_lado(const Lado& lado, std::string_view color, std::string_view vacio1,
                    std::string_view vacio2) {
    kit::BOX(6, lado.izquierda, 32, lado.derecha, color);
    kit::say(7, lado.izquierda + 1, kCabecera, color);
    kit::DISPLINEA(8, lado.izquierda, lado.derecha, color);
    kit::DISPLINEA(30, lado.izquierda, lado.derecha, color);
    dibujar_total(lado, color);
    if (documentos(lado).empty()) {
      kit::say(14, lado.izquierda + 14, vacio1, color);
      kit::say(15, lado.izquierda + 14, vacio2, color);
    }
  }

  void dibujar_total(const Lado& lado, std::string_view color) {
    kit::say(31, lado.columna_total, format_picture(total(lado), kImporte), color);
  }

  // A side's lines as they stand, without a bar.
  static void mostrar(const Lado& lado, const std::vector<std::string>& textos) {
    // The whole area is cleared first, so rows beyond the last line stay blank. With rows 9 to 29,
    // at most 21 lines show, and lines past the 21st are not drawn.
    const kit::Rect area = lado.lista();
    kit::clear_area(area);
    for (int fila = area.top; fila <= area.bottom; ++fila) {
      const std::size_t i = static_cast<std::size_t>(fila - area.top);
      if (i < textos.size()) kit::say(fila, area.left, textos[i]);
    }
  }

  void mensajes_creditos() {
    mensajes("[↑][↓]",
             "[Enter] Selecciona crédito     [F8] Actualiza Cta.Cte.     [Escape] Cancela");
  }

  // Del and Ctrl+Del do nothing here.
  void tecla_credito(std::size_t c, bool& salir) {
    if (es_tecla(kit::Key::Enter)) {
      aplicar_credito(c);
    } else if (es_tecla(kit::Key::F8)) {
      salir = grabar();
    } else if (es_tecla(kit::Key::Esc)) {
      salir = kit::CONFIRMA("Confirma abandonar pantalla de aplicaciones");
    }
  }

  // A refused credit returns before anything is highlighted. After a debit is chosen or refused,
  // or Esc is pressed, the debit box is redrawn plain, its lines are refreshed and the credit
  // total is redrawn.
  void aplicar_credito(std::size_t c) {
    if (std::optional<std::string> rechazo = aplicacion_.rechazo_credito(c)) {
      kit::MSGBOX2(*rechazo);
      return;
    }
    // elegir_debito fills this with the chosen debit's screen row, and pedir_monto places its box
    // from it.
    int fila = 0;
    const std::optional<std::size_t> d = elegir_debito(fila);
    if (d) {
      if (std::optional<std::string> rechazo = aplicacion_.rechazo_par(c, *d)) {
        kit::MSGBOX2(*rechazo);
      } else {
        pedir_monto(c, *d, fila);
      }
    }
    dibujar_lado(kDebitos, kPlano, "", "");
    mostrar(kDebitos, lineas(aplicacion_.debitos()));
    dibujar_total(kCreditos, kPlano);
  }

  // The debit chosen and its screen row; nothing on Esc.
  std::optional<std::size_t> elegir_debito(int& fila) {
    mensajes("- Aplicar Crédito -",
             "Seleccione el débito donde aplicar     [Enter] Confirma    [Escape] Cancela");
    // The debit box is redrawn highlighted to show the bar is now on the right-hand side.
    dibujar_lado(kDebitos, kResaltado, "", "");
    std::vector<std::string> debitos = lineas(aplicacion_.debitos());
    const int elegido = kit::choose_from_list(
        kDebitos.lista(), debitos,
        [&](kit::ListMode modo, int, int fila_lista) {
          if (modo != kit::ListMode::Exception) return kit::ListAnswer::Continue;
          // Converts the list's own row to a screen row: the list's top row 9 plus a list row of 3
          // gives row 12.
          fila = kDebitos.lista().top + fila_lista;
          if (es_tecla(kit::Key::Enter)) return kit::ListAnswer::Pick;
          return es_tecla(kit::Key::Esc) ? kit::ListAnswer::Leave : kit::ListAnswer::Continue;
        },
        1, 0, aplicacion_.debitos_elegibles());
    // 0 means the list was left with Esc. Any other value is the 1-based position of the chosen
    // debit.
    if (elegido == 0) return std::nullopt;
    return static_cast<std::size_t>(elegido - 1);
  }

  // The box sits 5 rows above the chosen row, clamped at row 0. Row 12 gives a box on rows 7 to
  // 11; row 3 gives rows 0 to 4.
  void pedir_monto(std::size_t c, std::size_t d, int fila) {
    kit::ScreenGuard guarda;
    mensajes("- Aplicar crédito -",
             "Ingrese el importe a aplicar    [Enter] Confirma    [Escape] Cancela");
    const int arriba = std::max(fila - 5, 0);
    kit::BOX(arriba, 43, arriba + 4, 79);
    kit::say(
        arriba + 1, 45,
        "Saldo Disponible   : " + format_picture(aplicacion_.creditos()[c].restante, kImporte));
    kit::say(arriba + 2, 45,
             "Débito Seleccionado: " + format_picture(aplicacion_.debitos()[d].restante, kImporte));
    const Decimal maximo = aplicacion_.maximo(c, d);
    // The amount starts at the maximum, the smaller of the two balances. If the credit has 500
    // left and the debit 300, the amount starts at 300, and the get accepts only values above 0
    // and up to 300.
    Decimal monto = maximo;
    kit::Gets gets;
    gets.add(arriba + 3, 45, "Monto a Aplicar    :", monto, kImporte).valid([&] {
      return monto > 0 && monto <= maximo;
    });
    // aplicar's result is not checked. It refuses an amount outside its own limits itself and
    // changes nothing.
    if (gets.read() != kit::Key::Esc) aplicacion_.aplicar(c, d, monto);
  }

  // A save that fails keeps the pairs on the screen.
  bool grabar() {
    // Checked before the confirmation, so a refusal never asks the user to confirm. Both early
    // returns keep the screen open with every pair made.
    if (std::optional<std::string> rechazo = aplicacion_.rechazo_grabar()) {
      kit::MSGBOX2(*rechazo);
      return false;
    }
    if (!kit::CONFIRMA("Confirma actualizar Cuenta Corriente")) return false;
    return grabar_aplicaciones(libro_, rut_, sucursal_, aplicacion_, fecha_);
  }

  CTACTE& libro_;
  std::string rut_;
  std::string sucursal_;
  Date fecha_;
  AplicacionEnCurso aplicacion_;
};

}  // namespace

// An empty date means today by the console's clock. The screen is built only from the open
// documents that con_documentos_abiertos hands to the callback.
void CTACTE::MenuAplicarDocum(std::string_view rut, std::string_view sucursal, Date fecha) {
  detail::con_documentos_abiertos(
      *this, rut, sucursal, "ERROR: No se pueden obtener datos de Cta.Cte.",
      [&](const std::vector<DocumentoAbierto>& abiertos) {
        PantallaAplicar(*this, std::string(rut), std::string(sucursal),
                        fecha.empty() ? kit::console().clock().today() : fecha,
                        AplicacionEnCurso(abiertos))
            .correr();
      });
}

// Clients and providers both open the same screen through por_contraparte; only the ledger's
// tables differ.
void CTACTE_CLI::PantallaAplicarDocum() {
  detail::por_contraparte(*this, &CTACTE::MenuAplicarDocum);
}

void CTACTE_PRO::PantallaAplicarDocum() {
  detail::por_contraparte(*this, &CTACTE::MenuAplicarDocum);
}

}  // namespace ventas::ctacte
