// A company database and a scratch "sistemas" per test, the company's master
// tables mapped to its own database, a session context (the connection, the
// session, the shipped settings) installed, and a recorder of every message the
// routines show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/notify.h"
#include "base/settings.h"
#include "comun/contexto.h"
#include "db/server.h"
#include "support/test_database.h"

namespace ventas::comun::testing {

using Message = std::pair<notify::Kind, std::string>;
using Messages = std::vector<Message>;

inline std::filesystem::path schema(const char* file) {
  return ventas::testing::source_dir() / "db" / "schema" / file;
}

// A new connection to the test server, speaking as the program does.
inline std::shared_ptr<db::Server> connect(const std::string& database) {
  const ventas::testing::ServerAccount& account = ventas::testing::test_server_account();
  auto server =
      std::make_shared<db::Server>(account.host, account.user, account.password, account.port);
  server->SelectDB(database);
  return server;
}

class ComunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = connect(empresa.name());
    ASSERT_FALSE(server->NetErr()) << server->Error();
    contexto.enlace.servidor = server;
    contexto.enlace.base_sistemas = sistemas.name();
    contexto.sesion.cod_empresa = "001";
    contexto.sesion.empresa = "Empresa de prueba";
    contexto.sesion.bd_empresa = empresa.name();
    contexto.sesion.cod_usuario = "ana";
    instalado_.emplace(contexto);
    map_masters("001", empresa.name());
    register_company("001", empresa.name());
    previous_ = notify::install(
        [this](notify::Kind kind, const std::string& text) { messages.emplace_back(kind, text); });
  }
  void TearDown() override {
    notify::install(previous_);
    instalado_.reset();
  }

  // Every shared master table of the company read from `database`.
  void map_masters(const std::string& company, const std::string& database) {
    std::string values = "'" + company + "'";
    for (int i = 0; i < 10; ++i) values += ", '" + database + "'";
    admin.execute("insert into " + sistemas.name() + ".origen_datos values (" + values + ")");
  }
  void register_company(const std::string& company, const std::string& database) {
    admin.execute("insert into " + sistemas.name() +
                  ".empresas (cod_empresa, base_datos) values ('" + company + "', '" + database +
                  "')");
  }
  void run(const std::string& sql) {
    admin.execute("set names utf8mb4");
    admin.execute("use " + empresa.name());
    admin.execute(sql);
  }
  std::string scalar(const std::string& sql) {
    admin.execute("use " + empresa.name());
    return admin.scalar(sql);
  }
  // The texts shown, and forgets them.
  std::vector<std::string> take_messages() {
    std::vector<std::string> texts;
    for (const auto& [kind, text] : messages) texts.push_back(text);
    messages.clear();
    return texts;
  }

  ventas::testing::AdminConnection admin;
  ventas::testing::ScratchDatabase empresa{admin, "empresa",
                                           ventas::testing::Template{{schema("empresa.sql")}}};
  ventas::testing::ScratchDatabase sistemas{admin, "sistemas",
                                            ventas::testing::Template{{schema("sistemas.sql")}}};
  std::shared_ptr<db::Server> server;
  // The shipped settings, as the program reads them at start-up.
  Contexto contexto{Settings::load(ventas::testing::source_dir() / "ventas.conf")};
  Messages messages;

 private:
  std::optional<ContextoGuard> instalado_;
  notify::Handler previous_;
};

}  // namespace ventas::comun::testing
