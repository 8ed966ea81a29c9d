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
#include <memory>
#include <stdexcept>
#include <string>

#include "db/session.h"
#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "maestros/clientes.h"
#include "support/bench_server.h"

namespace {

using namespace ventas::bench;

const std::string kDatabase = "vbench_maestros_" + std::to_string(getpid());
constexpr int kClientes = 10'000;

// Names spread over the 26 letters, so a one-letter search loads about 385 clients.
void fill_clients(MYSQL* admin) {
  run(admin,
      "insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, fax_cl, l_activo) "
      "select lpad(seq, 8, ' '), '1', '', concat(lpad(seq, 8, ' '), '-1'), "
      "concat(char(65 + seq mod 26), ' CLIENTE ', seq), concat('FANTASIA ', seq), 1 "
      "from seq_1_to_" +
          std::to_string(kClientes));
}

// The scratch company of the run.
struct Fixture : ScratchCompany {
  explicit Fixture(const char* options_file)
      : ScratchCompany(options_file, kDatabase, [](MYSQL* admin) { fill_clients(admin); }) {}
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
  const char* options_file = server_options_file();
  if (!options_file) return 2;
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
