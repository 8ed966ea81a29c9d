/*
 * Supports the database benchmarks. start_benchmarks finds the client options file named by
 * VENTAS_BENCH_DB, initializes Google Benchmark and runs the caller's prepare step, turning a
 * missing variable into status 2 and a thrown exception into status 1. admin_connection opens an
 * administrator connection from that file, and run sends batches of statements over it.
 * ScratchCompany uses the admin connection to create a database and an account, load empresa.sql
 * and let the caller fill the data. It then installs a db::Server that reaches the same port over
 * TCP as the scratch account; the destructor removes the server, the database and the account.
 */
#include "bench_server.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "db/server.h"
#include "db/session.h"

namespace ventas::bench {

const char* server_options_file() {
  const char* options_file = std::getenv("VENTAS_BENCH_DB");
  // An unset variable and an empty one are both treated as missing.
  if (options_file && *options_file) return options_file;
  std::fprintf(stderr, "VENTAS_BENCH_DB must name the client.cnf of a running server\n");
  return nullptr;
}

int start_benchmarks(int& argc, char** argv, const std::function<void(const char*)>& prepare) {
  const char* options_file = server_options_file();
  if (!options_file) return 2;
  // Initialize runs only once the options file is found, so a missing variable returns 2 before
  // any benchmark flags are read from argv.
  benchmark::Initialize(&argc, argv);
  try {
    // prepare receives the options file path; any std::exception it throws is printed and gives 1,
    // so run_benchmarks never reaches RunSpecifiedBenchmarks.
    prepare(options_file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

MYSQL* admin_connection(const char* options_file) {
  MYSQL* mysql = mysql_init(nullptr);
  // Host, user and password all come from the [client] group of this file, which is why
  // mysql_real_connect gets null for each of them.
  mysql_optionsv(mysql, MYSQL_READ_DEFAULT_FILE, options_file);
  mysql_optionsv(mysql, MYSQL_READ_DEFAULT_GROUP, "client");
  mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  // CLIENT_MULTI_STATEMENTS is what lets run send a whole schema file in a single call.
  if (!mysql_real_connect(mysql, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                          CLIENT_MULTI_STATEMENTS)) {
    throw std::runtime_error(std::string("cannot connect: ") + mysql_error(mysql));
  }
  return mysql;
}

void run(MYSQL* mysql, const std::string& sql) {
  // This catches a failure in the first statement; the message carries at most the first 200
  // characters of the batch.
  if (mysql_real_query(mysql, sql.data(), sql.size()) != 0) {
    throw std::runtime_error(sql.substr(0, 200) + ": " + mysql_error(mysql));
  }
  // Every result set has to be stored and freed before the next one can be read; the loop ends
  // when mysql_next_result returns nonzero, meaning no more results or an error.
  do {
    if (MYSQL_RES* result = mysql_store_result(mysql)) mysql_free_result(result);
  } while (mysql_next_result(mysql) == 0);
  // A failure in a later statement of the batch surfaces only here, through the error code that
  // mysql_next_result leaves.
  if (mysql_errno(mysql)) throw std::runtime_error(mysql_error(mysql));
}

std::string read_schema(const std::string& file) {
  // VENTAS_SCHEMA_DIR is fixed at build time; a file that cannot be opened yields empty text
  // rather than an exception.
  std::ifstream in(std::string(VENTAS_SCHEMA_DIR) + "/" + file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string company_schema() {
  return read_schema("empresa.sql");
}

std::string random_password() {
  std::random_device random;
  std::string password;
  // Each of the 24 characters is one of 36 lowercase letters and digits, chosen by random() % 36.
  for (int i = 0; i < 24; ++i) password += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
  return password;
}

ScratchCompany::ScratchCompany(const char* options_file, const std::string& name,
                               const std::function<void(MYSQL* admin)>& fill)
    : admin_(admin_connection(options_file)), database_(name), user_(name) {
  unsigned port = 0;
  mariadb_get_infov(admin_, MARIADB_CONNECTION_PORT, &port);
  const std::string password = random_password();
  // name is spliced in unquoted as both database and user name, so it has to be a plain
  // identifier.
  run(admin_, "create database " + database_ + " character set latin1");
  run(admin_, "create user '" + user_ + "'@'127.0.0.1' identified by '" + password + "'");
  run(admin_, "grant all on " + database_ + ".* to '" + user_ + "'@'127.0.0.1'");
  // Selecting the new database makes the schema's tables and fill's statements land in it.
  run(admin_, "use " + database_);
  run(admin_, company_schema());
  fill(admin_);
  // Installed only after the data is in place, so the session connects as the scratch user and
  // sees the finished company.
  db::set_oServer(std::make_shared<db::Server>("127.0.0.1", user_, password, port));
  db::oServer()->SelectDB(database_);
}

ScratchCompany::~ScratchCompany() {
  // The session server is released before the account it connects with is dropped.
  db::set_oServer(nullptr);
  // Both drops use "if exists", and their results are not read.
  mysql_query(admin_, ("drop database if exists " + database_).c_str());
  mysql_query(admin_, ("drop user if exists '" + user_ + "'@'127.0.0.1'").c_str());
  mysql_close(admin_);
}

}  // namespace ventas::bench
