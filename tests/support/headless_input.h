// Screen tests queue the user's input ahead of the run; what a screen never
// asked for means it returned early, and the checks queued behind it never ran.
#pragma once

#include <gtest/gtest.h>

#include "kit/headless/forms_headless.h"
#include "kit/headless/headless_backend.h"

namespace ventas::testing {

inline void expect_input_used(const kit::HeadlessBackend& backend) {
  EXPECT_FALSE(backend.input_left()) << "la pantalla terminó sin usar: " << backend.unused_input();
}

inline void expect_input_used(const kit::HeadlessBackend& backend,
                              const kit::HeadlessWindows& windows) {
  expect_input_used(backend);
  EXPECT_FALSE(windows.script_left()) << "ninguna ventana usó: " << windows.unused_script();
}

}  // namespace ventas::testing
