// Painting the console's cells with Qt: shared by the window and the PNG
// rendering, so a picture of a screen is what the user sees.
#pragma once

#include <QColor>
#include <QPainter>
#include <QSize>

#include "kit/screen.h"

namespace ventas::kit::qt {

// The sixteen colours of the classic text console.
QColor palette_colour(int index);

// Paints the cells of `area` scaled to a window of `size`, and the cursor when
// `cursor_on`.
void paint_cells(QPainter& painter, const Screen& screen, QSize size, Rect area, bool cursor_on);

// The pixel rectangle of the cells of `area` in a window of `size`.
QRect cell_pixels(QSize size, Rect area);

}  // namespace ventas::kit::qt
