// The document list of one type: what it shows, how it is searched, and the
// tools its keys open. The logic (lista.cpp) reads the rows in one statement;
// the screen (lista_pantalla.cpp) lays them out and runs the keys.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "db/result.h"
#include "db/sql.h"

namespace ventas::documentos {

// What the list is loaded with. A number other than 0 finds that document and
// ignores the dates and the words; otherwise the documents issued between the
// two dates whose client (name or RUT), salesman name and one of whose lines
// (product description or code) contain every word given.
struct BusquedaDocumentos {
  std::int64_t numero = 0;
  Date desde;
  Date hasta;
  std::vector<std::string> cliente;
  std::vector<std::string> vendedor;
  std::vector<std::string> producto;
  std::string subtipo;  // only this subtype when not empty (F9)
};

// The words of a search field, split at blanks.
std::vector<std::string> palabras(std::string_view texto);

// One row of the list.
struct FilaDocumento {
  std::int64_t n_registro = 0;
  std::string c_subtipo;
  std::string d_subtipo;
  Date fecha;
  std::string hora;  // "hh:mm"
  std::int64_t n_docum = 0;
  std::string rut;
  std::string sucursal;
  std::string nombre_cli;
  std::string vendedor;
  std::string nombre_ven;
  std::string c_estado;
  bool solicitud = false;   // an authorisation was requested
  bool autorizado = false;  // an authorisation was granted
  bool xml_ok = false;      // the electronic file has been written on the server
};

// The statement of the list: one row per document, in issue-date order.
db::Sql consulta_documentos(std::string_view letra, const BusquedaDocumentos& busqueda);
// Runs it (CARGA_DOCUM's query); the error as the server gave it.
db::Result<std::vector<FilaDocumento>> buscar_documentos(std::string_view letra,
                                                         const BusquedaDocumentos& busqueda);

// The row as the list shows it: fields joined by the vertical box line, the
// number blank for a pending document.
std::string linea_documento(const FilaDocumento& fila);
inline constexpr char kEncabezadoLista[] =
    "Fecha      Hora  Tipo         Número Cliente                        Suc Vendedor    Estado  "
    "* OK XML";

// The subtypes F9 filters on for the type: (name, code); empty when the type
// has no filter ("Opción no disponible").
std::vector<std::pair<std::string, std::string>> subtipos_filtro(std::string_view letra);

// A line of a confirmed deferred-dispatch invoice (F, subtype 4) of the client
// not yet fully delivered.
struct DespachoPendiente {
  Date fecha;
  std::int64_t n_docum = 0;
  std::string producto;
  Decimal cantidad;
  Decimal saldo;  // quantity less what was delivered
};
db::Result<std::vector<DespachoPendiente>> despachos_pendientes(std::string_view rut,
                                                                std::string_view sucursal);
// Shows them in a box (F7), or says there are none.
void VERDESPACHOPENDIENTES(std::string_view rut, std::string_view sucursal);

// One client of a balance transfer (Ctrl+Ins) and its side: a debit, or else
// a credit.
struct LadoTraspaso {
  std::string rut;
  std::string sucursal;
  Decimal debito;
  Decimal credito;
};
// Writes an internal debit ("Z") or credit ("Y") for each client, numbered
// after the highest of its letter, both in one transaction.
db::Result<bool> traspasar_saldo(const LadoTraspaso& primero, const LadoTraspaso& segundo);
// The dialog of the transfer (INSERTMULTIDOCUM); true when written.
bool INSERTMULTIDOCUM();

// What the list's keys open that belongs to other modules: the ledger's tools
// and the electronic file. The menu wiring fills them; a tool left empty makes
// its key do nothing, except the report keys (F2, F3, Ctrl+F2, Ctrl+F3, F11,
// Alt+F11, F12, Alt+F12), which then say their screen is not available yet.
struct HerramientasLista {
  using PorCliente = std::function<void(const std::string& rut, const std::string& sucursal)>;
  PorCliente saldos;                                            // F2
  PorCliente movimientos;                                       // F3
  PorCliente informe_saldos;                                    // Ctrl+F2
  PorCliente informe_movimientos;                               // Ctrl+F3
  PorCliente ingresar_pago;                                     // F4
  PorCliente aplicar_documentos;                                // F5
  PorCliente despachos_pendientes;                              // F7
  PorCliente reorganizar_cliente;                               // Ctrl+F1, after its confirmation
  std::function<void(int desde, int hasta)> reorganizar_anios;  // Alt+F1, after its checks
  // F10: the applications of the highlighted document.
  std::function<void(const std::string& rut, const std::string& sucursal, const std::string& letra,
                     std::int64_t numero)>
      aplicaciones;
  // Ctrl+F10: writes the new due date; true when written.
  std::function<bool(const std::string& rut, const std::string& sucursal, const std::string& letra,
                     std::int64_t numero, Date vencimiento)>
      cambiar_vencimiento;
  std::function<void()> libro_iva;      // F11
  std::function<void()> informe_iva;    // Alt+F11
  std::function<void(bool)> rendicion;  // F12 (false), Alt+F12 (true)
  // Alt+F9: the write-off of balances, after "BAJA DE SALDOS" and the
  // supervisor password.
  std::function<void()> baja_saldos;
  // Ctrl+F12: writes the electronic file on the server; true when written.
  std::function<bool(const std::string& letra, std::int64_t numero)> generar_xml;
  // Ins (n_registro 0) and Enter: the header form and the lines of the
  // document, found by its id so that two of the same number never mix.
  std::function<bool(const std::string& letra, std::int64_t n_registro, bool nuevo)> editar;
};

// What a report key shows while its screen is not available.
inline constexpr char kSaldosNoDisponibles[] =
    "Saldos del cliente aún no disponibles en esta versión";
inline constexpr char kLibroIvaNoDisponible[] = "Libro de IVA aún no disponible en esta versión";
inline constexpr char kReporteIvaNoDisponible[] =
    "Reporte de IVA aún no disponible en esta versión";
inline constexpr char kRendicionNoDisponible[] =
    "Rendición de ventas aún no disponible en esta versión";

// The list screen of one document type, until Esc.
bool ABM_DOCUM(std::string_view letra, const HerramientasLista& herramientas);

}  // namespace ventas::documentos
