// A fresh scratch database per test, a connection to it made through our own
// wrapper and installed as the session connection, and a recorder of every
// message the helpers show.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/notify.h"
#include "db/enlace.h"
#include "db/server.h"
#include "db/session.h"
#include "support/test_database.h"

namespace ventas::db::testing {

using Message = std::pair<notify::Kind, std::string>;
using Messages = std::vector<Message>;

// A new connection to the test server, speaking as the program does.
inline std::shared_ptr<Server> connect_test_server(const std::string& database = "") {
  const ventas::testing::ServerAccount& account = ventas::testing::test_server_account();
  auto server =
      std::make_shared<Server>(account.host, account.user, account.password, account.port);
  if (!database.empty()) server->SelectDB(database);
  return server;
}

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = connect_test_server(scratch.name());
    ASSERT_FALSE(server->NetErr()) << server->Error();
    enlace_.servidor = server;
    enlace_anterior_ = instalar_enlace(&enlace_);
    previous_ = notify::install(
        [this](notify::Kind kind, const std::string& text) { messages.emplace_back(kind, text); });
  }
  void TearDown() override {
    instalar_enlace(enlace_anterior_);
    notify::install(previous_);
  }

  ventas::testing::AdminConnection admin;
  ventas::testing::ScratchDatabase scratch{admin, "dbtest"};
  std::shared_ptr<Server> server;
  Messages messages;

 private:
  Enlace enlace_;  // this test's connection, table locations and "sistemas"
  Enlace* enlace_anterior_ = nullptr;
  notify::Handler previous_;
};

}  // namespace ventas::db::testing
