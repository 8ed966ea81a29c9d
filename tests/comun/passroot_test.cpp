// The console supervisor password checks against the company's stored one.
#include "comun/passroot.h"

#include <algorithm>

#include "comun_fixture.h"
#include "kit/kit_fixture.h"
#include "support/headless_input.h"

namespace ventas::comun::testing {
namespace {

// Each test queues its typed input on a headless backend that is fixed on one day, and TearDown
// fails the test if PASSROOT left any of that input unread.
class PassrootTest : public ComunTest {
 protected:
  // backend_ is declared before scope_, so it is built first and already exists when scope_ is
  // built from it.
  PassrootTest() : backend_(*Date::from_ymd(2026, 12, 13)), scope_(backend_) {}

  void TearDown() override {
    ventas::testing::expect_input_used(backend_);
    ComunTest::TearDown();
  }

  // Queues the typed text and an Enter for one prompt, then returns PASSROOT's verdict; a test can
  // call it several times in a row.
  bool answer(const std::string& typed) {
    backend_.add_text(typed);
    backend_.add_key(kit::Key::Enter);
    return PASSROOT();
  }

  kit::HeadlessBackend backend_;
  kit::ConsoleScope scope_;
};

TEST_F(PassrootTest, AcceptsOnlyTheStoredPassword) {
  // The stored password carries two trailing spaces, yet the bare "super123" is accepted, so
  // trailing blanks do not count, while case and every other character do.
  run("insert into paramet set clave_maestra='super123  '");
  EXPECT_TRUE(answer("super123"));
  EXPECT_FALSE(answer("super124"));
  EXPECT_FALSE(answer("SUPER123"));
}

TEST_F(PassrootTest, AnEmptyStoredPasswordAcceptsNothing) {
  run("insert into paramet set clave_maestra=''");
  backend_.add_text("abcd");
  backend_.add_keys({kit::Key::Enter, kit::Key::Enter});  // the password, then the alert
  // With an empty stored password PASSROOT refuses even though a password was typed, and it shows
  // an alert before it returns.
  EXPECT_FALSE(PASSROOT());
  const auto shown = backend_.messages();
  // This matches a substring, so the check still passes if the alert text carries more around the
  // quoted sentence.
  EXPECT_NE(std::find_if(shown.begin(), shown.end(),
                         [](const std::string& text) {
                           return text.find("Clave maestra no configurada para esta empresa") !=
                                  std::string::npos;
                         }),
            shown.end());
}

}  // namespace
}  // namespace ventas::comun::testing
