// What a sale is checked against before it is stored: the payment values taken
// with it, the client's balances and credit, the sales condition and the price
// margins. The checks and the report are plain functions of what was read, so
// they run without a console; the reads are one constant set of statements
// whatever the client's number of open documents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "db/result.h"
#include "documentos/documento.h"

namespace ventas::autorizaciones {

using documentos::DocumentoVenta;
using documentos::ValorTomado;

inline constexpr char kErrorCondicion[] = "Error en base datos: condiciones de venta";
// A shortfall up to this amount does not count as an unpaid sale (code 5).
inline constexpr int kToleranciaPago = 1000;

struct CondicionVenta {
  std::string codigo;
  std::string descripcion;
  int dias = 0;
  int nivel = 0;
  bool pago = false;   // payment required
  bool docum = false;  // accepts cheques and banker's cheques
  bool activo = false;
};

// The cost and name of one document line, by its position in the document.
struct CostoLinea {
  std::string nombre;
  Decimal costo;
};

// Everything the checks read from the database for one sale.
struct Antecedentes {
  CondicionVenta condicion;
  std::string nombre_cliente;
  Decimal nivel_cliente;   // -1: no limit
  Decimal limite_credito;  // -1: no limit
  Decimal saldo;           // B: the client's balance less the guides being invoiced
  Decimal saldo_vencido;   // O
  Date primer_vencimiento;
  std::int64_t dias_atraso = 0;
  Decimal margen_minimo;
  Decimal margen_maximo;
  std::vector<std::optional<CostoLinea>> costos;  // per line; nothing for a line without product
};

// Reads the antecedents of the sale. A sales condition that is not exactly one
// row gives the error kErrorCondicion.
db::Result<Antecedentes> leer_antecedentes(const DocumentoVenta& documento);

// The codes (ascending digits) that apply to a document type and subtype.
std::string controles_aplicables(std::string_view tipo, std::string_view subtipo);

// The text of a failure code as the warning lists it ("- ..."), and as the
// failed-authorisation box lists it (empty for code 8).
std::string linea_falla(char codigo);
std::string texto_falla_autorizacion(char codigo);

struct MargenLinea {
  std::string nombre;
  Decimal cantidad, precio, descuento;
  Decimal neto, costo, margen;
  bool fuera_de_rango = false;
};
// The margins of the lines that carry a product, in document order.
std::vector<MargenLinea> margenes(const DocumentoVenta& documento, const Antecedentes& a);

struct Evaluacion {
  std::string fallas;         // failed codes, ascending
  Decimal credito_necesario;  // N + B when code 4 failed, else 0
  bool aprobada = false;
};
Evaluacion evaluar_venta(const DocumentoVenta& documento, const std::vector<ValorTomado>& valores,
                         const Antecedentes& a);

// The report of the sale (lines end with CR LF), stored with an authorisation
// and sent in its mails, and the margin text of an on-line request.
std::string informe_venta(const DocumentoVenta& documento, const std::vector<ValorTomado>& valores,
                          const Antecedentes& a, const Evaluacion& e);
std::string detalle_margenes(const DocumentoVenta& documento, const Antecedentes& a);

// An earlier payment of the client that a sale may use: a confirmed 'P' with
// balance whose value is not protested, with what is left of it.
struct Prepago {
  std::int64_t numero = 0;
  Date emision;
  std::string tipo_valor;
  std::string banco;
  std::string n_cheque;
  Date fecha;
  Decimal disponible;
};
db::Result<std::vector<Prepago>> prepagos_cliente(std::string_view rut, std::string_view sucursal);
// The line of the pick list.
std::string linea_prepago(const Prepago& prepago);
// Adds the payment as a value of the sale; "Ya utilizado" when it is already one.
std::optional<std::string> agregar_prepago(std::vector<ValorTomado>& valores,
                                           const Prepago& prepago);

// The label of a value kind in the values list ("Efectivo    ", ...; 12 wide)
// and the list's line for a value: the label and the amount, 26 characters,
// the width of the values list.
std::string etiqueta_valor(std::string_view tipo_valor);
std::string linea_valor(const ValorTomado& valor);

}  // namespace ventas::autorizaciones

namespace ventas::autorizaciones {

// The payment screen of a sale and its checks (pago_factura_pantalla.cpp):
// true when the sale may be stored and printed. The document receives its
// payment values, its key and number (remote request) and the authorisation
// and request flags; `forzar_salida` tells document entry to end.
bool PAGOFACTURA(DocumentoVenta& documento, bool& forzar_salida);
// The failed-authorisation box: the codes 1-7 the authoriser could not clear.
void ALERTAFALLAS(std::string_view codigos);

}  // namespace ventas::autorizaciones
