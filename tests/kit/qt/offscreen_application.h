// The one Qt application of the Qt test program, on the offscreen platform.
#pragma once

#include <QApplication>

namespace ventas::kit {

inline QApplication& application() {
  static int argc = 1;
  static char name[] = "test_kit_qt";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace ventas::kit
