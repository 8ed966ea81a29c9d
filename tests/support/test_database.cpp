#include "support/test_database.h"

#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ventas::testing {

namespace {
// The build fixes both folders; the environment may point elsewhere.
std::string env_or(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}
}  // namespace

std::filesystem::path source_dir() {
  return env_or("VENTAS_SOURCE_DIR", VENTAS_SOURCE_DIR);
}

std::filesystem::path client_options_file() {
  return std::filesystem::path(env_or("VENTAS_TEST_DB_DIR", VENTAS_TEST_DB_DIR)) / "client.cnf";
}

AdminConnection::AdminConnection() : mysql_(mysql_init(nullptr)) {
  const std::string options = client_options_file();
  mysql_optionsv(mysql_, MYSQL_READ_DEFAULT_FILE, options.c_str());
  mysql_optionsv(mysql_, MYSQL_READ_DEFAULT_GROUP, "client");
  if (!mysql_real_connect(mysql_, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                          CLIENT_MULTI_STATEMENTS)) {
    std::string error = mysql_error(mysql_);
    mysql_close(mysql_);
    throw std::runtime_error("cannot reach the test server: " + error);
  }
}

AdminConnection::~AdminConnection() {
  mysql_close(mysql_);
}

void AdminConnection::drain_results(const std::string& context) {
  int more = 0;
  do {
    if (MYSQL_RES* result = mysql_store_result(mysql_)) mysql_free_result(result);
    if (mysql_errno(mysql_)) break;
    more = mysql_next_result(mysql_);
  } while (more == 0);
  if (mysql_errno(mysql_)) {
    throw std::runtime_error(context + ": " + mysql_error(mysql_));
  }
}

void AdminConnection::execute(const std::string& sql) {
  if (mysql_real_query(mysql_, sql.data(), sql.size()) != 0) {
    throw std::runtime_error(sql + ": " + mysql_error(mysql_));
  }
  drain_results(sql);
}

void AdminConnection::run_script(const std::string& database, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  execute("use `" + database + "`");
  const std::string script = text.str();
  if (mysql_real_query(mysql_, script.data(), script.size()) != 0) {
    throw std::runtime_error(file.string() + ": " + mysql_error(mysql_));
  }
  drain_results(file.string());
}

Rows AdminConnection::query(const std::string& sql) {
  if (mysql_real_query(mysql_, sql.data(), sql.size()) != 0) {
    throw std::runtime_error(sql + ": " + mysql_error(mysql_));
  }
  Rows rows;
  MYSQL_RES* result = mysql_store_result(mysql_);
  if (!result) return rows;
  const unsigned columns = mysql_num_fields(result);
  while (MYSQL_ROW row = mysql_fetch_row(result)) {
    const unsigned long* lengths = mysql_fetch_lengths(result);
    auto& out = rows.emplace_back();
    for (unsigned i = 0; i < columns; ++i) {
      out.push_back(row[i] ? std::string(row[i], lengths[i]) : std::string());
    }
  }
  mysql_free_result(result);
  return rows;
}

std::string AdminConnection::scalar(const std::string& sql) {
  Rows rows = query(sql);
  return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
}

ScratchDatabase::ScratchDatabase(AdminConnection& admin, const std::string& prefix,
                                 const std::vector<std::filesystem::path>& scripts)
    : admin_(admin) {
  static std::atomic<int> counter{0};
  name_ = prefix + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  admin_.execute("drop database if exists `" + name_ + "`");
  admin_.execute("create database `" + name_ + "` character set latin1");
  for (const auto& script : scripts) admin_.run_script(name_, script);
}

ScratchDatabase::~ScratchDatabase() {
  try {
    admin_.execute("drop database if exists `" + name_ + "`");
  } catch (...) {
    // a scratch database left behind is dropped with the test server's folder
  }
}

namespace {
std::string client_option(const std::string& key) {
  std::ifstream in(client_options_file());
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  throw std::runtime_error("no " + key + " in " + client_options_file().string());
}

}  // namespace

const ServerAccount& test_server_account() {
  static const ServerAccount account{"127.0.0.1",
                                     static_cast<unsigned>(std::stoul(client_option("port"))),
                                     "root", client_option("password")};
  return account;
}

CommandResult run_command(const std::string& command) {
  CommandResult result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace ventas::testing
