/*
 * Tests the headless script runner. parse_script turns text into actions, one per meaningful line,
 * recording the line and file each came from and throwing ScriptSyntaxError on bad lines.
 * run_script plays the actions against a program on a HeadlessBackend, writes failures to a stream
 * and returns 0 or 1. The run helper builds a fresh backend for each call. ScriptFiles gives each
 * test its own temporary folder for included scripts and for the touch and wait-file signals
 * through which two runs meet.
 */
#include "kit/headless/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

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
  for (const char* bad :
       {"key F13", "key", "wait -1", "wait tres", "type", "press Enter", "dump now",
        "expect-screen", "touch", "wait-file 5", "wait-file cinco f"}) {
    // Each bad line follows one comment line, so its error must name línea 2, counting the
    // comment.
    try {
      parse_script(std::string("# uno\n") + bad + "\n");
      // Reached only when parsing did not throw.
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

// Each call builds its own backend, so no screen or queued key carries over between runs.
ScriptRun run(const std::string& script, const std::function<void()>& program) {
  HeadlessBackend backend(*Date::from_ymd(2023, 6, 3));
  std::ostringstream out;
  int status = run_script(parse_script(script), program, backend, out);
  return {status, out.str()};
}

// Shows grabado or descartado at row 2, column 2, according to CONFIRMA's answer, so expect-screen
// has something to look for.
void ask() {
  say(2, 2, CONFIRMA("¿ Graba ?") ? "grabado" : "descartado");
}

TEST(Script, MetExpectationsEndWithStatusZero) {
  // CONFIRMA ignores Esc and takes S as yes, so grabado is on screen and the run ends with status
  // 0.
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
  // Esc alone leaves CONFIRMA waiting for another key, which the script no longer has.
  ScriptRun result = run("key Esc\n", ask);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("el guion terminó"), std::string::npos);
}

TEST(Script, ProgramEndingBeforeTheScriptFails) {
  // s answers at once and the program returns, leaving n unread.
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
  // Case 2 fails because the messages came in the other order. Case 3 fails because one display
  // cannot satisfy two checks.
  for (const Case& c : cases) {
    ScriptRun result = run(c.script, two_boxes);
    EXPECT_EQ(result.status, c.status) << c.script << result.output;
  }
}

TEST(Script, MessageBoxAtTheEndClosesOnTheVirtualClock) {
  // No key is queued: MSGBOX2 closes by its own wait on the virtual clock, and the message check
  // still passes.
  ScriptRun result = run("expect-message Grabado\n", [] { MSGBOX2("Grabado"); });
  EXPECT_EQ(result.status, 0) << result.output;
}

// Script files in a fresh folder of their own, written by the test.
class ScriptFiles : public ::testing::Test {
 protected:
  // The folder is named after the test and cleared first, so files left by an earlier run cannot
  // satisfy an include or a wait-file. The include subfolder is created for every test.
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "include");
  }
  // The folder is removed after each test as well.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Returns the full path, ready to be put into a script or passed to parse_script.
  std::filesystem::path write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The syntax error of reading the script at `path`, empty when it reads.
  static std::string error_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    try {
      // Passing the path lets includes resolve against this file's folder and lets errors name it.
      parse_script(text.str(), path);
    } catch (const ScriptSyntaxError& error) {
      return error.what();
    }
    return "";
  }

  std::filesystem::path folder_;
};

TEST_F(ScriptFiles, IncludedActionsTakeThePlaceOfTheIncludeLine) {
  // nested: main includes include/login.script, which includes keys.script next to itself
  write("include/keys.script", "key Enter\n");
  write("include/login.script", "type demo\ninclude keys.script\n");
  const std::filesystem::path main = write(
      "main.script", "wait 1\ninclude include/login.script\ndump\ninclude include/keys.script\n");
  std::ifstream in(main);
  std::stringstream text;
  text << in.rdbuf();
  auto actions = parse_script(text.str(), main);
  ASSERT_EQ(actions.size(), 5u);
  EXPECT_EQ(actions[0].verb, ScriptAction::Verb::Wait);
  EXPECT_EQ(actions[1].text, "demo");
  // The line is counted inside the included file, not in main.
  EXPECT_EQ(actions[1].line, 1);
  EXPECT_EQ(actions[1].file, (folder_ / "include/login.script").string());
  EXPECT_EQ(actions[2].keys, std::vector<Key>{Key::Enter});
  EXPECT_EQ(actions[2].file, (folder_ / "include/keys.script").string());
  EXPECT_EQ(actions[3].verb, ScriptAction::Verb::Dump);
  // Actions from the text handed in directly have an empty file name, even though main's path was
  // passed.
  EXPECT_EQ(actions[3].file, "");
  EXPECT_EQ(actions[4].keys, std::vector<Key>{Key::Enter});
}

