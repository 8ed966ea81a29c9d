// What the database benchmarks share: an administrator connection to the
// server named by VENTAS_BENCH_DB, statements run in bulk, the company schema.
#pragma once

#include <mysql.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

namespace ventas::bench {

// The options file of VENTAS_BENCH_DB, or null after saying how to set it.
const char* server_options_file();

// Reads the benchmark options and prepares the run's data on the server of
// VENTAS_BENCH_DB; 0 when the benchmarks can run, else the program's exit status.
int start_benchmarks(int& argc, char** argv, const std::function<void(const char*)>& prepare);

// The usual run: builds the fixture on the benchmark server, runs the
// benchmarks asked for, and drops the fixture (and its scratch data) after.
template <class Fixture>
int run_benchmarks(int& argc, char** argv, std::unique_ptr<Fixture>& fixture) {
  const int failed = start_benchmarks(argc, argv, [&fixture](const char* options) {
    fixture = std::make_unique<Fixture>(options);
  });
  if (failed) return failed;
  benchmark::RunSpecifiedBenchmarks();
  fixture.reset();
  return 0;
}

// An administrator connection (utf8mb4, several statements per call); throws when refused.
MYSQL* admin_connection(const char* options_file);

// Runs one or more statements and reads every result they give; throws on failure.
void run(MYSQL* mysql, const std::string& sql);

// The text of a file of db/schema, e.g. "sistemas.sql".
std::string read_schema(const std::string& file);
// The text of db/schema/empresa.sql, to build a scratch company database.
std::string company_schema();

// A throw-away password for the account a benchmark connects with over TCP.
std::string random_password();

// A scratch company database built from the schema and filled by the
// benchmark, with an account of its own whose TCP connection becomes the
// session connection, the way the program connects. Dropped on destruction.
class ScratchCompany {
 public:
  ScratchCompany(const char* options_file, const std::string& name,
                 const std::function<void(MYSQL* admin)>& fill);
  ~ScratchCompany();
  ScratchCompany(const ScratchCompany&) = delete;
  ScratchCompany& operator=(const ScratchCompany&) = delete;

  MYSQL* admin() const { return admin_; }

 private:
  MYSQL* admin_;
  std::string database_;
  std::string user_;
};

}  // namespace ventas::bench
