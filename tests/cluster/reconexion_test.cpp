// The program on a cluster whose node goes down under it. The station of node
// 1's office names node 1 as "LocalHost." and nodes 2 and 3 as the remote
// entries, with `nodos_cluster = si`: when node 1 stops, the screen tells the
// lost connection, and F3 names node 1 and goes on to node 2, where what was
// saved meanwhile is; once node 1 is back, F3 returns the session to it.
//
// Run by cluster_nodo_caido.sh on the fixture's cluster, with:
//   VENTAS_CONF             the station's settings
//   VENTAS_NODO1            node 1's address (host:port)
//   VENTAS_DETENER_NODO1    command that stops node 1 and, while it is down,
//                           saves a new client with the program on node 2
//   VENTAS_REANUDAR_NODO1   command that starts node 1 again and waits until it
//                           has caught up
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
#include "db/query.h"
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

// The client saved on node 2 while node 1 is down (nodo2_cliente.script).
constexpr char kClienteDelNodo2[] = "DISTRIBUIDORA TRES NODOS LTDA";

class ReconexionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { menu::registrar_menus(); }

  void SetUp() override {
    if (nodo1_.empty()) GTEST_SKIP() << "run by cluster_nodo_caido.sh";
    contexto_.emplace(Settings::load(entorno("VENTAS_CONF")));
    instalado_.emplace(*contexto_);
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

  // A step that checks which node the session's connection is on.
  static std::function<void()> en_nodo(const std::string& nodo) {
    return [nodo] {
      const db::Result<db::Value> nombre =
          db::first_value(db::query(db::Sql("select @@wsrep_node_name as nodo")), "nodo");
      ASSERT_TRUE(nombre.ok()) << nombre.error().text;
      EXPECT_EQ(nombre->as_text(), nodo);
    };
  }

  // Login to company 007 as demo on "LocalHost.".
  static constexpr char kLogin[] =
      "wait 2\nkey Up Enter\ntype 007\nkey Enter\ntype demo\nkey Enter\ntype demo1234\n"
      "key Enter\nexpect-screen Salir del sistema\n";

  const std::string nodo1_ = entorno("VENTAS_NODO1");
  std::string output_;
  std::optional<comun::Contexto> contexto_;
  std::optional<comun::ContextoGuard> instalado_;
};

TEST_F(ReconexionTest, ANodeDownIsToldAndF3MovesTheSessionToAnotherNodeAndBack) {
  // Node 1 stops: the client list tells the lost connection; F3 names node 1,
  // then reconnects on node 2, where the client saved meanwhile is listed
  // (the menu's bar stays on the list's entry).
  const std::string caida =
      "key Ctrl+F9\nkey Up Up Up Enter\n"
      "expect-screen Error:Lost connection to server during query\nkey Esc Esc\n"
      "key F3\nexpect-message No se puede conectar con servidor " +
      nodo1_ +
      "\nexpect-message ERROR ==> Can't connect to server on '127.0.0.1'\n"
      "expect-message reconexión OK\nkey Ctrl+F9\n";
  const std::string lista =
      std::string("key Enter\nexpect-screen ") + kClienteDelNodo2 + "\nkey Esc\n";
  // Node 1 is back: F3 tries it first, and it has caught up.
  const std::string vuelta = "key Ctrl+F9\nkey F3\nexpect-message reconexión OK\nkey Ctrl+F9\n";
  ASSERT_TRUE(run(kLogin + caida + lista + vuelta + lista + "key Esc S\n",
                  {comando("VENTAS_DETENER_NODO1"), en_nodo("node2"),
                   comando("VENTAS_REANUDAR_NODO1"), en_nodo("node1")}))
      << output_;
}

}  // namespace
}  // namespace ventas::sesion
