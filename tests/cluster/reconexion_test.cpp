// The program on a cluster whose node goes down under it: the station working
// on node 1 sees a clear connection message, the reconnect key names the node
// that does not answer, another node takes the login from the server menu
// meanwhile, and node 1, back in the cluster, shows what was saved without it.
//
// Run by cluster_nodo_caido.sh on the fixture's cluster, with:
//   VENTAS_NODO1, VENTAS_NODO2        the nodes' addresses (host:port)
//   VENTAS_DETENER_NODO1              command that stops node 1 and saves a
//                                     client through node 2 while it is down
//   VENTAS_REANUDAR_NODO1             command that starts node 1 again and
//                                     waits until it has caught up
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/settings.h"
#include "comun/contexto.h"
#include "kit/console.h"
#include "kit/headless/script.h"
#include "menu/registro.h"
#include "sesion/salida.h"
#include "sesion/sesion.h"
#include "sesion/ventas.h"
#include "support/test_database.h"

namespace ventas::sesion {
namespace {

std::string entorno(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The client saved through node 2 while node 1 is down (VENTAS_DETENER_NODO1).
constexpr char kClienteDelNodo2[] = "ABASTECEDORA NODO DOS LTDA";

class ReconexionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { menu::registrar_menus(); }

  void SetUp() override {
    if (nodo1_.empty() || nodo2_.empty()) GTEST_SKIP() << "run by cluster_nodo_caido.sh";
    instalado_.emplace(contexto_);
    // The station of node 1's office: "LocalHost." is node 1, and the entry
    // highlighted first (the office's network server) is node 2.
    configuracion().servidores[0].direccion = nodo1_;
    configuracion().servidores[1].direccion = nodo2_;
    configuracion().carpeta_temporal = ::testing::TempDir() + "reconexion_temp";
  }

  // Runs the program on the script; Ctrl+F9 in it runs the next of `pasos`
  // (what happens to the cluster meanwhile). True when every expectation held.
  bool run(const std::string& script, std::vector<std::function<void()>> pasos = {}) {
    kit::HeadlessBackend backend(*Date::from_ymd(2024, 5, 20), std::chrono::hours(9));
    std::size_t siguiente = 0;
    const auto program = [&] {
      kit::ScopedHotKey paso(kit::ctrl(kit::Key::F9), [&] {
        ASSERT_LT(siguiente, pasos.size());
        pasos[siguiente++]();
      });
      try {
        VENTAS(kSistemaInicio, kVersionSistema);
      } catch (const FinPrograma&) {
      }
    };
    std::ostringstream out;
    const int status = kit::run_script(kit::parse_script(script), program, backend, out);
    output_ = out.str();
    EXPECT_EQ(siguiente, pasos.size()) << "the script did not reach every step";
    return status == 0;
  }

  static std::function<void()> comando(const char* variable) {
    return [command = entorno(variable)] {
      const testing::CommandResult result = testing::run_command(command);
      ASSERT_EQ(result.status, 0) << command << "\n" << result.output;
    };
  }

  // Login to company 007 as demo on the server menu's entry reached by `eleccion`.
  static std::string login(const std::string& eleccion) {
    return "wait 2\nkey " + eleccion +
           "\ntype 007\nkey Enter\ntype demo\nkey Enter\ntype demo1234\nkey Enter\n"
           "expect-screen Salir del sistema\n";
  }

  const std::string nodo1_ = entorno("VENTAS_NODO1");
  const std::string nodo2_ = entorno("VENTAS_NODO2");
  std::string output_;
  comun::Contexto contexto_{Settings::load(testing::source_dir() / "ventas.conf")};
  std::optional<comun::ContextoGuard> instalado_;
};

const std::string kArchivoClientes = "key Up Up Up Enter\n";
const std::string kSalir = "key Esc S\n";

TEST_F(ReconexionTest, ANodeDownIsToldTheStationGoesOnElsewhereAndTheNodeComesBackUpToDate) {
  // On node 1 when it stops: the next screen tells the lost connection, and F3
  // names the node that does not answer.
  ASSERT_TRUE(run(
      login("Up Enter") + "key Ctrl+F9\n" + kArchivoClientes +
          "expect-screen Error:Lost connection to server during query\n"
          "key Esc Esc\nkey F3\nexpect-message No se puede conectar con servidor " +
          nodo1_ + "\nexpect-message ERROR ==> Can't connect to server on '127.0.0.1'\n" + kSalir,
      {comando("VENTAS_DETENER_NODO1")}))
      << output_;
  // Meanwhile node 2, from the server menu, takes the login, holds what was
  // saved through it, and reconnects; then node 1 comes back.
  ASSERT_TRUE(run(login("Enter") + kArchivoClientes + "expect-screen " + kClienteDelNodo2 +
                      "\nkey Esc\nkey F3\nexpect-message reconexión OK\nkey Ctrl+F9\n" + kSalir,
                  {comando("VENTAS_REANUDAR_NODO1")}))
      << output_;
  // Node 1, back, has caught up with what was saved without it.
  ASSERT_TRUE(run(login("Up Enter") + kArchivoClientes + "expect-screen " + kClienteDelNodo2 +
                  "\nkey Esc\n" + kSalir))
      << output_;
}

}  // namespace
}  // namespace ventas::sesion
