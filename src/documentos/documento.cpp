#include "documentos/documento.h"

#include <algorithm>

#include "base/picture.h"
#include "base/utf8.h"

namespace ventas::documentos {

namespace {

std::string a_ancho(std::string_view text, std::size_t width) {
  std::u32string chars = decode_utf8(text);
  chars.resize(width, U' ');
  return encode_utf8(chars);
}

}  // namespace

Decimal LineaDocumento::neto() const {
  return (cantidad * precio * (Decimal(1) - descuento / Decimal(100))).round(0);
}

std::string linea_mostrada(const LineaDocumento& linea, std::string_view descripcion) {
  std::string texto(descripcion);
  if (linea.n_item > 0) texto = "ITEM " + std::to_string(linea.n_item) + ": " + texto;
  return a_ancho(linea.codi_prod, 9) + " " + a_ancho(linea.codi_form, 3) + " " +
         a_ancho(texto, 37) + " " + format_picture(linea.cantidad, "@E 999,999,999") + " " +
         format_picture(linea.precio, "@E 999,999,999.99") + " " +
         format_picture(linea.descuento, "@E 99.99") + " " + (linea.afecto ? "A" : "E") + " " +
         format_picture(linea.neto(), "@E 999,999,999");
}

}  // namespace ventas::documentos
