/*
 * Renders a DTE as the text of the unsigned XML file and writes it, and provides the code lookups
 * and the XML escape used along the way. renderizar drives a private Escritor through sections in
 * a fixed order: IdDoc, Emisor, Receptor, Transporte and Totales inside Encabezado, then each
 * Detalle, each Referencia and Adjuntos. Text values pass through texto(), which trims, puts "?"
 * for characters outside ISO-8859-1, cuts and escapes. en_latin1 then turns the UTF-8 result into
 * one byte per character. generarDTE keeps the text in XML and writes the bytes to the file and to
 * an optional log copy.
 */
#include "dte/dte.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/files.h"
#include "base/text.h"
#include "base/utf8.h"

namespace ventas::dte {

namespace {

// The value written for a zero quantity or price: the schema wants them positive.
constexpr std::string_view kCasiCero = "0.000001";

// A text as an element holds it: trimmed, every character the file's code page
// lacks as "?", control characters (forbidden in XML) as "?", cut to the
// element's maximum (0: none) and only then escaped, so no entity is ever split.
std::string texto(std::string_view valor, std::size_t maximo = 0) {
  valor = trim(valor);
  // Printable ASCII, plus tab and line breaks, skips decoding: one byte is one character, so
  // cutting by bytes honours maximo exactly.
  const bool simple = std::all_of(valor.begin(), valor.end(), [](char c) {
    return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r';
  });
  if (simple) return reemplazaChar(maximo > 0 ? valor.substr(0, maximo) : valor);
  // Any other text is cut by characters, not bytes, so a multibyte character is never split.
  std::u32string caracteres = decode_utf8(valor);
  for (char32_t& c : caracteres) {
    const bool control = c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r';
    // A code point above U+00FF has no ISO-8859-1 byte, so it becomes "?" here; en_latin1 relies
    // on this.
    if (c > 0xFF || control) c = U'?';
  }
  // Example: with maximo 3, "A&BC" keeps "A&B", which is escaped afterwards to "A&amp;B", seven
  // bytes long.
  if (maximo > 0 && caracteres.size() > maximo) caracteres.resize(maximo);
  return reemplazaChar(encode_utf8(caracteres));
}

// Amounts are whole pesos of any size, rates and percentages two decimals.
std::string monto(Decimal valor) {
  // The amount is rounded to whole pesos before printing, so no decimal point is ever written.
  return valor.round(0).to_string(0);
}
std::string tasa(Decimal valor) {
  return valor.to_string(2);
}
// Quantities and prices with two decimals; one that would read as zero is written
// as the smallest positive value.
std::string positivo(Decimal valor) {
  // Example: 0.004 rounds to zero at two decimals and is written as kCasiCero; 1.5 is written with
  // two decimals.
  return valor.round(2).is_zero() ? std::string(kCasiCero) : valor.to_string(2);
}

// The rendered text holds only characters of ISO-8859-1 (texto() sees to it),
// so each two-byte UTF-8 sequence is one byte of the file.
std::string en_latin1(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // Lead bytes 0xC2 and 0xC3 begin the two-byte sequences for U+0080 to U+00FF. Their low two
    // bits and the continuation's six bits form the Latin-1 byte. Example: "é" is C3 A9, giving (3
    // << 6) | 0x29 = 0xE9.
    if (c >= 0xC2 && c <= 0xC3 && i + 1 < utf8.size()) {
      bytes +=
          static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      // ASCII passes through unchanged. The check i + 1 < size leaves a lone lead byte at the end
      // as it is.
      bytes += static_cast<char>(c);
    }
  }
  return bytes;
}

// Lines of the file: three blanks per level, CR LF at the end of each.
class Escritor {
 public:
  void abre(int nivel, std::string_view etiqueta) {
    sangria(nivel);
    texto_ += '<';
    texto_ += etiqueta;
    texto_ += ">\r\n";
  }
  void cierra(int nivel, std::string_view etiqueta) {
    sangria(nivel);
    texto_ += "</";
    texto_ += etiqueta;
    texto_ += ">\r\n";
  }
  // The value goes as given: escaped by the caller when it is a text.
  void elemento(int nivel, std::string_view etiqueta, std::string_view valor) {
    sangria(nivel);
    texto_ += '<';
    texto_ += etiqueta;
    texto_ += '>';
    texto_ += valor;
    texto_ += "</";
    texto_ += etiqueta;
    texto_ += ">\r\n";
  }
  // When the condition is false the whole element, tag included, is left out. The caller has still
  // computed the value.
  void elemento_si(bool condicion, int nivel, std::string_view etiqueta, std::string_view valor) {
    if (condicion) elemento(nivel, etiqueta, valor);
  }
  void linea(std::string_view contenido) {
    texto_ += contenido;
    texto_ += "\r\n";
  }
  // Moves the buffer out. renderizar calls this once, as its last step.
  std::string tomar() { return std::move(texto_); }
  void reservar(std::size_t bytes) { texto_.reserve(bytes); }

