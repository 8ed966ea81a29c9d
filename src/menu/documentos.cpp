/*
 * Builds the callbacks that let the document screens reach the modules above them: the client
 * ledger, folio alerts, XML generation, line browsing and the issue actions.
 * herramientas_documentos fills the list's tools. Its editar tool carries the header tools made by
 * herramientas_cabecera, and the header's lines tool sets up the options for the line browse on
 * each call. Each ledger tool creates a fresh CTACTE_CLI for its single call, so no ledger object
 * is kept between calls.
 */
#include "menu/documentos.h"

#include "ctacte/baja_saldos.h"
#include "ctacte/ctacte.h"
#include "documentos/cabecera.h"
#include "documentos/lineas.h"
#include "documentos/panel_totales.h"
#include "dte/folios.h"
#include "dte/gendte.h"
#include "emision/acciones.h"
#include "maestros/ayudas.h"

namespace ventas::menu {

namespace {

// The header form's tools; the line screen's action entries are carried out by
// the issuing module.
documentos::HerramientasCabecera herramientas_cabecera() {
  using ctacte::CTACTE_CLI;
  documentos::HerramientasCabecera h;
  h.alerta_folios = [](const std::string& letra) { return dte::ALERTAFOLIOS(letra); };
  h.iva_vigente = [] { return CTACTE_CLI().IvaActual(); };
  h.saldo = [](const std::string& rut, const std::string& sucursal, bool vencido) {
    return CTACTE_CLI().SaldoRUT(rut, sucursal, vencido);
  };
  h.rut_activo = [](const std::string& rut, const std::string& sucursal) {
    return CTACTE_CLI().RutActivo(rut, sucursal);
  };
  // The line screen gets new options on each call. nuevo and editable are passed through as the
  // header gives them, action entries run through emision::ejecutar_accion, F1 opens product help,
  // and the totals panel is redrawn by DSPTOTALES on the same document being browsed.
  h.lineas = [](documentos::DocumentoVenta& documento, bool nuevo, bool editable) {
    documentos::OpcionesLineas opciones;
    opciones.nuevo = nuevo;
    opciones.editable = editable;
    opciones.ejecutar = emision::ejecutar_accion;
    opciones.ayuda_producto = [] { maestros::HELP_F1("", 0, "CPRODUCTO"); };
    opciones.mostrar_totales = [](documentos::DocumentoVenta& d) { documentos::DSPTOTALES(d); };
    documentos::BROWS_ITEM(documento, opciones);
  };
  return h;
}

}  // namespace

// Every tool is a lambda with no state except editar, so copying the returned struct copies no
// ledger object.
documentos::HerramientasLista herramientas_documentos() {
  using ctacte::CTACTE_CLI;
  documentos::HerramientasLista h;
  h.ingresar_pago = [](const std::string& rut, const std::string& sucursal) {
    CTACTE_CLI().IngresarPago(rut, sucursal);
  };
  h.aplicar_documentos = [](const std::string& rut, const std::string& sucursal) {
    CTACTE_CLI().MenuAplicarDocum(rut, sucursal);
  };
  h.aplicaciones = [](const std::string& rut, const std::string& sucursal, const std::string& letra,
                      std::int64_t numero) {
    CTACTE_CLI().MenuDesAplicarDocum(rut, sucursal, letra, numero);
  };
  // Unlike the other ledger tools, this one hands CambiarVencim's result back to the list.
  h.cambiar_vencimiento = [](const std::string& rut, const std::string& sucursal,
                             const std::string& letra, std::int64_t numero, Date vencimiento) {
    return CTACTE_CLI().CambiarVencim(rut, sucursal, letra, numero, vencimiento);
  };
  h.reorganizar_cliente = [](const std::string& rut, const std::string& sucursal) {
    CTACTE_CLI().ReorganizaCtaCte(rut, sucursal);
  };
  h.reorganizar_anios = [](int desde, int hasta) {
    CTACTE_CLI().RangoReorganizaCtaCte(desde, hasta);
  };
  // baja_de_saldos takes the ledger by reference, so it needs a named object instead of the
  // temporaries the other tools use.
  h.baja_saldos = [] {
    CTACTE_CLI libro;
    ctacte::baja_de_saldos(libro);
  };
  h.generar_xml = [](const std::string& letra, std::int64_t numero) {
    return dte::GENERARXML(letra, numero);
  };
  // The header tools are built once, when herramientas_documentos runs, and captured by value, so
  // every document edit reuses that same copy.
  h.editar = [cabecera = herramientas_cabecera()](const std::string& letra, std::int64_t id,
                                                  bool nuevo) {
    return documentos::EDITDOCUM(letra, id, nuevo, cabecera);
  };
  return h;
}

}  // namespace ventas::menu
