// A screen that uses every drawing routine, shared by the headless text test and
// the rendering test.
#pragma once

namespace ventas::kit {

void draw_sample_screen();

}  // namespace ventas::kit
