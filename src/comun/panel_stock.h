// The stock side panel: a product's balance in every active warehouse, drawn on
// the left of the screen (rows 3-34, columns 1-25) beside the screen that asked
// for it, with a warning when transfers of the product are pending.
#pragma once

#include <string_view>

#include "kit/screen.h"

namespace ventas::comun {

// Draws the panel (and the product's lines when type and code are given);
// onlyNonZero leaves out warehouses without stock. Shown in one go.
void VERSTK(std::string_view type, std::string_view code, std::string_view formula,
            bool onlyNonZero = false);

// Keeps the screen under the panel: saved the first time, the same image on
// later calls. `reset` forgets the kept image first, so the area is saved anew.
const kit::ScreenRegion& GRABAPANTALLASTOCK(bool reset = false);
// Puts the kept image back and forgets it.
bool RECUPERAPANTALLASTOCK();

}  // namespace ventas::comun
