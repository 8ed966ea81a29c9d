// A scratch company with users of different rights, salesmen and sales
// conditions, and a headless console driven by keys as a user would.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "comun/comun_fixture.h"
#include "kit/console.h"
#include "kit/headless/forms_headless.h"
#include "kit/headless/headless_backend.h"

namespace ventas::maestros::testing {

class MaestrosTest : public comun::testing::ComunTest {
 protected:
  MaestrosTest()
      : backend_(*Date::from_ymd(2024, 5, 20)),
        scope_(backend_),
        windows_(backend_),
        window_scope_(windows_) {
    setenv("VENTAS_CONF", VENTAS_CONF_FILE, 1);
  }

  void SetUp() override {
    ComunTest::SetUp();
    run("insert into paramet set id=1");
    // jefe may do everything; vendedor browses conditions and grants credit up
    // to 5.000.000 and levels up to 3; miron has no rights.
    run("insert into usuarios (usuario, nombre, l_activo, l_full_accesos, max_credito_otorgable, "
        "nivel_condvta_otorgable, acc_ver_condvtas, acc_mod_credito_cliente, "
        "acc_mod_nivel_condvta, acc_activa_cliente) values "
        "('jefe', 'Jefe de ventas', 1, 1, -1, -1, 0, 0, 0, 0),"
        "('vendedor', 'Carolina Fuentes', 1, 0, 5000000, 3, 1, 1, 1, 0),"
        "('miron', 'Sin accesos', 1, 0, 0, 0, 0, 0, 0, 0)");
    run("insert into vendedor values ('01', 'Pedro Soto', 1), ('02', 'Ana Ñuñez', 1)");
    run("insert into condvtas values ('CON', 'CONTADO', 0, 0, 1, 0, 1),"
        "('30', 'CREDITO 30 DIAS', 30, 2, 0, 1, 1),"
        "('90', 'CREDITO 90 DIAS', 90, 5, 0, 1, 0)");
    as_user("jefe");
  }

  void as_user(const std::string& login) { comun::sesion().cod_usuario = login; }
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
    backend_.add_check([this, check] { check(screen_text()); });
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
  kit::ConsoleScope scope_;
  kit::HeadlessWindows windows_;
  kit::WindowScope window_scope_;
};

inline auto contains(const std::string& text) {
  return [text](const std::string& screen) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  };
}
inline auto lacks(const std::string& text) {
  return [text](const std::string& screen) {
    EXPECT_EQ(screen.find(text), std::string::npos) << text;
  };
}

}  // namespace ventas::maestros::testing
