// The application detail's work: one document with every application and
// compensation that moved its balance, and what the detail screen does with
// them (remove one, close a small remainder with a difference record, close a
// larger one with an internal credit or debit and its notice). Each change is
// one transaction. The screen is detalle_pantalla.cpp.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "ctacte/ctacte.h"
#include "db/result.h"

namespace ventas::ctacte {

inline constexpr char kErrorDetalle[] = "Error en base de datos";
inline constexpr char kSinAplicados[] = "No se encuentran registros aplicados";
inline constexpr char kYaExisteDiferencia[] = "Ya existe un registro de diferencia";
inline constexpr char kExisteDiferencia[] = "Error: Existe un registro de diferencia";
inline constexpr char kCentralizada[] =
    "ADVERTENCIA: Aplicación ya fue Centralizada a Contabilidad";
inline constexpr char kNoPermitida[] = "Operación no permitida";
// Up to this remainder a difference record closes the document; above it
// only an internal credit or debit, with its permission.
inline constexpr int kTopeDiferencia = 3000;

// One line of the detail.
struct LineaDetalle {
  // The document itself, one of its applications, or a compensation.
  enum class Clase { Propia, Aplicacion, Compensacion };
  Clase clase = Clase::Propia;
  std::string texto;
  Numero registro = 0;  // n_registro of the application or of the compensation
  std::string tipo_otro;
  Numero numero_otro = 0;
  bool contabilizada = false;  // a compensation already posted to accounting
  Decimal saldo;               // running balance after the line, signed by side
};

// The document's lines, or the error (kErrorDetalle when it is not exactly one
// confirmed row).
db::Result<std::vector<LineaDetalle>> detalle_documento(CTACTE& libro, std::string_view rut,
                                                        std::string_view sucursal,
                                                        std::string_view tipo, Numero numero);

// Whether a difference record ('+' or '-') is among the lines.
bool hay_diferencia(const std::vector<LineaDetalle>& lineas);

// What Enter on the document's own line offers for the remainder `saldo`
// (the last running balance).
enum class Cierre { Nada, Diferencia, Interno, SignoContrario };
Cierre cierre_para(std::string_view tipo, Decimal saldo);

// Difference record of |saldo| numbered after the highest '+'/'-' of the
// ledger, applied to the document. Its number, or nothing (already shown).
std::optional<Numero> crear_diferencia(CTACTE& libro, std::string_view rut,
                                       std::string_view sucursal, std::string_view tipo,
                                       Numero numero, Decimal saldo);

// Whether the user may issue internal credits and debits in this ledger.
bool puede_crear_interno(const CTACTE& libro);

// The internal credit ('Y', for a debit) or debit ('Z', for a credit) that
// takes the document's balance to zero, applied to it.
struct Interno {
  std::string tipo;
  Numero numero = 0;
  Decimal importe;
};
std::optional<Interno> crear_interno(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                                     std::string_view tipo, Numero numero);

// The notice of an internal credit or debit: its subject and its HTML body,
// every text put into it escaped.
struct Aviso {
  std::string asunto;
  std::string cuerpo;
};
Aviso aviso_interno(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                    std::string_view tipo, Numero numero, const Interno& interno,
                    std::string_view motivo);
// Sends it to paramet.mail_alteracion_cuentas; false, sending nothing, when that is empty.
bool enviar_aviso(const Aviso& aviso);

// The removals, each in one transaction; false when nothing changed.
bool quitar_aplicacion(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                       Numero registro);
bool quitar_diferencia(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                       const LineaDetalle& linea);
// The compensation row goes, and both documents (this ledger's and the other
// ledger's) have their open flag recomputed. One posted to accounting since
// the list was read stays, with kCentralizada shown.
bool quitar_compensacion(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                         std::string_view tipo, Numero numero, const LineaDetalle& linea);

}  // namespace ventas::ctacte