 private:
  // Level n indents 3·n blanks; for example, level 2 gives six.
  void sangria(int nivel) { texto_.append(static_cast<std::size_t>(nivel) * 3, ' '); }
  std::string texto_;
};

void id_doc(Escritor& x, const DTE& d) {
  x.abre(2, "IdDoc");
  x.elemento(3, "TipoDTE", std::to_string(d.tipoDTE));
  x.elemento(3, "Folio", std::to_string(d.numFolio));
  x.elemento(3, "FchEmis", formatoFecha(d.fechaEmision));
  // Which optional IdDoc elements appear depends on the code. Only 52 states its transfer kind, 39
  // adds two fixed indicators, and FchVenc is written only for 33 and 34 that have a due date.
  x.elemento_si(d.tipoDTE == 52, 3, "IndTraslado", std::to_string(d.tipoTraslado));
  x.elemento_si(d.tipoDTE == 39, 3, "IndServicio", "3");
  x.elemento_si(d.tipoDTE == 39, 3, "IndMntNeto", "2");
  x.elemento_si(d.formaPago != 0, 3, "FmaPago", std::to_string(d.formaPago));
  x.elemento_si((d.tipoDTE == 33 || d.tipoDTE == 34) && !d.fechaVencim.empty(), 3, "FchVenc",
                formatoFecha(d.fechaVencim));
  x.cierra(2, "IdDoc");
}

void emisor(Escritor& x, const DTE& d) {
  x.abre(2, "Emisor");
  // Each header text is cut to its element's maximum, for example the RUT to 10 characters, before
  // it is escaped.
  x.elemento(3, "RUTEmisor", texto(d.rutEmisor, 10));
  x.elemento(3, "RznSoc", texto(d.nombreEmisor, 100));
  x.elemento(3, "GiroEmis", texto(d.giroEmisor, 80));
  x.elemento(3, "Acteco", texto(d.actEconomica, 6));
  x.elemento(3, "DirOrigen", texto(d.direccionEmisor, 70));
  x.elemento(3, "CmnaOrigen", texto(d.comunaEmisor, 20));
  x.elemento(3, "CiudadOrigen", texto(d.ciudadEmisor, 20));
  x.elemento(3, "CdgVendedor", texto(d.codVendedor, 60));
  x.cierra(2, "Emisor");
}

void receptor(Escritor& x, const DTE& d) {
  x.abre(2, "Receptor");
  x.elemento(3, "RUTRecep", texto(d.rutReceptor, 10));
  x.elemento(3, "RznSocRecep", texto(d.nombreReceptor, 100));
  x.elemento(3, "GiroRecep", texto(d.giroReceptor, 40));
  // Only Contacto is dropped when blank; the other receptor elements are written even when empty.
  x.elemento_si(!trim(d.contactoReceptor).empty(), 3, "Contacto", texto(d.contactoReceptor, 80));
  x.elemento(3, "DirRecep", texto(d.direccionReceptor, 70));
  x.elemento(3, "CmnaRecep", texto(d.comunaReceptor, 20));
  x.elemento(3, "CiudadRecep", texto(d.ciudadReceptor, 20));
  x.cierra(2, "Receptor");
}

void transporte(Escritor& x, const DTE& d) {
  const bool con_traslado = d.tipoDTE == 33 || d.tipoDTE == 34 || d.tipoDTE == 52;
  // Only codes 33, 34 and 52 with a non-blank destination address get a Transporte block.
  if (!con_traslado || trim(d.direccionDestino).empty()) return;
  x.abre(2, "Transporte");
  x.elemento(3, "DirDest", texto(d.direccionDestino, 70));
  x.elemento(3, "CmnaDest", texto(d.comunaDestino, 20));
  x.elemento(3, "CiudadDest", texto(d.ciudadDestino, 20));
  x.cierra(2, "Transporte");
}

void totales(Escritor& x, const DTE& d) {
  x.abre(2, "Totales");
  x.elemento(3, "MntNeto", monto(d.montoNeto));
  x.elemento(3, "MntExe", monto(d.montoExento));
  // Code 34 leaves out both TasaIVA and IVA.
  if (d.tipoDTE != 34) {
    x.elemento(3, "TasaIVA", tasa(d.tasaIVA));
    x.elemento(3, "IVA", monto(d.montoIVA));
  }
  // Each non-zero tax slot becomes its own ImptoReten block, using the code and rate of the same
  // slot. A zero slot writes nothing.
  for (std::size_t s = 0; s < d.montoIMP.size(); ++s) {
    if (d.montoIMP[s].is_zero()) continue;
    x.abre(3, "ImptoReten");
    x.elemento(4, "TipoImp", texto(d.codImpAdic[s], 3));
    x.elemento(4, "TasaImp", tasa(d.porcentCodImp[s]));
    x.elemento(4, "MontoImp", monto(d.montoIMP[s]));
    x.cierra(3, "ImptoReten");
  }
  x.elemento(3, "MntTotal", monto(d.montoTotal));
  x.cierra(2, "Totales");
}

void detalle(Escritor& x, const ItemDTE& item, int numero) {
  x.abre(1, "Detalle");
  x.elemento(2, "NroLinDet", std::to_string(numero));
  // CdgItem appears only for a non-blank code; a blank code type is written as INTERNO.
  if (!trim(item.codigo).empty()) {
    x.abre(2, "CdgItem");
    const bool sin_tipo = trim(item.tipo_codigo).empty();
    x.elemento(3, "TpoCodigo", sin_tipo ? std::string("INTERNO") : texto(item.tipo_codigo, 10));
    x.elemento(3, "VlrCodigo", texto(item.codigo, 35));
    x.cierra(2, "CdgItem");
  }
  x.elemento(2, "NmbItem", texto(item.descripcion, 80));
  x.elemento_si(!trim(item.observacion).empty(), 2, "DscItem", texto(item.observacion, 1000));
  x.elemento(2, "QtyItem", positivo(item.cantidad));
  x.elemento(2, "UnmdItem", texto(item.unidad, 4));
  x.elemento(2, "PrcItem", positivo(item.precio));
  // The gross is rounded to whole pesos first, and the discount amount and MontoItem are both
  // derived from it. Example: 333.33 × 3 = 999.99 becomes 1000; a 10 discount then gives
  // DescuentoMonto 100 and MontoItem 900.
  const Decimal bruto = (item.precio * item.cantidad).round(0);
  const Decimal fraccion = item.descuento / Decimal(100);
  // A percentage that rounds to 0.00 writes neither the percentage nor the amount.
  if (!item.descuento.round(2).is_zero()) {
    x.elemento(2, "DescuentoPct", tasa(item.descuento));
    // The schema wants a positive amount: a discount that rounds to nothing is left out.
    const Decimal descuento = (fraccion * bruto).round(0);
    x.elemento_si(!descuento.is_zero(), 2, "DescuentoMonto", monto(descuento));
  }
  x.elemento_si(!trim(item.cod_imp_adic).empty(), 2, "CodImpAdic", texto(item.cod_imp_adic, 3));
  // MontoItem is always written; without a discount it equals the rounded gross.
  x.elemento(2, "MontoItem", monto(bruto * (Decimal(1) - fraccion)));
  x.cierra(1, "Detalle");
}

// References start at the beginning of the line, as the signing program reads them.
void referencia(Escritor& x, const ReferenciaDTE& ref, int numero) {
  x.abre(0, "Referencia");
  x.elemento(1, "NroLinRef", std::to_string(numero));
  x.elemento(1, "TpoDocRef", texto(ref.tipo, 3));
  x.elemento(1, "FolioRef", texto(ref.folio, 18));
  x.elemento_si(!ref.fecha.empty(), 1, "FchRef", formatoFecha(ref.fecha));
  x.elemento_si(ref.codigo != 0, 1, "CodRef", std::to_string(ref.codigo));
  x.elemento_si(!trim(ref.razon).empty(), 1, "RazonRef", texto(ref.razon, 90));
  x.cierra(0, "Referencia");
}

void adjuntos(Escritor& x, const DTE& d) {
  x.abre(1, "Adjuntos");
  // The table fixes the order of the attachment elements. Its texts are escaped but have no
  // maximum length, and blank ones are skipped.
  const std::array<std::pair<std::string_view, const std::string*>, 8> textos{{
      {"DatoAdj1", &d.datosAdjunto[0]},
      {"DatoAdj2", &d.datosAdjunto[1]},
      {"DatoAdj3", &d.datosAdjunto[2]},
      {"Observacion", &d.observaciones},
      {"Subject", &d.subject},
      {"MailEmisor", &d.mailEmisor},
      {"MailReceptor", &d.mailReceptor},
      {"Impresora", &d.impresora},
  }};
  for (const auto& [etiqueta, valor] : textos)
    x.elemento_si(!trim(*valor).empty(), 2, etiqueta, texto(*valor));
  // Copias appears only for a non-zero count.
  x.elemento_si(d.copias != 0, 2, "Copias", std::to_string(d.copias));
  x.cierra(1, "Adjuntos");
}

}  // namespace

