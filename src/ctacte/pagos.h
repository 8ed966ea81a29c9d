// The payment entry's work: the open documents of a counterpart with what is
// being applied to each, the value the cashier entered, the totals the screen
// shows, the rules of every key, and the save that writes it all at once.
// Nothing here draws; the screen (pagos_pantalla.cpp) asks the questions and
// shows the refusals these functions return.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "ctacte/ctacte.h"
#include "db/result.h"

namespace ventas::ctacte {

inline constexpr char kUnSoloValor[] = "ATENCION: Por ahora se puede ingresar un solo valor...";
inline constexpr char kSinPagos[] = "ERROR: No se han ingresado pagos";
inline constexpr char kNoAplicable[] = "No se puede aplicar pago sobre este documento";
inline constexpr char kSinDisponible[] = "Sin saldo disponible - Total de Pagos ya aplicados";
inline constexpr char kQuedaDisponible[] = "ERROR: queda un saldo de pagos disponible";
inline constexpr char kDisponibleYDiferencias[] =
    "ERROR: Queda un saldo de pagos disponible y hay cuentas de diferencias";
inline constexpr char kNoActualizaPago[] = "ERROR: No se puede actualizar pago";

// The kinds of value the entry offers, in the order it lists them.
struct TipoValor {
  const char* codigo;
  const char* nombre;
};
inline constexpr std::array<TipoValor, 6> kTiposValor{{{"1", "Efectivo"},
                                                       {"2", "Cheque"},
                                                       {"3", "Vale Vista"},
                                                       {"4", "Deposito"},
                                                       {"7", "Red Compra"},
                                                       {"6", "Compensación"}}};

// One value of the payment (cash, cheque, deposit...).
struct ValorPago {
  std::string tipo;    // t_valor
  std::string banco;   // d_banco: the bank, the card or the compensation's text
  std::string numero;  // n_cheque: the cheque's or the reference's number
  Date fecha;          // the value's date, also the payment's due date
  Decimal importe;
};

// One open document while the payment is spread.
struct LineaPago {
  DocumentoAbierto documento;
  bool debito = false;
  Decimal pagable;     // its amount when a payment may go to it; 0 for credits and guides
  Decimal restante;    // its balance less what this payment applies to it
  Decimal diferencia;  // the under-payment written off on it (F5)

  Decimal signado() const { return debito ? documento.saldo : -documento.saldo; }
  // Applied by this payment, the written-off difference included.
  Decimal aplicado() const { return documento.saldo - restante; }
};

// What F5 does on a line: the confirmation to ask, or the refusal.
enum class Diferencia { Ninguna, PagadoDeMas, PagadoDeMenos };
struct PasoDiferencia {
  Diferencia tipo = Diferencia::Ninguna;
  std::string rechazo;  // when not empty, shown instead
};

class PagoEnCurso {
 public:
  // `hoy` is the workstation's date, which tells the overdue documents.
  PagoEnCurso(const std::vector<DocumentoAbierto>& documentos, Date fecha_pago, Date hoy);

  const std::vector<LineaPago>& lineas() const { return lineas_; }
  const std::vector<ValorPago>& valores() const { return valores_; }
  Date fecha_pago() const { return fecha_pago_; }

  Decimal deuda_total() const { return deuda_total_; }
  Decimal deuda_vencida() const { return deuda_vencida_; }
  bool hay_creditos() const;
  Decimal total_valores() const;
  Decimal disponible() const { return disponible_; }
  Decimal deuda_restante() const { return deuda_restante_; }
  Decimal total_diferencias() const { return total_diferencias_; }
  Decimal sobrepago() const { return sobrepago_; }

  // --- The values ---
  // Why another value cannot be added; nothing when it can.
  std::optional<std::string> rechazo_nuevo_valor() const;
  // A new value of the kind: blank bank and number, the payment's date, and
  // what is overdue and not yet covered as its amount.
  ValorPago valor_propuesto(std::string_view tipo) const;
  void agregar_valor(ValorPago valor);
  void reemplazar_valor(std::size_t i, ValorPago valor);
  void quitar_valor(std::size_t i);

  // --- The application step (F8 of the values list) ---
  // Starts it from the values entered; the refusal when there is none.
  std::optional<std::string> empezar_aplicacion();
  std::optional<std::string> rechazo_aplicar(std::size_t i) const;
  // What may be applied to the line: the smaller of the available amount and its balance.
  Decimal maximo_aplicable(std::size_t i) const;
  // False (and nothing changes) for an amount not above 0 or above the maximum.
  bool aplicar(std::size_t i, Decimal monto);
  PasoDiferencia diferencia_en(std::size_t i) const;
  // Does what diferencia_en(i) proposed, once the user confirmed it.
  void crear_diferencia(std::size_t i);
  // Del: every application and difference undone.
  void deshacer_aplicaciones();
  std::optional<std::string> rechazo_grabar() const;

  // --- Texts of the lists ---
  // Emission, due date, type, number and signed balance: as first read, or
  // with the balance left while applying.
  std::string linea_documento(std::size_t i, bool restante = false) const;
  // The kind's name and the amount; a blank line of the same width for none.
  static std::string linea_valor(const ValorPago* valor);

 private:
  std::vector<LineaPago> lineas_;
  std::vector<ValorPago> valores_;
  Date fecha_pago_;
  Decimal deuda_total_;
  Decimal deuda_vencida_;
  Decimal disponible_;
  Decimal deuda_restante_;
  Decimal total_diferencias_;
  Decimal sobrepago_;
};

// Writes the payment as one transaction: the payment number taken from the
// company's counter, for each value its payment document, its value row and
// (client ledger, cheque) the cheque twin, then an application to every
// document this payment reached and the open flag of each. Stops at the first
// failure and takes everything back. Writes nothing either when a document's
// balance is no longer the one `pago` read (another station worked on it).
// The payment's number, or the message to show ("Error:;" and the server's
// text, kNoActualizaPago, or "Operación no permitida" for a changed balance).
// The rows carry `usuario`, by default the session's user.
db::Result<Numero> grabar_pago(const CTACTE& libro, std::string_view rut, std::string_view sucursal,
                               const PagoEnCurso& pago, std::string_view usuario = {});

}  // namespace ventas::ctacte
