// A scratch company (ComunTest) with a headless console and windows driven by
// keys as a user would, and the shipped settings file. Screen suites derive
// from it and add their own rows. A test fails when the screen left keys,
// checks, window blocks or answers unused: a screen that returned early must
// not skip what the test meant to see.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "comun/comun_fixture.h"
#include "kit/console.h"
#include "kit/headless/forms_headless.h"
#include "kit/headless/headless_backend.h"
#include "support/headless_input.h"

namespace ventas::comun::testing {

class ScreenTest : public ComunTest {
 protected:
  // The context brings the headless console and windows; they are installed
  // with it in set-up.
  ScreenTest() : backend_(*Date::from_ymd(2024, 5, 20)), windows_(backend_) {
    contexto.pantallas = {&backend_, &windows_};
  }

  void TearDown() override {
    ventas::testing::expect_input_used(backend_, windows_);
    ComunTest::TearDown();
  }

  void as_user(const std::string& login) { sesion().cod_usuario = login; }
  // "\n" types Enter.
  void type(const std::string& text) {
    for (char32_t ch : kit::decode_utf8(text))
      backend_.add_key(ch == U'\n' ? kit::Key::Enter : kit::Key::character(ch));
  }
  void key(kit::Key k) { backend_.add_key(k); }
  void keys(std::initializer_list<kit::Key> ks) { backend_.add_keys(ks); }
  // A message box waits three seconds or a key: let it time out.
  void let_message_pass() { backend_.add_wait(std::chrono::seconds(4)); }
  // Checks the screen once the program waits for the next key.
  void when_waiting(std::function<void(const std::string& screen)> check) {
    backend_.add_check([this, check = std::move(check)] { check(screen_text()); });
  }
  std::string screen_text() {
    kit::console().refresh();
    std::string text;
    for (int row = 0; row < kit::kRows; ++row) text += backend_.shown_screen().line(row) + "\n";
    return text;
  }
  // Every text shown: the toolkit's boxes and the routines' messages.
  std::vector<std::string> shown_texts() {
    std::vector<std::string> texts = backend_.messages();
    for (const std::string& text : take_messages()) texts.push_back(text);
    return texts;
  }
  bool was_shown(const std::string& text) {
    const std::vector<std::string> texts = shown_texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(text) != std::string::npos; });
  }

  kit::HeadlessBackend backend_;
  kit::HeadlessWindows windows_;
};

}  // namespace ventas::comun::testing
