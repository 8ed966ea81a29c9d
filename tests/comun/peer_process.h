// What the mail, spreadsheet and dollar-rate tests run against: the real
// peers as child processes (a local SMTP server with TLS, a local indicators
// service), a settings file pointing at them, and headless windows that record
// every box the routines show.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/date.h"
#include "base/settings.h"
#include "comun/contexto.h"
#include "kit/console.h"
#include "kit/form.h"
#include "kit/headless/forms_headless.h"
#include "kit/headless/headless_backend.h"
#include "kit/headless/script.h"

namespace ventas::comun::testing {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ventas-comun-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A peer script run with /usr/bin/python3 and its work folder as first argument.
// It is ready once it writes FOLDER/port; SIGTERM ends it with the test.
class PeerProcess {
 public:
  PeerProcess(const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {
        "/usr/bin/python3", std::string(COMUN_TEST_PEERS) + "/" + script, folder_.path().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ == 0) exec(argv);
    wait_for_port();
  }
  ~PeerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  int port() const { return port_; }
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  [[noreturn]] static void exec(std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  void wait_for_port() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::filesystem::path port_file = folder_.path() / "port";
    while (!std::filesystem::exists(port_file)) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
      if (pid_ <= 0 || std::chrono::steady_clock::now() > deadline)
        throw std::runtime_error("the test peer did not start");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    port_ = std::stoi(read_file(port_file));
  }

  TempFolder folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// Settings of the test's own in a context while it lives, as if the program
// had read them at start-up.
class SettingsFile {
 public:
  SettingsFile(Contexto& contexto, const std::string& text)
      : contexto_(contexto),
        previous_(std::exchange(contexto.ajustes, Settings::parse(text, "ventas.conf"))) {}
  ~SettingsFile() { contexto_.ajustes = std::move(previous_); }
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

 private:
  Contexto& contexto_;
  Settings previous_;
};

// Headless console and windows on a fixed day: boxes are recorded in the
// transcript, information boxes close by themselves, questions take the
// script's answers.
class Screens {
 public:
  Screens()
      : backend_(*Date::from_ymd(2023, 6, 3), std::chrono::hours(10)),
        console_(backend_),
        windows_(backend_),
        window_scope_(windows_) {}

  // Window blocks and answers written as in a script.
  void script(std::string_view text) {
    for (kit::ScriptAction& action : kit::parse_script(text)) {
      if (action.verb == kit::ScriptAction::Verb::Window) windows_.add_block(action.window);
      if (action.verb == kit::ScriptAction::Verb::Answer) windows_.add_answer(action.text);
    }
  }
  // Texts of the transcript's entries of one kind ("MSGINFO2", "MSGSTOP", "open"...).
  std::vector<std::string> shown(std::string_view kind) const {
    std::vector<std::string> texts;
    for (const kit::TranscriptEntry& entry : backend_.transcript())
      if (entry.kind == kind) texts.push_back(entry.text);
    return texts;
  }
  const std::vector<kit::TranscriptEntry>& transcript() const { return backend_.transcript(); }
  kit::HeadlessWindows& windows() { return windows_; }

 private:
  kit::HeadlessBackend backend_;
  kit::ConsoleScope console_;
  kit::HeadlessWindows windows_;
  kit::WindowScope window_scope_;
};

}  // namespace ventas::comun::testing
