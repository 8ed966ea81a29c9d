// The product lines of an open sales document: where they are loaded from, the
// checks of the line form, the stock check before a confirmation and the action
// menu (F8) with the entries each state of the document allows. The line screen
// (`BROWS_ITEM`) shows them; what each action writes belongs to the save.
#pragma once

#include <array>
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

// ---- Action menu -----------------------------------------------------------

// The entries of the action menu, numbered as the menu shows them.
enum class AccionDocumento {
  GrabarPendiente = 1,
  ConfirmarImprimir,
  GrabarCambios,
  SalirSinGrabar,
  EliminarPendiente,
  AnularDocumento,
  ReimprimirDocumento,
  EliminarSolicitud,
  EliminarAutorizacion,
  SolicitarAutorizacion,  // credit notes only
  AutorizarImpresion,     // credit notes only
};
inline constexpr int kEntradasAccion = 11;

// The entry's text as the menu shows it.
std::string_view texto_accion(AccionDocumento accion);

// What the enabled entries depend on, read again each time the menu opens.
struct SituacionDocumento {
  std::optional<std::string> estado;  // the stored state; none for a new document
  bool guardado = false;              // the document has an id
  bool solicitud = false;             // an authorisation was requested
  bool autorizado = false;            // ... and granted
  std::string t_docum;
  std::string c_subtipo;
};

// Which entries are enabled; element 0 is entry 1. Entries 10 and 11 are
// enabled only for credit notes.
std::array<bool, kEntradasAccion> entradas_habilitadas(const SituacionDocumento& situacion);

// The stored state and the request and authorisation flags, read again by id in
// one statement (another station may have changed them). A document without an
// id, or whose row is gone, has no state and keeps the flags it has in memory.
db::Result<SituacionDocumento> leer_situacion(const DocumentoVenta& documento);

// Whether confirming or reprinting must wait for item numbers: the client
// requires them and some line has neither a number nor -1.
bool faltan_numeros_item(const DocumentoVenta& documento, AccionDocumento accion);

// Whether a successful entry closes the line screen.
bool cierra_pantalla(AccionDocumento accion);

// ---- Loading the lines -----------------------------------------------------

// The lines stored for a document id, with their products, in one statement.
db::Result<std::vector<LineaDocumento>> lineas_del_documento(std::int64_t n_interno);
// The lines of the document of a type and number (a credit note's invoice);
// when the number repeats, of the latest such document, the one
// `leer_referencia` gives the header.
db::Result<std::vector<LineaDocumento>> lineas_de_factura(std::string_view t_docum,
                                                          std::int64_t n_docum);
// The lines of the chosen guides of the client's branch still to be invoiced
// (the guides `guias_por_facturar` offers), in one statement.
db::Result<std::vector<LineaDocumento>> lineas_de_guias(std::string_view rut,
                                                        std::string_view sucursal,
                                                        const std::vector<std::int64_t>& guias);

// A line of a deferred-dispatch invoice with quantity still to dispatch: the
// line carries the pending quantity as quantity and as largest quantity, and the
// invoice's id as its source.
struct PendienteDespacho {
  LineaDocumento linea;
  Date f_emision;            // the invoice's
  std::int64_t n_docum = 0;  // the invoice's number
  Decimal solicitado;        // the invoice line's quantity
};
db::Result<std::vector<PendienteDespacho>> pendientes_de_despacho(std::string_view rut,
                                                                  std::string_view sucursal);

// A confirmed dispatch guide still to be invoiced.
struct GuiaPendiente {
  Date f_emision;
  std::int64_t n_docum = 0;
};
db::Result<std::vector<GuiaPendiente>> guias_por_facturar(std::string_view rut,
                                                          std::string_view sucursal);

// The client's default discount (0 when the client has none or is not found).
db::Result<Decimal> descuento_cliente(std::string_view rut, std::string_view sucursal);

// ---- The line form ---------------------------------------------------------

// What the line form reads of a product, with its special-tax slot and rate.
struct DatosProducto {
  std::string nombre;
  Decimal precio_lista;
  int impuesto_especial = 0;
  Decimal tasa_impuesto_especial;
  bool controla_stock = false;
};
// Nullopt when the product and formula do not exist.
db::Result<std::optional<DatosProducto>> datos_producto(std::string_view codi_prod,
                                                        std::string_view codi_form);

// Kind of document as the line screen sees it.
struct ClaseDocumento {
  bool factura_guias = false;  // F, E, H or J with subtype "2"
  bool guia_diferida = false;  // G with subtype "3"
  bool mueve_stock = false;
  bool cuenta_corriente = false;
};
// Nullopt for a type and subtype no document may have.
std::optional<ClaseDocumento> clase_documento(std::string_view t_docum, std::string_view c_subtipo);

// A new line: quantity 1, the client's discount, exempt only on an exempt invoice.
LineaDocumento linea_nueva(std::string_view t_docum, Decimal descuento_cliente);

