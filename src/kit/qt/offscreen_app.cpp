#include "kit/qt/offscreen_app.h"

namespace ventas::kit::qt {

// Static argc and argv, because Qt keeps referring to them while the application object lives.
std::unique_ptr<QGuiApplication> application_for_fonts() {
  if (QCoreApplication::instance()) return nullptr;
  static int argc = 1;
  static char name[] = "ventas";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace ventas::kit::qt