int DTE::addItem() {
  // When the list already holds kMaxItems (60) items it is left unchanged and 0 signals the
  // refusal. Otherwise the result is the new 1-based position, for example 1 for the first item.
  if (getCantItems() >= kMaxItems) return 0;  // "Se ha superado el máximo de items permitidos"
  arrItems.emplace_back();
  return getCantItems();
}

bool DTE::addRefer(std::string_view tipo, std::string_view folio, Date fecha, int codigo,
                   std::string_view razon) {
  if (getCantRefer() >= kMaxRefer) return false;
  // A blank type or folio is refused before anything is stored, the same as a full list.
  if (trim(tipo).empty() || trim(folio).empty()) return false;
  arrRefer.push_back({std::string(tipo), std::string(folio), fecha, codigo, std::string(razon)});
  return true;
}

bool DTE::generarDTE() {
  // XML keeps the UTF-8 text; only the bytes written to disk are converted.
  XML = renderizar(*this);
  std::error_code ignorado;
  // Errors from creating folders go into an error code that is ignored, so they never throw; only
  // the file write decides the result.
  if (!carpetaInput.empty()) std::filesystem::create_directories(carpetaInput, ignorado);
  if (!carpetaLog.empty()) std::filesystem::create_directories(carpetaLog, ignorado);
  const std::string bytes = en_latin1(XML);
  if (!WRITEFILE(nombreArchXML, bytes)) return false;
  // The log copy keeps the file's name. Its write result is not checked, so a failed copy still
  // returns true.
  if (!carpetaLog.empty()) {
    const std::filesystem::path copia =
        std::filesystem::path(carpetaLog) / std::filesystem::path(nombreArchXML).filename();
    WRITEFILE(copia.string(), bytes);
  }
  return true;
}

