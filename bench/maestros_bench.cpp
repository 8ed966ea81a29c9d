// The client list on a company of 10,000 clients: opening it (the first 21 by
// name) and a prefix search that loads every client whose name starts with a
// letter. Each reports the statements it sent per opening; both must be one.
// Needs VENTAS_BENCH_DB: the client.cnf of a running server (scripts/db.sh
// writes one beside its data folder).
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "db/session.h"
#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "maestros/clientes.h"

namespace {

const std::string kDatabase = "vbench_maestros_" + std::to_string(getpid());
const std::string kUser = "vbench_maestros_" + std::to_string(getpid());
constexpr int kClientes = 10'000;

MYSQL* raw_connection(const char* options_file) {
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

// Names spread over the 26 letters, so a one-letter search loads about 385 clients.
void fill_clients(MYSQL* admin) {
  run(admin,
      "insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, fax_cl, l_activo) "
      "select lpad(seq, 8, ' '), '1', '', concat(lpad(seq, 8, ' '), '-1'), "
      "concat(char(65 + seq mod 26), ' CLIENTE ', seq), concat('FANTASIA ', seq), 1 "
      "from seq_1_to_" +
          std::to_string(kClientes));
}

struct Fixture {
  MYSQL* admin = nullptr;
  unsigned port = 0;
  std::string password = random_password();

  explicit Fixture(const char* options_file) : admin(raw_connection(options_file)) {
    mariadb_get_infov(admin, MARIADB_CONNECTION_PORT, &port);
    run(admin, "create database " + kDatabase + " character set latin1");
    run(admin, "create user '" + kUser + "'@'127.0.0.1' identified by '" + password + "'");
    run(admin, "grant all on " + kDatabase + ".* to '" + kUser + "'@'127.0.0.1'");
    run(admin, "use " + kDatabase);
    run(admin, company_schema());
    fill_clients(admin);
    ventas::db::set_oServer(
        std::make_shared<ventas::db::Server>("127.0.0.1", kUser, password, port));
    ventas::db::oServer()->SelectDB(kDatabase);
  }
  ~Fixture() {
    ventas::db::set_oServer(nullptr);
    mysql_query(admin, ("drop database if exists " + kDatabase).c_str());
    mysql_query(admin, ("drop user if exists '" + kUser + "'@'127.0.0.1'").c_str());
    mysql_close(admin);
  }
};

std::unique_ptr<Fixture> fixture;

std::uint64_t statements() {
  return ventas::db::oServer()->statement_count();
}

// Opens the list on a headless console, types `keys` and leaves with Esc.
void open_list(benchmark::State& state, const std::string& search) {
  ventas::kit::HeadlessBackend backend(*ventas::Date::from_ymd(2024, 5, 20));
  ventas::kit::ConsoleScope scope(backend);
  const std::uint64_t before = statements();
  for (auto _ : state) {
    backend.add_text(search);
    if (!search.empty()) backend.add_key(ventas::kit::Key::Enter);
    backend.add_key(ventas::kit::Key::Esc);
    ventas::maestros::ABM_CLIENTES();
  }
  state.counters["statements"] = benchmark::Counter(static_cast<double>(statements() - before),
                                                    benchmark::Counter::kAvgIterations);
}

void AbrirListaClientes(benchmark::State& state) {
  open_list(state, "");
}

// Opening, then the prefix search: two statements per iteration.
void BuscarPorPrefijo(benchmark::State& state) {
  open_list(state, "C");
}

BENCHMARK(AbrirListaClientes)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscarPorPrefijo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const char* options_file = std::getenv("VENTAS_BENCH_DB");
  if (!options_file || !*options_file) {
    std::fprintf(stderr, "VENTAS_BENCH_DB must name the client.cnf of a running server\n");
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  try {
    fixture = std::make_unique<Fixture>(options_file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  fixture.reset();
  return 0;
}
