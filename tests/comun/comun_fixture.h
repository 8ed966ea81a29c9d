// A company database and a scratch "sistemas" per test, the company's master
// tables mapped to its own database, the session connection and session context
// set, and a recorder of every message the routines show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/notify.h"
#include "comun/sesion_actual.h"
#include "db/origen.h"
#include "db/server.h"
#include "db/session.h"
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
    db::set_oServer(server);
    db::set_sistemas_database(sistemas.name());
    db::clear_origin_cache();
    map_masters("001", empresa.name());
    register_company("001", empresa.name());
    sesion() = {"001", "Empresa de prueba", empresa.name(), "ana"};
    previous_ = notify::install(
        [this](notify::Kind kind, const std::string& text) { messages.emplace_back(kind, text); });
  }
  void TearDown() override {
    notify::install(previous_);
    sesion() = {};
    db::set_oServer(nullptr);
    db::set_sistemas_database("sistemas");
    db::clear_origin_cache();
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
  Messages messages;

 private:
  notify::Handler previous_;
};

}  // namespace ventas::comun::testing
