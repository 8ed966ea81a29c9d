// The sales document while it is open: header, lines, display lines and totals,
// plus what the credit-note reference, the authorisation and the delivery
// address add. The entry screen fills it; the line screen, the save, the payment
// screen and the electronic file read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"

namespace ventas::documentos {

// A value taken with the document by the payment screen.
struct ValorTomado {
  Decimal importe;
  std::string tipo_valor;  // "1" Efectivo, "2" Cheque, ...
  std::string banco;
  std::string n_cheque;
  Date fecha;               // cheque date or due date
  std::int64_t n_anticipo;  // prepayment number; 0 when none
};

struct CabeceraDocumento {
  std::int64_t n_registro = 0;  // 0 until the document is saved
  std::string t_docum;
  std::string c_subtipo;
  std::int64_t n_docum = 0;  // 0 until numbered; negative while pending
  Date f_emision;
  Date f_vencim;
  std::string c_bodega;
  std::string c_bodega_destino;
  std::string rut;
  std::string sucursal;
  std::string c_vendedor;
  std::string c_cond_venta;
  std::string c_orden_compra;
  Decimal p_iva;
  std::vector<std::int64_t> guias;  // guides chosen for an invoice of guides
  std::array<std::string, 4> observaciones;
  std::vector<ValorTomado> valores;
  bool obliga_num_item = false;      // the client's lines carry item numbers
  bool obliga_xml_num_item = false;  // ... and the item number is the file's product code
  Date f_orden_compra;
};

struct LineaDocumento {
  std::string codi_prod;
  std::string codi_form;
  Decimal cantidad;
  Decimal precio;     // unit net price
  Decimal descuento;  // percent
  bool afecto = false;
  std::int64_t n_cuenta = 0;
  Decimal cantidad_maxima;             // pending quantity of a deferred-dispatch line
  std::int64_t n_interno_origen = 0;   // deferred-dispatch source document
  std::int64_t n_registro_origen = 0;  // ... and its line, whose delivery the guide adds to
  std::int64_t n_registro_orden = 0;   // client-order line; 0 when none
  std::int64_t n_item = 0;             // 0 none; -1 explicitly without number
  int bodega = 0;
  // What the line keeps of its product, read with the lines or when the product
  // is typed, so the line list and the totals need no query per line.
  std::string nombre_producto;
  int impuesto_especial = 0;       // the product's special-tax slot; 0 none
  Decimal tasa_impuesto_especial;  // its rate in percent
  bool controla_stock = false;     // the product's stock is checked (l_ctrl_stk)

  // The line's net: quantity by price less the discount, in whole pesos.
  Decimal neto() const;
};

struct TotalesDocumento {
  Decimal iva;
  Decimal neto_afecto;
  Decimal neto_exento;
  Decimal total;
  Decimal subtotal_bruto;
  Decimal descuento;
  std::array<Decimal, 4> impuestos_especiales;
};

// The document a credit note is issued against.
struct ReferenciaDocumento {
  std::int64_t n_docum = 0;
  std::string t_docum;  // F, H or J
};

struct DireccionDespacho {
  std::string direccion;
  std::string comuna;
  std::string ciudad;
};

struct DocumentoVenta {
  CabeceraDocumento cabecera;
  // Never empty: a new document starts with one blank line.
  std::vector<LineaDocumento> lineas{LineaDocumento{}};
  TotalesDocumento totales;
  ReferenciaDocumento referencia;
  bool solicitud = false;   // an authorisation was requested for this document
  bool autorizado = false;  // ... and granted
  DireccionDespacho despacho;
};

// The line as the line list shows it (98 characters): code, formula, description
// (with "ITEM n: " in front when the line has an item number), quantity, price,
// discount, "A"/"E" and the net.
std::string linea_mostrada(const LineaDocumento& linea, std::string_view descripcion);

}  // namespace ventas::documentos
