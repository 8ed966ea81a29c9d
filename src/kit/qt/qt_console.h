// The console as a desktop window. This header is free of Qt so the program's
// entry can use it; the Qt code stays inside kit/qt.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "kit/backend.h"

namespace ventas::kit {

// Runs `program` with a console window as the current console (creating the
// application object when there is none). Returns the program's exit status 0,
// or 1 when it ended with an exception.
int run_qt_console(int argc, char** argv, const std::function<void()>& program);

// A console window backend for an application object that already exists.
std::unique_ptr<Backend> make_qt_backend();

// Paints the screen as the console window would, `width` x `height` pixels, into
// a PNG file. False when the file cannot be written.
bool render_screen_png(const Screen& screen, const std::filesystem::path& path, int width = 1000,
                       int height = 720);

}  // namespace ventas::kit
