// The demo group loads all or nothing, once, and gives the stations' shared
// account a working login on the group's databases only.
#include <gtest/gtest.h>
#include <mysql.h>

#include <fstream>

#include "base/settings.h"
#include "support/test_database.h"

using namespace ventas::testing;

namespace {

// The databases the loader creates. group_databases_present repeats these names in its own SQL
// text, so both lists must change together.
const std::vector<std::string> kGroup = {"sistemas", "empresas",     "tarvos",   "test",
                                         "velmora",  "velmora_test", "quelbrin", "dostrel"};

class DemoGroup : public ::testing::Test {
 protected:
  // Dropping first means each test starts with none of the group present, whatever an earlier
  // suite left.
  void SetUp() override { drop_group(); }
  // Other suites load the demo group for themselves; leave no part of it behind.
  void TearDown() override { drop_group(); }

  void drop_group() {
    for (const auto& db : kGroup) admin.execute("drop database if exists `" + db + "`");
  }

  // Runs the loader script with the settings file, and optionally another demo directory, passed
  // as environment variables, and the client options file as its argument. It returns the exit
  // status and output.
  CommandResult load(const std::string& demo_dir = "") {
    std::string command = "VENTAS_CONF='" + (source_dir() / "ventas.conf").string() + "' ";
    if (!demo_dir.empty()) command += "VENTAS_DEMO_DIR='" + demo_dir + "' ";
    return run_command(command + (source_dir() / "scripts" / "load_demo.sh").string() + " '" +
                       client_options_file().string() + "'");
  }

  std::string group_databases_present() {
    return admin.scalar(
        "select count(*) from information_schema.schemata where schema_name in "
        "('sistemas','empresas','tarvos','test','velmora','velmora_test','quelbrin','dostrel')");
  }

  AdminConnection admin;
};

// Connects as the stations do: loopback TCP, the shared account of the settings file.
MYSQL* connect_as_station() {
  const auto settings = ventas::Settings::load(source_dir() / "ventas.conf");
  std::ifstream options(client_options_file());
  unsigned port = 0;
  for (std::string line; std::getline(options, line);) {
    if (line.rfind("port=", 0) == 0) port = std::stoul(line.substr(5));
  }
  MYSQL* mysql = mysql_init(nullptr);
  if (!mysql_real_connect(mysql, "127.0.0.1", settings.get("base_datos", "usuario").c_str(),
                          settings.get("base_datos", "clave").c_str(), nullptr, port, nullptr, 0)) {
    ADD_FAILURE() << mysql_error(mysql);
    mysql_close(mysql);
    return nullptr;
  }
  return mysql;
}

std::string first_value(MYSQL* mysql, const std::string& sql) {
  // Returns the first column of the first row, "" when there is no row or the value is NULL, and
  // "error: " plus the server message when the query fails.
  if (mysql_query(mysql, sql.c_str()) != 0) return std::string("error: ") + mysql_error(mysql);
  MYSQL_RES* result = mysql_store_result(mysql);
  MYSQL_ROW row = result ? mysql_fetch_row(result) : nullptr;
  std::string value = row && row[0] ? row[0] : "";
  mysql_free_result(result);
  return value;
}

TEST_F(DemoGroup, LoadsOnceAndIsLeftAsItIsTheSecondTime) {
  CommandResult first = load();
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(group_databases_present(), "8");
  // Six active companies, each checked below for the same parameters and the same three users with
  // system access.
  EXPECT_EQ(admin.scalar("select count(*) from sistemas.empresas where l_activo"), "6");
  for (const char* company : {"tarvos", "test", "velmora", "velmora_test", "quelbrin", "dostrel"}) {
    SCOPED_TRACE(company);
    const std::string db = std::string("`") + company + "`.";
    EXPECT_EQ(
        admin.scalar("select concat(version_sistema_ventas, ' ', i_v_a) from " + db + "paramet"),
        "0306232218 19.0000");
    EXPECT_EQ(admin.scalar("select group_concat(usuario order by usuario) from " + db +
                           "usuarios where acc_sistema_ventas2"),
              "demo,inactivo,vendedor");
  }

  // A second run must exit 0, report "already loaded" and leave the data as it was, with the user
  // count still 3.
  CommandResult second = load();
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("already loaded"), std::string::npos) << second.output;
  EXPECT_EQ(admin.scalar("select count(*) from tarvos.usuarios"), "3");
}

TEST_F(DemoGroup, SharedAccountLogsInAndSeesOnlyTheGroup) {
  ASSERT_EQ(load().status, 0);
  MYSQL* station = connect_as_station();
  ASSERT_NE(station, nullptr);
  // The demo user's stored MD5 password matches, so a station can check a login with this account.
  EXPECT_EQ(first_value(station,
                        "select count(*) from velmora.usuarios where usuario='demo' and "
                        "password_md5=md5('demo1234') and l_activo"),
            "1");
  // Excluding information_schema, the account sees exactly the eight group databases, and a query
  // on mysql.user fails.
  EXPECT_EQ(first_value(station,
                        "select count(*) from information_schema.schemata where schema_name not in "
                        "('information_schema')"),
            "8");
  EXPECT_EQ(first_value(station, "select count(*) from mysql.user").rfind("error:", 0), 0u);
  mysql_close(station);
}

TEST_F(DemoGroup, RefusesWhenPartOfTheGroupAlreadyExists) {
  // A database of the group already exists with a table of its own. The loader must refuse, create
  // none of the others, and keep that table.
  admin.execute("create database dostrel");
  admin.execute("create table dostrel.datos_propios (x int) engine=InnoDB");
  CommandResult result = load();
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.output.find("refused"), std::string::npos) << result.output;
  EXPECT_EQ(group_databases_present(), "1");
  EXPECT_EQ(admin.scalar("select count(*) from information_schema.tables where "
                         "table_schema='dostrel' and table_name='datos_propios'"),
            "1");
}

TEST_F(DemoGroup, FailedLoadLeavesNoDatabaseBehind) {
  // A copy of the demo directory, named with the process id, with a statement appended to one
  // script that must fail on load.
  const auto broken =
      std::filesystem::temp_directory_path() / ("demo_roto_" + std::to_string(getpid()));
  std::filesystem::remove_all(broken);
  std::filesystem::copy(source_dir() / "db" / "demo", broken);
  std::ofstream(broken / "quelbrin.sql", std::ios::app) << "\ninsert into no_such_table set x=1;\n";

  CommandResult result = load(broken.string());
  // The copy is removed before the checks, so it goes even when an assertion fails. No database of
  // the group may be left after the failed load.
  std::filesystem::remove_all(broken);
  EXPECT_NE(result.status, 0) << result.output;
  EXPECT_EQ(group_databases_present(), "0");
}

}  // namespace
