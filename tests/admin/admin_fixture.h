// A scratch company with the demo users, a headless console and windows, and
// the shipped settings file.
#pragma once

#include <stdlib.h>

#include <algorithm>

#include "comun/comun_fixture.h"
#include "kit/console.h"
#include "kit/headless/forms_headless.h"
#include "kit/headless/headless_backend.h"

namespace ventas::admin::testing {

class AdminTest : public comun::testing::ComunTest {
 protected:
  AdminTest()
      : backend_(*Date::from_ymd(2024, 5, 20)),
        scope_(backend_),
        windows_(backend_),
        window_scope_(windows_) {
    setenv("VENTAS_CONF", VENTAS_CONF_FILE, 1);
  }

  void SetUp() override {
    ComunTest::SetUp();
    run("insert into paramet set id=1, clave_maestra='super123'");
    run("insert into usuarios (usuario, nombre, mail, password_md5, l_activo, l_full_accesos, "
        "acc_admin_usuarios, acc_add_ajustes_stk) values "
        "('demo', 'Usuario de demostración', 'demo@example.com', md5('demo1234'), 1, 1, 1, ''),"
        "('vendedor', 'Carolina Fuentes', 'vendedor@example.com', md5('vende123'), 1, 0, 0, '3'),"
        "('inactivo', 'Usuario dado de baja', '', md5('inac1234'), 0, 0, 0, ''),"
        "('tquiller', 'Técnico de sistemas', 'soporte@example.com', md5('tq123456'), 1, 1, 1, '')");
  }

  void as_user(const std::string& login) { comun::sesion().cod_usuario = login; }
  // "\n" types Enter.
  void type(const std::string& text) {
    for (char32_t ch : kit::decode_utf8(text))
      backend_.add_key(ch == U'\n' ? kit::Key::Enter : kit::Key::character(ch));
  }
  void key(kit::Key k) { backend_.add_key(k); }
  // A message box waits three seconds or a key: let it time out.
  void let_message_pass() { backend_.add_wait(std::chrono::seconds(4)); }
  // Checks the screen once the program waits for the next key.
  void when_waiting(std::function<void(const std::string& screen)> check) {
    backend_.add_check([this, check] {
      kit::console().refresh();
      std::string text;
      for (int row = 0; row < kit::kRows; ++row) text += backend_.shown_screen().line(row) + "\n";
      check(text);
    });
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

}  // namespace ventas::admin::testing
