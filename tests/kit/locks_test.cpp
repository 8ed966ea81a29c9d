/*
 * Tests the lock helpers NWRLOCK, NWFLOCK and NWAPPEND on a LocalTable. Without a LockProvider
 * they succeed at once. With a provider that refuses, they retry once a second while a waiting
 * panel is shown, and Esc cancels the wait. On a closed table they show an alert and fail.
 * HeldElsewhere plays the other station: it counts down its refusals and records which kind of
 * lock it was asked for.
 */
#include "kit/locks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "kit_fixture.h"

namespace ventas::kit {
namespace {

using namespace std::chrono_literals;

// A table another station holds for a number of tries (forever with -1).
class HeldElsewhere final : public LockProvider {
 public:
  explicit HeldElsewhere(int busy_tries) : busy_tries_(busy_tries) {}
  bool try_lock(const LocalTable&, What what) override {
    asked_ = what;
    // With no tries left the lock is granted; a negative count never reaches zero, so the lock
    // stays busy until the caller gives up.
    if (busy_tries_ == 0) return true;
    if (busy_tries_ > 0) --busy_tries_;
    return false;
  }
  What asked() const { return asked_; }

 private:
  int busy_tries_;
  // File is only the starting value, and the first try_lock call overwrites it.
  What asked_ = What::File;
};

class LocksTest : public KitTest {
 protected:
  LocksTest() : aux_("AUX_CLI", {{"NOMBRE", FieldType::Text, 20}}) {
    aux_.append({std::string("ABARCA")});
  }
  LocalTable aux_;
};

TEST_F(LocksTest, AScreensOwnTableLocksAtOnce) {
  EXPECT_TRUE(NWRLOCK(aux_));
  EXPECT_TRUE(NWFLOCK(aux_));
  EXPECT_TRUE(NWAPPEND(aux_));
  // The table held one record, so the append creates record 2.
  EXPECT_EQ(aux_.recno(), 2u);  // the appended blank record is current
  EXPECT_EQ(aux_.text("NOMBRE"), std::string(20, ' '));
  // An empty transcript means no panel or message was shown.
  EXPECT_TRUE(backend_.transcript().empty());
}

TEST_F(LocksTest, BusyLockShowsTheWaitingPanelUntilGranted) {
  clear_area(kWholeScreen, "w/b");
  // The screen text is captured so the test can check afterwards that the panel was removed.
  const std::string before = screen().text();
  HeldElsewhere other(3);
  // The check runs while the lock is waiting and looks at what the user sees: the panel's corners,
  // its texts, and the colour of the table-name line.
  backend_.add_check([this] {
    const Screen& s = backend_.shown_screen();
    EXPECT_EQ(cells(s, 9, 8, 1), "┌");
    EXPECT_EQ(cells(s, 18, 71, 1), "┘");
    EXPECT_EQ(cells(s, 10, 12, 53), "Operación Demorada. Existe algún Archivo que se desea");
    EXPECT_EQ(cells(s, 12, 8, 3), "├──");
    EXPECT_EQ(cells(s, 13, 12, 50), "Espere o Cancele la operación presionando <ESCape>");
    EXPECT_EQ(cells(s, 15, 12, 55), "actualizarán los Archivos involucrados en este proceso.");
    EXPECT_EQ(cells(s, 17, 12, 25), "Archivo Demorado: AUX_CLI");
    EXPECT_EQ(s.at(17, 12).colour, (Colour{15, 4}));
  });
  const Clock::TimePoint start = console().clock().now();
  // Three refusals are followed by a grant, so the call returns true after three one-second
  // retries on the console clock.
  EXPECT_TRUE(NWRLOCK(aux_, &other));
  EXPECT_EQ(other.asked(), LockProvider::What::Record);
  EXPECT_EQ(console().clock().now() - start, 3s);  // tried again every second
  EXPECT_EQ(screen().text(), before);
  // The table name is the only thing recorded as a message.
  EXPECT_EQ(backend_.messages(), std::vector<std::string>{"AUX_CLI"});
}

TEST_F(LocksTest, EscGivesUpAndNothingIsAppended) {
  HeldElsewhere other(-1);
  // -1 means the lock is never granted; the wait lets retries happen before Esc arrives.
  backend_.add_wait(5s);
  backend_.add_key(Key::Esc);
  EXPECT_FALSE(NWAPPEND(aux_, &other));
  EXPECT_EQ(other.asked(), LockProvider::What::Append);
  // The refused append leaves the table with its one record.
  EXPECT_EQ(aux_.lastrec(), 1u);
  // Each lock call reads its own Esc, so a second one is queued.
  backend_.add_key(Key::Esc);
  EXPECT_FALSE(NWFLOCK(aux_, &other));
}

TEST_F(LocksTest, ClosedTableGivesTheAlert) {
  aux_.close();
  struct Case {
    bool (*lock)(LocalTable&, LockProvider*);
    std::string alert;
  } const cases[] = {
      {NWRLOCK, "* Error *\nNo Existe Archivo: AUX_CLI para Record-Lock\nVerifique"},
      {NWFLOCK, "* Error *\nNo Existe Archivo: AUX_CLI para File-Lock\nVerifique"},
      {NWAPPEND, "* Error *\nNo Existe Archivo: AUX_CLI para Append"},
  };
  for (const Case& c : cases) {
    // from marks where this case's messages start, so alerts from earlier cases are not counted.
    const std::size_t from = backend_.transcript().size();
    backend_.add_check(
        [this] { EXPECT_NE(backend_.shown_screen().text().find("Verifique"), std::string::npos); });
    backend_.add_key(Key::Enter);
    // No provider is given, so the failure comes only from the closed table.
    EXPECT_FALSE(c.lock(aux_, nullptr));
    EXPECT_EQ(backend_.messages(from), std::vector<std::string>{c.alert});
  }
}

}  // namespace
}  // namespace ventas::kit
