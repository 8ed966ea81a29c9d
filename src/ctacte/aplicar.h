// The credit application's work: the counterpart's open credits (payments,
// credit notes, other credits) paired with its open debits in memory, and the
// save that writes every pair at once. The screen is aplicar_pantalla.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "ctacte/ctacte.h"

namespace ventas::ctacte {

inline constexpr char kSinSaldoCredito[] = "Sin saldo disponible";
inline constexpr char kSinDebitos[] = "ERROR: No existen débitos pendientes";
inline constexpr char kMismoCheque[] = "ERROR: No se pueden aplicar registros de un mismo cheque";
inline constexpr char kContraGuia[] =
    "No se pueden aplicar pagos contra guías - Estas deben se facturadas";
inline constexpr char kSinAplicaciones[] = "ERROR: No se han aplicado comprobantes";
inline constexpr char kNadaQueAplicar[] = "No existen créditos y/o débitos para aplicar";

// One open document of either side, with what is left of it while pairing.
struct LineaAplicar {
  DocumentoAbierto documento;
  Decimal restante;
};

// A pair made on the screen, written on F8.
struct AplicacionPendiente {
  std::string tipo_credito;
  Numero numero_credito = 0;
  std::string tipo_debito;
  Numero numero_debito = 0;
  Decimal importe;
};

class AplicacionEnCurso {
 public:
  explicit AplicacionEnCurso(const std::vector<DocumentoAbierto>& documentos);

  const std::vector<LineaAplicar>& creditos() const { return creditos_; }
  const std::vector<LineaAplicar>& debitos() const { return debitos_; }
  const std::vector<AplicacionPendiente>& pendientes() const { return pendientes_; }
  Decimal total_creditos() const { return total_creditos_; }
  Decimal total_debitos() const { return total_debitos_; }
  // Nothing to pair when either side is empty.
  bool sin_pares() const { return creditos_.empty() || debitos_.empty(); }

  // Why the credit cannot be chosen; nothing when it can.
  std::optional<std::string> rechazo_credito(std::size_t c) const;
  // Which debits the bar may rest on: those with something left.
  std::vector<bool> debitos_elegibles() const;
  std::optional<std::string> rechazo_par(std::size_t c, std::size_t d) const;
  // The smaller of what is left on both.
  Decimal maximo(std::size_t c, std::size_t d) const;
  // False (and nothing changes) for a refused pair or an amount not above 0
  // or above the maximum.
  bool aplicar(std::size_t c, std::size_t d, Decimal monto);
  std::optional<std::string> rechazo_grabar() const;

  // Emission, type, number and balance (as read, or what is left).
  static std::string linea(const LineaAplicar& linea, bool restante);

 private:
  std::vector<LineaAplicar> creditos_;
  std::vector<LineaAplicar> debitos_;
  std::vector<AplicacionPendiente> pendientes_;
  Decimal total_creditos_;
  Decimal total_debitos_;
};

// Writes the pending pairs, in the order made, through AplicarDocum dated
// `fecha`, as one transaction: the documents involved are locked first, so a
// station applying to them meanwhile is waited for and its applications are
// counted. False when any pair is refused or a statement fails (the message
// already shown); then nothing is written.
bool grabar_aplicaciones(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                         const AplicacionEnCurso& aplicacion, Date fecha);

}  // namespace ventas::ctacte
