// Runs the program's start-up and login on a headless console against the demo
// group of the test server, from a script in the script runner's language.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "base/date.h"
#include "base/settings.h"
#include "kit/console.h"
#include "kit/headless/script.h"
#include "menu/registro.h"
#include "sesion/salida.h"
#include "sesion/sesion.h"
#include "sesion/ventas.h"
#include "support/test_database.h"

namespace ventas::sesion {

class SesionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The real menu, as the program registers it at start-up.
    menu::registrar_menus();
    const std::string command = "VENTAS_CONF='" + (testing::source_dir() / "ventas.conf").string() +
                                "' " +
                                (testing::source_dir() / "scripts" / "load_demo.sh").string() +
                                " '" + testing::client_options_file().string() + "'";
    const testing::CommandResult loaded = testing::run_command(command);
    ASSERT_EQ(loaded.status, 0) << loaded.output;
  }

  void SetUp() override {
    instalado_.emplace(contexto_);
    configuracion().servidores[0].direccion =
        "127.0.0.1:" + std::to_string(testing::test_server_account().port);
    configuracion().carpeta_temporal = ::testing::TempDir() + "sesion_temp";
  }

  // Runs VENTAS on the script; true when it ended with every expectation met.
  // The runner's report (failures, dumped screens) is left in output_.
  bool run(const std::string& script) { return run(script, program); }

  // The same with `probe` bound to Ctrl+F9 (kProbe) for the whole run: the script
  // presses it where the test wants to look at the program's state.
  bool run_probed(const std::string& script, std::function<void()> probe) {
    return run(script, [&probe] {
      kit::ScopedHotKey key(kit::ctrl(kit::Key::F9), probe);
      program();
    });
  }
  static constexpr char kProbe[] = "key Ctrl+F9\n";

  bool run(const std::string& script, const std::function<void()>& body) {
    kit::HeadlessBackend backend(*Date::from_ymd(2023, 6, 3),
                                 std::chrono::hours(10) + std::chrono::minutes(15));
    std::ostringstream out;
    const int status = kit::run_script(kit::parse_script(script), body, backend, out);
    output_ = out.str();
    return status == 0;
  }

  static void program() {
    try {
      VENTAS(kSistemaInicio, kVersionSistema);
    } catch (const FinPrograma&) {
    }
  }

  // The row of a dumped screen ("05|..." without its number), empty when absent.
  std::string dumped_row(int row) const {
    const std::string prefix = (row < 10 ? "0" : "") + std::to_string(row) + "|";
    const std::size_t at = output_.find("\n" + prefix);
    if (at == std::string::npos) return "";
    const std::size_t start = at + 1 + prefix.size();
    return output_.substr(start, output_.find('\n', start) - start);
  }

  // Keys to the main menu of a company as a user.
  static std::string login(const std::string& company, const std::string& user,
                           const std::string& password) {
    return "wait 2\nkey Up Enter\ntype " + company + "\nkey Enter\ntype " + user +
           "\nkey Enter\ntype " + password + "\nkey Enter\n";
  }

  std::string count(const std::string& sql) { return admin_.scalar(sql); }

  testing::AdminConnection admin_;
  std::string output_;
  // The shipped settings, as the program reads them at start-up.
  comun::Contexto contexto_{Settings::load(testing::source_dir() / "ventas.conf")};
  std::optional<comun::ContextoGuard> instalado_;
};

}  // namespace ventas::sesion