std::string renderizar(const DTE& d) {
  Escritor x;
  // A size estimate (2048, plus 400 per item and 250 per reference) to avoid repeated growth; it
  // is not a limit.
  x.reservar(2048 + d.arrItems.size() * 400 + d.arrRefer.size() * 250);
  // The declaration promises ISO-8859-1, which is why the file receives en_latin1 of this text
  // rather than the text itself.
  x.linea(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)");
  x.abre(0, "Documento");
  x.abre(1, "Encabezado");
  id_doc(x, d);
  emisor(x, d);
  receptor(x, d);
  transporte(x, d);
  totales(x, d);
  x.cierra(1, "Encabezado");
  // Detail and reference numbers are 1-based positions in their lists.
  for (std::size_t n = 0; n < d.arrItems.size(); ++n)
    detalle(x, d.arrItems[n], static_cast<int>(n) + 1);
  for (std::size_t n = 0; n < d.arrRefer.size(); ++n)
    referencia(x, d.arrRefer[n], static_cast<int>(n) + 1);
  adjuntos(x, d);
  x.cierra(0, "Documento");
  return x.tomar();
}

std::string bytes_archivo(const DTE& dte) {
  return en_latin1(renderizar(dte));
}

std::string formatoFecha(Date fecha) {
  return fecha.iso();
}

