/*
 * Draws the stock side panel: a frame whose title carries the product's unit, one line per
 * warehouse from stock_de_bodegas, then blocks of warnings about pending transfers. The screen
 * under the panel is kept in the shared context, so GRABAPANTALLASTOCK has to run before VERSTK
 * draws if RECUPERAPANTALLASTOCK is to put that screen back. The restore also forgets the image,
 * so the next save captures the area afresh.
 */
#include "comun/panel_stock.h"

#include <optional>
#include <string>
#include <vector>

#include "base/picture.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "comun/contexto.h"
#include "comun/lookups.h"
#include "comun/stock.h"
#include "kit/console.h"
#include "kit/routines.h"

namespace ventas::comun {

namespace {

// One rectangle frames the panel, bounds its lines (the last row written is bottom - 1) and is the
// area saved and restored.
constexpr kit::Rect kPanel{3, 1, 34, 25};
constexpr char kColor[] = "w/g";
// Below the title on row 4 and the separator on row 5.
constexpr int kPrimeraLinea = 6;

// The image lives in the shared context rather than in this file, so it survives between calls and
// between screens.
std::optional<kit::ScreenRegion>& pantalla_guardada() {
  return contexto().bajo_panel_stock;
}

// A stock that cannot be read shows no warehouses.
std::vector<StockEnBodega> leer_bodegas(std::string_view type, std::string_view code,
                                        std::string_view formula, bool onlyNonZero) {
  db::Result<std::vector<StockEnBodega>> bodegas =
      stock_de_bodegas(type, code, formula, onlyNonZero);
  return bodegas ? std::move(*bodegas) : std::vector<StockEnBodega>();
}

// The warning lines under the warehouses, each block after its own separator
// (an empty text marks a separator).
std::vector<std::string> avisos(std::string_view type, std::string_view code,
                                std::string_view formula) {
  std::vector<std::string> lines;
  // Each block starts with an empty text, so dibujar_lineas draws a separator before it. The
  // second block is checked only for type "P".
  if (EXISTEN_TRANSF_PEND(type, code, formula, true))
    lines.insert(lines.end(),
                 {"", "ATENCION", "Existen transferencias", "pendientes de este", "producto"});
  if (type == "P" && EXISTEN_TRANSF_PEND(type, code, formula, false))
    lines.insert(lines.end(), {"", "ATENCION", "Existen transferencias", "pendientes de este",
                               "producto con fórmulas", "diferentes"});
  return lines;
}

void dibujar_marco(std::string_view unidad) {
  kit::BOX(kPanel.top, kPanel.left, kPanel.bottom, kPanel.right, kColor);
  constexpr std::string_view kTitulo = "Bodega       Stock(";
  // "Bodega       Stock(" is 19 wide, so the unit starts at column 21; with a unit "KG" the ")"
  // lands at column 23.
  const int col_unidad = 2 + kit::text_width(kTitulo);
  kit::say(4, 2, kTitulo, kColor);
  kit::say(4, col_unidad, unidad, "+w/g");
  kit::say(4, col_unidad + kit::text_width(unidad), ")", kColor);
  kit::DISPLINEA(5, kPanel.left, kPanel.right, kColor);
}

void dibujar_bodega(int row, const StockEnBodega& line) {
  kit::say(row, 2, ajustado(line.nombre, 11), "+gr/g");
  // A negative balance gets its own colour.
  kit::say(row, 13, format_picture(line.stock, "@E 9,999,999.99"),
           line.stock < 0 ? "+bg/g" : "+w/g");
}

// Warehouses first, as many as leave room for the warnings above the bottom frame.
void dibujar_lineas(const std::vector<StockEnBodega>& bodegas,
                    const std::vector<std::string>& warnings) {
  // For example, with bottom 34 the last row is 33. With one 5-line warning block, warehouses fill
  // rows 6 to 28 (23 lines) and the warnings fill rows 29 to 33, so the frame's bottom edge is
  // never overwritten.
  const int last = kPanel.bottom - 1;
  int row = kPrimeraLinea;
  for (const StockEnBodega& line : bodegas) {
    if (row + static_cast<int>(warnings.size()) > last) break;
    dibujar_bodega(row++, line);
  }
  for (const std::string& text : warnings) {
    // Warnings that do not fit are cut at the last row.
    if (row > last) break;
    if (text.empty()) {
      kit::DISPLINEA(row++, kPanel.left, kPanel.right, kColor);
    } else {
      kit::say(row++, 2, text, "+gr/g");
    }
  }
}

}  // namespace

// The frame is always drawn, even with a blank type or code. A stock that fails to read leaves the
// frame with no lines and shows no message.
void VERSTK(std::string_view type, std::string_view code, std::string_view formula,
            bool onlyNonZero) {
  dibujar_marco(trim(UNIDAD_MEDIDA(type, code, formula)));
  if (!trim(type).empty() && !trim(code).empty())
    dibujar_lineas(leer_bodegas(type, code, formula, onlyNonZero), avisos(type, code, formula));
  kit::console().refresh();
}

// The returned reference stays valid only until a reset or RECUPERAPANTALLASTOCK clears the kept
// image.
const kit::ScreenRegion& GRABAPANTALLASTOCK(bool reset) {
  std::optional<kit::ScreenRegion>& saved = pantalla_guardada();
  if (reset) saved.reset();
  if (!saved) saved = kit::console().screen().save(kPanel);
  return *saved;
}

// With nothing kept, this does nothing and still returns true.
bool RECUPERAPANTALLASTOCK() {
  std::optional<kit::ScreenRegion>& saved = pantalla_guardada();
  if (saved) kit::console().screen().restore(*saved);
  saved.reset();
  return true;
}

}  // namespace ventas::comun
