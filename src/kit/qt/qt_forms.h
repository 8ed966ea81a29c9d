// Forms as Qt dialogs. This header is free of Qt so the program's entry can
// install the window backend; the widgets stay inside kit/qt.
#pragma once

#include <filesystem>
#include <memory>

#include "kit/form.h"

namespace ventas::kit {

// A window backend of Qt dialogs, modal over the program's active window (the
// console). With `snapshots` set, every window is also saved as
// "<folder>/<window name>.png" the moment it is on screen (tests, manuals).
std::unique_ptr<WindowBackend> make_qt_windows(std::filesystem::path snapshots = {});

}  // namespace ventas::kit
