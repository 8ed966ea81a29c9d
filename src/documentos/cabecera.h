// The header form of a sales document (EDITDOCUM): what it reads, the checks
// it makes, and the tools of other modules it runs. The logic (cabecera.cpp)
// reads and checks; the form (cabecera_pantalla.cpp) asks.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "db/result.h"
#include "documentos/documento.h"

namespace ventas::documentos {

inline constexpr char kFacturaInvalida[] = "Se debe indicar una factura valida";
inline constexpr char kFacturaNoExiste[] = "No existe factura indicada";
inline constexpr char kErrorFactura[] = "Error al buscar datos de factura";
inline constexpr char kSaldoVencido[] = "Cliente con saldo vencido - Desea continuar";
inline constexpr char kOrdenConDocumentos[] =
    "Orden de compra ya registra documentos - Desea continuar";

// A document as the form opens it: its header and marks, and its state.
struct DocumentoAbierto {
  DocumentoVenta documento;
  std::string c_estado;
};

// The document of id `n_registro`; nothing when it is gone. The VAT is the
// stored one, or `iva_vigente` for a reserved document.
db::Result<std::optional<DocumentoAbierto>> leer_documento(std::int64_t n_registro,
                                                           Decimal iva_vigente);
// A new document: dates today, state pending, the VAT in force.
DocumentoAbierto documento_nuevo(std::string_view letra, Date hoy, Decimal iva_vigente);

// The header may be changed while pending or reserved, with no authorisation
// requested or granted.
bool cabecera_editable(const DocumentoAbierto& abierto);

// The invoice a credit note is issued against: what the note copies from it.
struct DatosReferencia {
  std::string c_bodega, rut, sucursal, c_vendedor, c_cond_venta, c_orden_compra, c_estado;
  Date f_orden_compra;
};
db::Result<std::optional<DatosReferencia>> leer_referencia(std::string_view letra,
                                                           std::int64_t numero);
// The letter of the WALERT button chosen for the referenced document (1
// "Factura Afecta", 2 "Factura Exenta", 3 "Boleta"); empty for none.
std::string letra_referencia(int boton);
// Copies the referenced invoice's client, salesman, condition and order.
void copiar_referencia(CabeceraDocumento& cabecera, const DatosReferencia& referencia);

// Confirmed documents of the client that carry the purchase order.
db::Result<std::int64_t> documentos_de_orden(std::string_view rut, std::string_view orden);
// Whether new documents check the registered folio ranges first (paramet).
db::Result<bool> control_de_folios();
// The memo kept for the document; empty when none.
db::Result<std::string> observacion_documento(std::string_view letra, std::int64_t numero);

// The missing client data ("Nombre cliente nulo;" ...) from the first five of
// the client's columns (name, giro, address, comuna, city); empty when complete.
std::string datos_cliente_faltantes(const std::vector<std::string>& datos);

// What the form runs that belongs to other modules. An empty tool is skipped.
struct HerramientasCabecera {
  std::function<bool(const std::string& letra)> alerta_folios;  // ALERTAFOLIOS
  std::function<Decimal()> iva_vigente;                         // IvaActual
  // The client's balance, or only what is overdue.
  std::function<Decimal(const std::string& rut, const std::string& sucursal, bool vencido)> saldo;
  std::function<bool(const std::string& rut, const std::string& sucursal)> rut_activo;
  // The line screen (BROWS_ITEM) of the open document.
  std::function<void(DocumentoVenta& documento, bool nuevo, bool editable)> lineas;
};

// The header form: `n_registro` 0 for a new document. False only when the folio
// check refused a new document.
bool EDITDOCUM(std::string_view letra, std::int64_t n_registro, bool nuevo,
               const HerramientasCabecera& herramientas);

}  // namespace ventas::documentos
