// The console's interactive bar chart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"

namespace ventas::kit {

struct ChartBar {
  Decimal value;
  std::string label;
};

// Bar chart in the area (top, left) – (bottom, right): one bar per element, a
// value axis and a base line, labels under the bars. Keys: Left/Right pick a bar
// (its label and value light up), Ctrl+arrows enlarge the area, Alt+arrows
// shrink it, F7 shows the largest value / every value / none, F8 hides or shows
// the background lines, Esc ends. When the bars cannot fit the area, the user is
// told to enlarge the screen and the chart ends. Screen and colour are restored.
void GRAFICO(int top, int left, int bottom, int right, const std::vector<ChartBar>& data,
             std::string_view title = "", std::string_view y_caption = "",
             std::string_view x_caption = "", std::string_view picture = "@E 999,999,999",
             std::string_view colour = "w/n", bool show_labels = true);

}  // namespace ventas::kit
