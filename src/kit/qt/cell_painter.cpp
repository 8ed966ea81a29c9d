/*
 * Paints console cells with QPainter, scaled so each cell is size / kCols wide and size / kRows
 * high. Each cell gets its background, then its character. Block characters become filled shapes,
 * frame characters become lines through frame_arms and paint_frame, and the rest is text in a font
 * fitted to the cell. palette_colour maps colour indexes to the sixteen console colours,
 * cell_pixels gives the pixel area to repaint for a cell range, and paint_cells paints a range
 * plus the cursor.
 */
#include "kit/qt/cell_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <array>
#include <cmath>

namespace ventas::kit::qt {

namespace {

// Which arms of a frame character leave the cell's centre, single or double.
struct Arms {
  char up, down, left, right;  // 0 none, 1 single, 2 double
};

// Returns false and leaves `arms` alone for any character not listed; paint_cells then draws it
// with the font.
bool frame_arms(char32_t ch, Arms& arms) {
  switch (ch) {
    case U'─':
      arms = {0, 0, 1, 1};
      return true;
    case U'│':
      arms = {1, 1, 0, 0};
      return true;
    case U'┌':
      arms = {0, 1, 0, 1};
      return true;
    case U'┐':
      arms = {0, 1, 1, 0};
      return true;
    case U'└':
      arms = {1, 0, 0, 1};
      return true;
    case U'┘':
      arms = {1, 0, 1, 0};
      return true;
    case U'├':
      arms = {1, 1, 0, 1};
      return true;
    case U'┤':
      arms = {1, 1, 1, 0};
      return true;
    case U'┬':
      arms = {0, 1, 1, 1};
      return true;
    case U'┴':
      arms = {1, 0, 1, 1};
      return true;
    case U'┼':
      arms = {1, 1, 1, 1};
      return true;
    case U'═':
      arms = {0, 0, 2, 2};
      return true;
    case U'║':
      arms = {2, 2, 0, 0};
      return true;
    case U'╔':
      arms = {0, 2, 0, 2};
      return true;
    case U'╗':
      arms = {0, 2, 2, 0};
      return true;
    case U'╚':
      arms = {2, 0, 0, 2};
      return true;
    case U'╝':
      arms = {2, 0, 2, 0};
      return true;
    case U'╠':
      arms = {2, 2, 0, 2};
      return true;
    case U'╣':
      arms = {2, 2, 2, 0};
      return true;
    default:
      return false;
  }
}

// Frame characters are drawn as lines that reach the cell's edges, so boxes join
// whatever the font and the window's size.
void paint_frame(QPainter& painter, const QRectF& cell, const Arms& arms, const QColor& colour) {
  const qreal cx = cell.center().x(), cy = cell.center().y();
  // A double line is two strokes gap pixels either side of the centre, at least 1.5 px; a 12 px
  // wide cell gives 2. Flat caps make each stroke end exactly at its given points.
  const qreal gap = std::max<qreal>(1.5, cell.width() / 6);
  QPen pen(colour, std::max<qreal>(1.0, cell.height() / 16));
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  auto horizontal = [&](qreal from, qreal to, char kind) {
    if (kind == 1) painter.drawLine(QPointF(from, cy), QPointF(to, cy));
    if (kind == 2) {
      painter.drawLine(QPointF(from, cy - gap), QPointF(to, cy - gap));
      painter.drawLine(QPointF(from, cy + gap), QPointF(to, cy + gap));
    }
  };
  auto vertical = [&](qreal from, qreal to, char kind) {
    if (kind == 1) painter.drawLine(QPointF(cx, from), QPointF(cx, to));
    if (kind == 2) {
      painter.drawLine(QPointF(cx - gap, from), QPointF(cx - gap, to));
      painter.drawLine(QPointF(cx + gap, from), QPointF(cx + gap, to));
    }
  };
  // Arms start a little behind the centre so single and double corners close.
  const qreal back = gap;
  // Each arm starts `back` past the centre and reaches one pixel beyond the far edge, so
  // neighbouring cells overlap instead of leaving a seam. In a 12 px cell at x 0 with gap 2, the
  // left arm spans 0 to 8 and the right arm 4 to 13.
  horizontal(cell.left(), cx + back, arms.left);
  horizontal(cx - back, cell.right() + 1, arms.right);
  vertical(cell.top(), cy + back, arms.up);
  vertical(cy - back, cell.bottom() + 1, arms.down);
}

// Full block fills the cell, shade uses a dotted brush, and the small square takes 55% of the
// cell's shorter side, centred. Returns false so the caller tries other drawings.
bool paint_block(QPainter& painter, const QRectF& cell, char32_t ch, const QColor& colour) {
  if (ch == U'█') {
    painter.fillRect(cell, colour);
  } else if (ch == U'▒') {
    painter.fillRect(cell, QBrush(colour, Qt::Dense4Pattern));
  } else if (ch == U'■') {
    const qreal side = std::min(cell.width(), cell.height()) * 0.55;
    painter.fillRect(QRectF(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side),
                     colour);
  } else {
    return false;
  }
  return true;
}

QFont cell_font(QSizeF cell) {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  // Pixel size is 78% of the cell height, at least 6: a 20 px cell gives 15 px.
  font.setPixelSize(std::max(6, static_cast<int>(cell.height() * 0.78)));
  // Narrow windows squeeze the letters rather than let them overflow the cell.
  QFontMetricsF metrics(font);
  qreal width = metrics.horizontalAdvance(QLatin1Char('M'));
  // The stretch is the cell-to-'M' width ratio, at least 50%: an 8 px cell with a 10 px 'M' gives
  // 80.
  if (width > cell.width())
    font.setStretch(std::max(50, static_cast<int>(100 * cell.width() / width)));
  return font;
}

QRectF cell_rect(QSizeF cell, int row, int col) {
  return QRectF(col * cell.width(), row * cell.height(), cell.width(), cell.height());
}

// A Normal cursor is a bottom bar at least 2 px high or a sixth of the cell. Insert fills the
// lower half, and any other visible shape fills the whole cell. All are drawn in the cell's
// foreground colour.
void paint_cursor(QPainter& painter, const Screen& screen, QSizeF cell) {
  const Cursor& cursor = screen.cursor();
  if (cursor.shape == CursorShape::Hidden || !kWholeScreen.contains(cursor.row, cursor.col)) return;
  QRectF box = cell_rect(cell, cursor.row, cursor.col);
  qreal height = cursor.shape == CursorShape::Normal   ? std::max<qreal>(2, box.height() / 6)
                 : cursor.shape == CursorShape::Insert ? box.height() / 2
                                                       : box.height();
  const Colour colour = screen.at(cursor.row, cursor.col).colour;
  painter.fillRect(QRectF(box.left(), box.bottom() + 1 - height, box.width(), height),
                   palette_colour(colour.fg));
}

}  // namespace

QColor palette_colour(int index) {
  static constexpr std::array<QRgb, 16> kPalette{
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  // Masking with 15 keeps any index inside the table: 17 maps to 1.
  return QColor(kPalette[index & 15]);
}

// toAlignedRect covers the fractional cells with whole pixels, and the one-pixel margin covers
// what paint_frame and paint_cells draw past the cell edges.
QRect cell_pixels(QSize size, Rect area) {
  const qreal width = qreal(size.width()) / kCols, height = qreal(size.height()) / kRows;
  return QRectF(area.left * width, area.top * height, (area.right - area.left + 1) * width,
                (area.bottom - area.top + 1) * height)
      .toAlignedRect()
      .adjusted(-1, -1, 1, 1);
}

void paint_cells(QPainter& painter, const Screen& screen, QSize size, Rect area, bool cursor_on) {
  const QSizeF cell(qreal(size.width()) / kCols, qreal(size.height()) / kRows);
  painter.setFont(cell_font(cell));
  // Clipped to the screen so screen.at is only asked for cells that exist.
  area = area.clipped();
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int col = area.left; col <= area.right; ++col) {
      const Cell& c = screen.at(row, col);
      const QRectF box = cell_rect(cell, row, col);
      const QColor fg = palette_colour(c.colour.fg);
      // The extra pixel on the right and bottom closes gaps between cells whose edges fall on
      // fractional pixels.
      painter.fillRect(box.adjusted(0, 0, 1, 1), palette_colour(c.colour.bg));
      Arms arms{};
      if (c.ch == U' ' || paint_block(painter, box, c.ch, fg)) continue;
      if (frame_arms(c.ch, arms)) {
        paint_frame(painter, box, arms, fg);
        continue;
      }
      painter.setPen(fg);
      char32_t ch = c.ch;
      painter.drawText(box, Qt::AlignCenter, QString::fromUcs4(&ch, 1));
    }
  }
  // The cursor is painted only when it lies inside the repainted area; otherwise a partial repaint
  // would draw it over cells it did not clear.
  if (cursor_on && area.contains(screen.cursor().row, screen.cursor().col))
    paint_cursor(painter, screen, cell);
}

}  // namespace ventas::kit::qt
