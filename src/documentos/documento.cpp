/*
 * Computes a line's rounded net and builds the fixed-width row the line list shows, padding text
 * fields and formatting numbers with pictures.
 */
#include "documentos/documento.h"

#include <algorithm>

#include "base/picture.h"
#include "comun/consulta.h"

namespace ventas::documentos {

Decimal LineaDocumento::neto() const {
  // One rounding after the discount: 3 units at 1,250.50 with 10% give 3,376.35, kept as 3,376.
  return (cantidad * precio * (Decimal(1) - descuento / Decimal(100))).round(0);
}

std::string linea_mostrada(const LineaDocumento& linea, std::string_view descripcion) {
  std::string texto(descripcion);
  // Only positive item numbers get the prefix; 0 and -1 show the bare description.
  if (linea.n_item > 0) texto = "ITEM " + std::to_string(linea.n_item) + ": " + texto;
  return comun::ajustado(linea.codi_prod, 9) + " " + comun::ajustado(linea.codi_form, 3) + " " +
         comun::ajustado(texto, 37) + " " + format_picture(linea.cantidad, "@E 999,999,999") + " " +
         format_picture(linea.precio, "@E 999,999,999.99") + " " +
         format_picture(linea.descuento, "@E 99.99") + " " + (linea.afecto ? "A" : "E") + " " +
         format_picture(linea.neto(), "@E 999,999,999");
}

}  // namespace ventas::documentos
