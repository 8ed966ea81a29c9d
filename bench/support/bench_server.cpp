#include "bench_server.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace ventas::bench {

const char* server_options_file() {
  const char* options_file = std::getenv("VENTAS_BENCH_DB");
  if (options_file && *options_file) return options_file;
  std::fprintf(stderr, "VENTAS_BENCH_DB must name the client.cnf of a running server\n");
  return nullptr;
}

MYSQL* admin_connection(const char* options_file) {
  MYSQL* mysql = mysql_init(nullptr);
  mysql_optionsv(mysql, MYSQL_READ_DEFAULT_FILE, options_file);
  mysql_optionsv(mysql, MYSQL_READ_DEFAULT_GROUP, "client");
  mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!mysql_real_connect(mysql, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                          CLIENT_MULTI_STATEMENTS)) {
    throw std::runtime_error(std::string("cannot connect: ") + mysql_error(mysql));
  }
  return mysql;
}

void run(MYSQL* mysql, const std::string& sql) {
  if (mysql_real_query(mysql, sql.data(), sql.size()) != 0) {
    throw std::runtime_error(sql.substr(0, 200) + ": " + mysql_error(mysql));
  }
  do {
    if (MYSQL_RES* result = mysql_store_result(mysql)) mysql_free_result(result);
  } while (mysql_next_result(mysql) == 0);
  if (mysql_errno(mysql)) throw std::runtime_error(mysql_error(mysql));
}

std::string company_schema() {
  std::ifstream file(std::string(VENTAS_SCHEMA_DIR) + "/empresa.sql");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string random_password() {
  std::random_device random;
  std::string password;
  for (int i = 0; i < 24; ++i) password += "abcdefghijklmnopqrstuvwxyz0123456789"[random() % 36];
  return password;
}

}  // namespace ventas::bench
