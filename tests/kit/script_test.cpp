#include "kit/headless/script.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kit/console.h"
#include "kit/routines.h"
#include "kit/windows.h"

namespace ventas::kit {
namespace {

using namespace std::chrono_literals;

TEST(Script, ActionsAreReadOnePerLine) {
  auto actions = parse_script(
      "# comentario\n\nkey F6 Ctrl+F6 Enter\ntype Ñuñoa 12\nwait 1.5\r\n"
      "expect-screen  [ S ] SI\nexpect-message Clave incorrecta\ndump\n");
  ASSERT_EQ(actions.size(), 6u);
  EXPECT_EQ(actions[0].keys, (std::vector<Key>{Key::F6, ctrl(Key::F6), Key::Enter}));
  EXPECT_EQ(actions[0].line, 3);
  EXPECT_EQ(actions[1].text, "Ñuñoa 12");
  EXPECT_EQ(actions[2].wait, 1500ms);
  EXPECT_EQ(actions[3].text, "[ S ] SI");
  EXPECT_EQ(actions[4].verb, ScriptAction::Verb::ExpectMessage);
  EXPECT_EQ(actions[5].verb, ScriptAction::Verb::Dump);
}

TEST(Script, UnreadableLinesNameTheirLine) {
  for (const char* bad : {"key F13", "key", "wait -1", "wait tres", "type", "press Enter",
                          "dump now", "expect-screen"}) {
    try {
      parse_script(std::string("# uno\n") + bad + "\n");
      ADD_FAILURE() << bad;
    } catch (const ScriptSyntaxError& error) {
      EXPECT_NE(std::string(error.what()).find("línea 2"), std::string::npos) << bad;
    }
  }
}

struct ScriptRun {
  int status;
  std::string output;
};

ScriptRun run(const std::string& script, const std::function<void()>& program) {
  HeadlessBackend backend(*Date::from_ymd(2023, 6, 3));
  std::ostringstream out;
  int status = run_script(parse_script(script), program, backend, out);
  return {status, out.str()};
}

void ask() {
  say(2, 2, CONFIRMA("¿ Graba ?") ? "grabado" : "descartado");
}

TEST(Script, MetExpectationsEndWithStatusZero) {
  ScriptRun result = run("expect-message Graba\nkey Esc S\nexpect-screen grabado\n", ask);
  EXPECT_EQ(result.status, 0) << result.output;
}

TEST(Script, FailedExpectationEndsWithTheScreen) {
  ScriptRun result = run("key n\nexpect-screen grabado\n", ask);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("línea 2: no está en pantalla: grabado"), std::string::npos);
  EXPECT_NE(result.output.find("02|  descartado"), std::string::npos) << result.output;
}

TEST(Script, ScriptThatRunsOutWhileTheProgramWaitsEndsTheRun) {
  ScriptRun result = run("key Esc\n", ask);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("el guion terminó"), std::string::npos);
}

TEST(Script, ProgramEndingBeforeTheScriptFails) {
  ScriptRun result = run("key s n\n", ask);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("terminó antes que el guion"), std::string::npos);
}

// Each display counts for one check, in the order shown: two messages of one
// step can be checked one after the other, one message cannot be checked twice.
TEST(Script, ExpectMessageMatchesEachDisplayOnceInOrder) {
  // Two windows in a row, as a failed reconnection shows them: no key is asked
  // for in between, so both checks run on both.
  const auto two_boxes = [] {
    MSGSTOP("No se puede conectar con servidor");
    MSGINFO2("ERROR ==> rechazado");
  };
  struct Case {
    const char* script;
    int status;
  } const cases[] = {
      {"expect-message No se puede conectar\nexpect-message ERROR ==> rechazado\n", 0},
      {"expect-message ERROR ==>\nexpect-message No se puede conectar\n", 1},
      {"expect-message No se puede conectar\nexpect-message No se puede conectar\n", 1},
  };
  for (const Case& c : cases) {
    ScriptRun result = run(c.script, two_boxes);
    EXPECT_EQ(result.status, c.status) << c.script << result.output;
  }
}

TEST(Script, MessageBoxAtTheEndClosesOnTheVirtualClock) {
  ScriptRun result = run("expect-message Grabado\n", [] { MSGBOX2("Grabado"); });
  EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
}  // namespace ventas::kit