// Leaving the formula field, changed or not: the line takes the product's list
// price, name and tax slot.
void al_salir_formula(LineaDocumento& linea, const DatosProducto& producto);

// The quantity field: more than 0 and, on a deferred-dispatch line, no more than
// what is pending.
bool cantidad_valida(const LineaDocumento& linea, bool guia_diferida);
// Whether the form warns "Stock Insuficiente" (the quantity is still accepted).
bool advertir_stock(const LineaDocumento& linea, const ClaseDocumento& clase,
                    std::string_view t_docum, Decimal stock);
// The warehouse field is entered for guides and for any subtype but "2" and "4".
bool pide_bodega(std::string_view t_docum, std::string_view c_subtipo);
// An item number is -1 (explicitly none) or positive.
bool numero_item_valido(std::int64_t n_item);

// Receipts (and credit notes against a receipt) carry the special tax inside the
// price: the price becomes (p + p*iva% + p*esp%) / (1 + iva%), in whole pesos.
bool incluye_impuesto_especial(const DocumentoVenta& documento);
void aplicar_impuesto_especial(LineaDocumento& linea, Decimal p_iva);

// Removes a line; the only line is blanked instead.
void eliminar_linea(DocumentoVenta& documento, std::size_t indice);

// Stores the form's line: appended when new (dropping the initial blank line),
// replaced otherwise. Returns the index of the stored line.
std::size_t guardar_linea(DocumentoVenta& documento, const LineaDocumento& linea,
                          std::optional<std::size_t> indice);

// The description shown for an item number: "ITEM n: " + the product's name
// when the number is positive.
std::string descripcion_con_item(const LineaDocumento& linea);

// The client's delivery address, comuna and city (blanks when not found).
db::Result<DireccionDespacho> direccion_despacho_cliente(std::string_view rut,
                                                         std::string_view sucursal);

// The warehouses, by number, for the warehouse pick list.
struct Bodega {
  int numero = 0;
  std::string nombre;
};
db::Result<std::vector<Bodega>> bodegas();

// ---- Stock check -----------------------------------------------------------

// A product short of stock in a warehouse: the lines' quantities summed.
struct FaltaStock {
  int bodega = 0;
  std::string codi_prod;
  std::string codi_form;
  std::string nombre;
  Decimal solicitado;
  Decimal stock;
};
// The shortages of the lines with a warehouse whose product's stock is checked,
// quantities summed per warehouse, product and formula, read in one statement.
db::Result<std::vector<FaltaStock>> faltas_de_stock(const std::vector<LineaDocumento>& lineas);

// ---- Credit note against a document ----------------------------------------

enum class ControlReferencia { Valido, NoExiste, Duplicado, NoActivo };
struct DocumentoReferido {
  ControlReferencia control = ControlReferencia::NoExiste;
  Date f_emision;
  bool rut_distinto = false;
};
// The referenced document checked by type and number (any number from 1).
db::Result<DocumentoReferido> controlar_referencia(std::string_view t_docum, std::int64_t n_docum,
                                                   std::string_view rut);
// Observation 1 of an electronic credit note: "TEXTO"/"MONTO"/"ANULA", the date
// and the number, padded to 38.
std::string observacion_referencia(std::string_view eleccion, Date f_emision, std::int64_t n_docum);

// ---- Screens ---------------------------------------------------------------

// How the line screen was opened and how the save's entries are carried out.
struct OpcionesLineas {
  bool nuevo = false;
  bool editable = false;
  std::string estado_lista;  // the list row's state; empty for a new document
  // Carries out an action-menu entry; true when it was done. Without it no
  // entry but "Salir sin grabar los cambios" does anything.
  std::function<bool(AccionDocumento, DocumentoVenta&)> ejecutar;
  // Draws the totals after the lines changed (and once on opening).
  std::function<void(DocumentoVenta&)> mostrar_totales;
  // F2 and F3: the client's balance and sales movements.
  std::function<void(const CabeceraDocumento&)> ver_saldos;
  std::function<void(const CabeceraDocumento&)> ver_movimientos;
  // F1 in the line form's product field: the product list in look-up mode,
  // which types the chosen code and Enter into the field. Without it F1 does
  // what the session's field help does.
  std::function<void()> ayuda_producto;
};

// The line screen. True when an action closed it; false after Esc or when it
// could not open.
bool BROWS_ITEM(DocumentoVenta& documento, const OpcionesLineas& opciones);

// The observation dialog; true when it ran to the end. An electronic credit
// note first asks the document it is issued against ("Contra docum:") and what
// it does to it (TEXTO, MONTO, ANULA), which makes the first observation.
bool INGRESAOBSERV(DocumentoVenta& documento, bool electronico);

// The delivery-address dialog, preset to the client's delivery address; the
// texts as left, also after Esc.
DireccionDespacho GETDIRECCDESPACHO(std::string_view rut, std::string_view sucursal);

// True when every line has stock; otherwise a tone and the "< STOCK INSUFICIENTE >" list.
bool STOCK_OK(const std::vector<LineaDocumento>& lineas);

}  // namespace ventas::documentos
