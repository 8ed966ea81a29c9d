/*
 * Computes a sales document's totals, keeps them on the document and can paint them on console
 * rows 30 to 33. DSPTOTALES stores the result of calcular_totales before drawing, so the panel
 * always shows what the document now holds. The private drawing step clears the area, writes the
 * item count, six labelled amounts and the boxed total, all from that one stored set.
 */
#include "documentos/panel_totales.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/picture.h"
#include "documentos/totales.h"
#include "kit/console.h"
#include "kit/routines.h"

namespace ventas::documentos {

namespace {

constexpr char kImporte[] = "@E 999,999,999";
constexpr char kEtiqueta[] = "w/b";
constexpr char kValor[] = "+bg/n";

// The three label columns of rows 31 and 32; each amount follows its label
// after a blank, and the next label comes five columns after the amount.
constexpr int kColumnas[] = {1, 27, 54};

// The amount's column follows from the label's length: "SubTotal:" (9 characters) at column 1 puts
// the amount at column 11.
void importe(int fila, int columna, std::string_view etiqueta, Decimal valor) {
  kit::say(fila, columna, etiqueta, kEtiqueta);
  kit::say(fila, columna + static_cast<int>(etiqueta.size()) + 1, format_picture(valor, kImporte),
           kValor);
}

// Only lines with a product code count, so empty lines left on the screen add nothing to the item
// count.
int items(const DocumentoVenta& documento) {
  return static_cast<int>(
      std::count_if(documento.lineas.begin(), documento.lineas.end(),
                    [](const LineaDocumento& l) { return !l.codi_prod.empty(); }));
}

void dibujar(const DocumentoVenta& documento, const TotalesDocumento& t) {
  Decimal especiales;
  // The special taxes are shown as a single sum, whatever their number.
  for (const Decimal& impuesto : t.impuestos_especiales) especiales += impuesto;
  kit::clear_area({30, 1, 32, 98}, kEtiqueta);
  kit::say(30, 1, "Items:", kEtiqueta);
  kit::say(30, 8, format_picture(Decimal(items(documento)), "99"), "+bg/b");
  importe(31, kColumnas[0], "SubTotal:", t.subtotal_bruto);
  importe(31, kColumnas[1], "Descuento:", t.descuento);
  importe(31, kColumnas[2], "Impuestos  :", especiales);
  importe(32, kColumnas[0], "Afecto  :", t.neto_afecto);
  importe(32, kColumnas[1], "Exento   :", t.neto_exento);
  importe(32, kColumnas[2], "I.V.A.     :", t.iva);
  kit::BOX(31, 86, 33, 98, "+g/g");
  kit::say(31, 90, "Total", "+w/g");
  kit::say(32, 87, format_picture(t.total, kImporte), "+w/g");
}

}  // namespace

TotalesDocumento DSPTOTALES(DocumentoVenta& documento, bool mostrar) {
  documento.totales = calcular_totales(documento);
  if (mostrar) dibujar(documento, documento.totales);
  return documento.totales;
}

}  // namespace ventas::documentos
