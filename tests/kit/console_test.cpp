/*
 * Checks the console's key reading. Keys the program stuffs come before scripted ones, and timed
 * waits run on a virtual clock. An empty script ends the run with ScriptExhausted once any idle
 * allowance is spent. Hot keys run inside inkey without ending its wait; they can be scoped to a
 * screen or removed, do not re-enter while running, and their time counts against a timed wait.
 */
#include "kit/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit_fixture.h"

namespace ventas::kit {
namespace {

using namespace std::chrono_literals;
using ConsoleTest = KitTest;

TEST_F(ConsoleTest, StuffedKeysComeBeforeTypedOnes) {
  backend_.add_key(Key::character(U'x'));
  // KEYENTER(2) and KEYSPACE queue their keys ahead of the scripted x, even though the x was added
  // first.
  KEYENTER(2);
  KEYSPACE();
  EXPECT_EQ(inkey(), Key::Enter);
  EXPECT_EQ(inkey(), Key::Enter);
  EXPECT_EQ(inkey(), Key::Space);
  EXPECT_EQ(inkey(), Key::character(U'x'));
  EXPECT_EQ(console().last_key(), Key::character(U'x'));
}

TEST_F(ConsoleTest, TimedWaitEndsOnTheVirtualClock) {
  backend_.add_wait(5s);
  backend_.add_key(Key::Esc);
  Clock::TimePoint start = console().clock().now();
  // The script waits 5 seconds before the Esc, so a 2-second wait times out with Key::None and
  // moves the clock by exactly 2 seconds.
  EXPECT_EQ(inkey(2s), Key::None);
  EXPECT_EQ(console().clock().now() - start, 2s);
  EXPECT_EQ(inkey(10s), Key::Esc);  // the key came after the remaining 3 seconds
  EXPECT_EQ(console().clock().now() - start, 5s);
}

TEST_F(ConsoleTest, WaitingForeverWithNoScriptLeftEndsTheRun) {
  EXPECT_THROW(inkey(), ScriptExhausted);
  // A limited wait still times out, until the idle allowance is spent.
  backend_.set_idle_allowance(1min);
  // This uses 30 of the 60 idle seconds; a 45-second wait would overrun the remaining 30, so it
  // throws instead of timing out.
  EXPECT_EQ(inkey(30s), Key::None);
  EXPECT_THROW(inkey(45s), ScriptExhausted);
}

TEST_F(ConsoleTest, HotKeyRunsWhileWaitingAndTheWaitGoesOn) {
  std::vector<std::string> calls;
  console().hot_keys().install(alt(Key::F11), [&] { calls.push_back("aplicaciones"); });
  backend_.add_keys({alt(Key::F11), Key::Enter});
  EXPECT_EQ(inkey(), Key::Enter);
  EXPECT_EQ(calls, std::vector<std::string>{"aplicaciones"});
}

TEST_F(ConsoleTest, ScreenHotKeyGivesBackTheSessionOne) {
  std::string ran;
  console().hot_keys().install(Key::F1, [&] { ran += "sesion "; });
  {
    ScopedHotKey f1(Key::F1, [&] { ran += "pantalla "; });
    ScopedHotKey f2(Key::F2, [&] { ran += "f2 "; });
    backend_.add_keys({Key::F1, Key::F2, Key::Esc});
    // Inside the scope F1 runs the screen's handler instead of the session's, and F2 is taken by
    // its own handler, so only Esc comes back.
    EXPECT_EQ(inkey(), Key::Esc);
  }
  backend_.add_keys({Key::F1, Key::F2});
  EXPECT_EQ(inkey(), Key::F2);  // no longer bound: reaches the screen
  EXPECT_EQ(ran, "pantalla f2 sesion ");
  EXPECT_FALSE(console().hot_keys().bound(Key::F2));
}

TEST_F(ConsoleTest, RemovedHotKeyIsAnOrdinaryKeyAgain) {
  bool ran = false;
  console().hot_keys().install(ctrl(Key::F6), [&] { ran = true; });
  EXPECT_TRUE(console().hot_keys().remove(ctrl(Key::F6)));
  backend_.add_key(ctrl(Key::F6));
  EXPECT_EQ(inkey(), ctrl(Key::F6));
  EXPECT_FALSE(ran);
}

TEST_F(ConsoleTest, HotKeyDoesNotReenterItselfWhileItRuns) {
  int depth = 0, deepest = 0;
  console().hot_keys().install(Key::F3, [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    EXPECT_EQ(inkey(), Key::F3);  // pressed again inside: an ordinary key here
    --depth;
  });
  backend_.add_keys({Key::F3, Key::F3, Key::Enter});
  EXPECT_EQ(inkey(), Key::Enter);
  EXPECT_EQ(deepest, 1);
}

TEST_F(ConsoleTest, HotKeyTimeCountsAgainstATimedWait) {
  console().hot_keys().install(Key::F5, [&] { console().clock().sleep(4s); });
  backend_.add_keys({Key::F5, Key::Enter});
  // The 4-second handler outlasts the 3-second wait, which returns Key::None; the Enter behind it
  // stays queued.
  EXPECT_EQ(inkey(3s), Key::None);
  EXPECT_EQ(inkey(), Key::Enter);  // kept for the next read, not lost
}

TEST_F(ConsoleTest, LowerLayerMessagesShowOnTheConsole) {
  backend_.add_wait(3s);
  notify::console("No se puede conectar con servidor");
  ASSERT_EQ(backend_.messages().size(), 1u);
  EXPECT_EQ(backend_.messages()[0], "No se puede conectar con servidor");
}

}  // namespace
}  // namespace ventas::kit
