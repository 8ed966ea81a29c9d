// Reading a large result through SQL_SELECTARR against a plain fetch of the same
// rows with the client library: the conversions must cost less than half again
// the fetch itself. Needs VENTAS_BENCH_DB: the client.cnf of a running server
// (scripts/db.sh writes one beside its data folder).
#include <benchmark/benchmark.h>

#include <mysql.h>
#include <unistd.h>
#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/memory.h"
#include "db/session.h"
#include "support/bench_server.h"

namespace {

using namespace ventas::bench;

using ventas::db::Server;
using ventas::db::Sql;

constexpr int kRows = 100'000;
const std::string kDatabase = "vbench_" + std::to_string(getpid());
const std::string kUser = "vbench_" + std::to_string(getpid());
constexpr const char* kSelect =
    "select id, n_precio, c_codigo, c_glosa, f_fecha, d_momento, l_activo from filas";

// The scratch database with its 100,000 rows and an account of its own that
// connects over TCP the way the program does.
struct Fixture {
  MYSQL* admin = nullptr;
  unsigned port = 0;
  std::string password = random_password();

  explicit Fixture(const char* options_file) : admin(admin_connection(options_file)) {
    mariadb_get_infov(admin, MARIADB_CONNECTION_PORT, &port);
    run(admin, "create database " + kDatabase + " character set latin1");
    run(admin, "create user '" + kUser + "'@'127.0.0.1' identified by '" + password + "'");
    run(admin, "grant all on " + kDatabase + ".* to '" + kUser + "'@'127.0.0.1'");
    run(admin, "use " + kDatabase);
    run(admin,
        "create table filas (id int primary key, n_precio decimal(14,2), c_codigo char(12),"
        " c_glosa varchar(40), f_fecha date, d_momento datetime, l_activo tinyint(1))");
    run(admin,
        "insert into filas select seq, seq * 1.25, concat('P', seq), concat('Descripción ñ ', seq),"
        " date '2020-01-01' + interval (seq mod 1000) day,"
        " timestamp '2020-01-01 00:00:00' + interval seq minute, seq mod 2"
        " from seq_1_to_" +
            std::to_string(kRows));
  }
  ~Fixture() {
    mysql_query(admin, ("drop database if exists " + kDatabase).c_str());
    mysql_query(admin, ("drop user if exists '" + kUser + "'@'127.0.0.1'").c_str());
    mysql_close(admin);
  }
};

std::unique_ptr<Fixture> fixture;

// The raw side connects exactly as the wrapper does: same account, TCP, utf8mb4.
MYSQL* raw_peer() {
  MYSQL* mysql = mysql_init(nullptr);
  mysql_optionsv(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!mysql_real_connect(mysql, "127.0.0.1", kUser.c_str(), fixture->password.c_str(),
                          kDatabase.c_str(), fixture->port, nullptr, 0)) {
    throw std::runtime_error(std::string("cannot connect: ") + mysql_error(mysql));
  }
  return mysql;
}

void RawFetch(benchmark::State& state) {
  MYSQL* mysql = raw_peer();
  for (auto _ : state) {
    // The query itself, not the shared run(): that helper frees every result
    // it reads, and the fetch is what is measured here.
    if (mysql_real_query(mysql, kSelect, std::strlen(kSelect)) != 0) {
      state.SkipWithError(mysql_error(mysql));
      break;
    }
    // Streamed row by row and kept in memory, one string per value: the
    // buffering and the work of SQL_SELECTARR, without its typed values.
    MYSQL_RES* result = mysql_use_result(mysql);
    if (!result) {
      state.SkipWithError(mysql_error(mysql));
      break;
    }
    const unsigned columns = mysql_num_fields(result);
    std::vector<std::vector<std::string>> rows;
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
      const unsigned long* lengths = mysql_fetch_lengths(result);
      std::vector<std::string>& values = rows.emplace_back();
      values.reserve(columns);
      for (unsigned i = 0; i < columns; ++i) values.emplace_back(row[i] ? row[i] : "", lengths[i]);
    }
    if (rows.size() != kRows) state.SkipWithError("the raw fetch did not read every row");
    benchmark::DoNotOptimize(rows);
    mysql_free_result(result);
  }
  mysql_close(mysql);
}

void SelectArr(benchmark::State& state) {
  ventas::db::set_oServer(
      std::make_shared<Server>("127.0.0.1", kUser, fixture->password, fixture->port));
  ventas::db::oServer()->SelectDB(kDatabase);
  for (auto _ : state) {
    ventas::db::Rows rows = ventas::db::SQL_SELECTARR(Sql(kSelect));
    if (rows.size() != kRows) state.SkipWithError("SQL_SELECTARR did not read every row");
    benchmark::DoNotOptimize(rows);
  }
  ventas::db::set_oServer(nullptr);
}

BENCHMARK(RawFetch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(SelectArr)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's time per iteration to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

void print_ratio(const char* allocator, RatioReporter& reporter) {
  double raw = reporter.times["RawFetch/min_time:2.000"];
  double wrapped = reporter.times["SelectArr/min_time:2.000"];
  if (raw > 0 && wrapped > 0) {
    std::printf("SQL_SELECTARR / raw fetch, %s = %.2f (target < 1.5)\n", allocator, wrapped / raw);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int failed = start_benchmarks(
      argc, argv, [](const char* options) { fixture = std::make_unique<Fixture>(options); });
  if (failed) return failed;
  RatioReporter as_is;
  benchmark::RunSpecifiedBenchmarks(&as_is);
  // Second round under the program's own memory policy (the program sets it at
  // start): the difference is the price of giving 40 MB back to the system
  // after each query and faulting it in again, not of the conversions.
  ventas::keep_freed_memory();
  RatioReporter kept;
  benchmark::RunSpecifiedBenchmarks(&kept);
  fixture.reset();
  print_ratio("default allocator", as_is);
  print_ratio("program's memory policy", kept);
  return 0;
}
