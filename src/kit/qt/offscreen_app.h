// Painting without a window (a PNG of the screen, a PDF report) still needs an
// application object for its fonts; a tool or test may not have one yet.
#pragma once

#include <QGuiApplication>
#include <memory>

namespace ventas::kit::qt {

// A new application object when there is none, to keep while painting; empty
// when one already exists.
std::unique_ptr<QGuiApplication> application_for_fonts();

}  // namespace ventas::kit::qt
