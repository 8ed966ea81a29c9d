// The electronic tax document file: the unsigned XML that the signing program
// picks up from the input folder. `DTE` holds what the file says and renders it
// byte for byte (ISO-8859-1, CR LF, three blanks per level); it reads nothing
// from the database, so the sales documents, the reprint and the guides share it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"

namespace ventas::dte {

// One detail line of the file.
struct ItemDTE {
  std::string codigo;
  std::string descripcion;
  std::string observacion;
  Decimal cantidad;
  std::string unidad;
  Decimal precio;
  Decimal descuento;  // percent
  std::string tipo_codigo;
  std::string cod_imp_adic;  // the tax service's code of the line's additional tax
};

// A document the file refers to: its tax-document code ("33", "801", ...), its
// folio (a number or a purchase-order text), date, reference code and reason.
struct ReferenciaDTE {
  std::string tipo;
  std::string folio;
  Date fecha;
  int codigo = 0;
  std::string razon;
};

class DTE {
 public:
  static constexpr int kMaxItems = 60;
  static constexpr int kMaxRefer = 40;

  std::string XML;  // the rendered text (UTF-8; the file holds it in ISO-8859-1)
  std::string nombreArchXML;
  std::string carpetaInput;
  std::string carpetaLog;
  int tipoDTE = 0;
  std::int64_t numFolio = 0;
  Date fechaEmision;
  int tipoDespacho = 0;  // kept, not rendered
  int tipoTraslado = 0;
  int formaPago = 0;
  Date fechaVencim;
  std::string codVendedor;
  std::string rutEmisor, nombreEmisor, giroEmisor, actEconomica, direccionEmisor, comunaEmisor,
      ciudadEmisor;
  std::string rutReceptor, nombreReceptor, giroReceptor, contactoReceptor, direccionReceptor,
      comunaReceptor, ciudadReceptor;
  std::string direccionDestino, comunaDestino, ciudadDestino;
  Decimal montoNeto, montoExento, tasaIVA, montoIVA;
  std::array<Decimal, 4> montoIMP;
  Decimal montoTotal;
  std::array<std::string, 4> codImpAdic;
  std::array<Decimal, 4> porcentCodImp;
  std::array<std::string, 6> datosAdjunto;
  std::string observaciones;
  std::string mailEmisor, mailReceptor, subject;
  std::string impresora;
  int copias = 0;
  std::vector<ItemDTE> arrItems;
  std::vector<ReferenciaDTE> arrRefer;

  // Appends a blank line; its position (1-based), or 0 when the file is full.
  int addItem();
  int getCantItems() const { return static_cast<int>(arrItems.size()); }
  static int getMaxItem() { return kMaxItems; }
  // Appends a reference when code and folio are given and there is room.
  bool addRefer(std::string_view tipo, std::string_view folio, Date fecha = {}, int codigo = 0,
                std::string_view razon = {});
  int getCantRefer() const { return static_cast<int>(arrRefer.size()); }
  static int getMaxRefer() { return kMaxRefer; }

  // Renders XML and writes the file, then its copy in the log folder (when set);
  // creates both folders. True when the file itself was written.
  bool generarDTE();
  // The hook for checks before the file is written; every document passes.
  bool validarDTE() const { return true; }
};

// The text of the file, in UTF-8; what the file holds is this text in ISO-8859-1.
std::string renderizar(const DTE& dte);
// The bytes of the file.
std::string bytes_archivo(const DTE& dte);

// "YYYY-MM-DD".
std::string formatoFecha(Date fecha);
// The XML escape of the five reserved characters; "&" first, so nothing is escaped twice.
std::string reemplazaChar(std::string_view texto);
// Name of a tax-document code; "Indefinido" for an unknown one.
std::string nombreDocum(int codigo);
// The tax-document code of a type letter: F 33, H 34, J 39, C 61, D 56, G 52,
// R 112, S 111; 0 for any other.
int CONVERTTIPODTE(std::string_view letra);

}  // namespace ventas::dte