std::string reemplazaChar(std::string_view texto) {
  std::string escapado;
  escapado.reserve(texto.size() + 16);
  // A single pass maps each reserved character to its entity, so an "&" produced here is never
  // looked at again.
  for (char c : texto) {
    switch (c) {
      case '&':
        escapado += "&amp;";
        break;
      case '<':
        escapado += "&lt;";
        break;
      case '>':
        escapado += "&gt;";
        break;
      case '"':
        escapado += "&quot;";
        break;
      case '\'':
        escapado += "&apos;";
        break;
      default:
        escapado += c;
    }
  }
  return escapado;
}

std::string nombreDocum(int codigo) {
  static constexpr std::array<std::pair<int, std::string_view>, 20> kNombres{{
      {30, "Factura afecta"},
      {32, "Factura Exenta"},
      {33, "Factura Electrónica"},
      {34, "Factura Electrónica Exenta"},
      {45, "Factura de Compra"},
      {46, "Factura Compra Electrónica"},
      {50, "Guía de Despacho"},
      {52, "Guía Despacho Electrónica"},
      {55, "Nota Débito"},
      {56, "Nota débito Electrónica"},
      {60, "Nota de Crédito"},
      {61, "Nota Crédito Electrónica"},
      {101, "Factura Exportación"},
      {110, "Factura Export Electrónica"},
      {111, "Débito Export Electrónica"},
      {112, "Crédito Export Electrónica"},
      {801, "Orden de Compra"},
      {802, "Nota de Pedido"},
      {803, "Contrato"},
      {914, "Factura Importación"},
  }};
  // A linear search over twenty pairs. An unlisted code, such as 39, gives "Indefinido".
  for (const auto& [numero, nombre] : kNombres)
    if (numero == codigo) return std::string(nombre);
  return "Indefinido";
}

int CONVERTTIPODTE(std::string_view letra) {
  static constexpr std::array<std::pair<std::string_view, int>, 8> kCodigos{{
      {"F", 33},
      {"H", 34},
      {"J", 39},
      {"C", 61},
      {"D", 56},
      {"G", 52},
      {"R", 112},
      {"S", 111},
  }};
  // The letter must match exactly, with case counting and no trimming, so "f" or " F" give 0.
  for (const auto& [tipo, codigo] : kCodigos)
    if (tipo == letra) return codigo;
  return 0;
}

}  // namespace ventas::dte