TEST_F(ScriptFiles, MissingIncludeNamesTheIncludingFileAndLine) {
  const std::filesystem::path main = write("main.script", "# login\ninclude nada.script\n");
  EXPECT_EQ(error_of(main), main.string() + ": línea 2: no se puede leer el guion incluido " +
                                (folder_ / "nada.script").string());
}

TEST_F(ScriptFiles, IncludeCycleIsRefused) {
  write("include/b.script", "key Enter\ninclude ../a.script\n");
  const std::filesystem::path a = write("a.script", "include include/b.script\n");
  EXPECT_EQ(error_of(a), (folder_ / "include/b.script").string() +
                             ": línea 2: inclusión circular de " + a.string());
  // a script that includes itself
  const std::filesystem::path self = write("self.script", "dump\n\ninclude ./self.script\n");
  EXPECT_EQ(error_of(self), self.string() + ": línea 3: inclusión circular de " + self.string());
}

TEST_F(ScriptFiles, UnreadableLineOfAnIncludedScriptNamesThatFile) {
  write("include/login.script", "type demo\nkey F13\n");
  const std::filesystem::path main = write("main.script", "include include/login.script\n");
  EXPECT_EQ(error_of(main),
            (folder_ / "include/login.script").string() + ": línea 2: tecla desconocida \"F13\"");
  EXPECT_EQ(error_of(write("empty.script", "include\n")),
            (folder_ / "empty.script").string() + ": línea 1: include sin archivo");
}

TEST_F(ScriptFiles, FailedExpectationOfAnIncludedScriptNamesThatFile) {
  const std::filesystem::path check =
      write("include/check.script", "key n\nexpect-screen grabado\n");
  HeadlessBackend backend(*Date::from_ymd(2023, 6, 3));
  std::ostringstream out;
  // The include uses an absolute path, and the failure names the included file and its own line.
  const int status =
      run_script(parse_script("include " + check.string() + "\n"), ask, backend, out);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.str().find(check.string() + ": línea 2: no está en pantalla: grabado"),
            std::string::npos)
      << out.str();
}

// Two scripts run side by side meet through files: `touch` creates one once the
// keys before it have had their effect, `wait-file` holds the script until the
// other side has created its own.
TEST_F(ScriptFiles, TouchRunsWhenTheProgramNextWaitsAfterItsKeys) {
  const std::filesystem::path signal = folder_ / "listo";
  bool before = true, after = false;
  // touch sits between two Enter keys, and the program checks for the file after each wait_key
  // returns.
  ScriptRun result = run("key Enter\ntouch " + signal.string() + "\nkey Enter\n", [&] {
    console().backend().wait_key(kForever);
    before = std::filesystem::exists(signal);
    console().backend().wait_key(kForever);
    after = std::filesystem::exists(signal);
  });
  EXPECT_EQ(result.status, 0) << result.output;
  // The file did not exist after the first Enter, so touch ran only once the program asked for
  // input again.
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
}

TEST_F(ScriptFiles, WaitFileHoldsTheScriptUntilTheFileExists) {
  const std::filesystem::path signal = folder_ / "aprobada";
  // This thread plays the other side, creating the file after 200 ms of real time.
  std::thread other_station([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::ofstream{signal};
  });
  bool seen = false;
  // wait-file 20 allows up to 20 seconds; the file appears well before that, and the Enter after
  // it reaches the program.
  ScriptRun result = run("wait-file 20 " + signal.string() + "\nkey Enter\n", [&] {
    console().backend().wait_key(kForever);
    seen = std::filesystem::exists(signal);
  });
  // Joined before the checks, so the thread does not outlive the test or its folder.
  other_station.join();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(seen);
}

TEST_F(ScriptFiles, WaitFileGivesUpAfterItsSecondsNamingTheFile) {
  const std::filesystem::path signal = folder_ / "nunca";
  ScriptRun result = run("key Enter\nwait-file 0.1 " + signal.string() + "\nkey Enter\n", [] {
    console().backend().wait_key(kForever);
    console().backend().wait_key(kForever);
  });
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("línea 2: no apareció el archivo " + signal.string()),
            std::string::npos)
      << result.output;
}

}  // namespace
}  // namespace ventas::kit
