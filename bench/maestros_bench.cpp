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

#include "comun/contexto.h"
#include "comun/sesion_actual.h"
#include "db/origen.h"
#include "db/session.h"
#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "maestros/clientes.h"
#include "maestros/productos.h"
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

constexpr int kProductos = 10'000;

// Products under 25 classifications, with descriptions made of a few words.
void fill_products(MYSQL* admin) {
  run(admin,
      "insert into prodvtas (codi_prod, codi_form, desc_prod, tipo_articulo, l_activo) "
      "select concat(lpad(1 + seq mod 5, 2, '0'), lpad(1 + seq mod 5, 2, '0'), '01', "
      "lpad(seq div 25 + 1, 3, '0')), lpad(seq mod 25, 3, '0'), "
      "concat(elt(1 + seq mod 5, 'DETERGENTE', 'CLORO', 'SOLVENTE', 'BIDON', 'ALCOHOL'), "
      "' LIQUIDO ', seq), 'V', 1 from seq_1_to_" +
          std::to_string(kProductos));
}

// The master tables are reached through the data-origin map: the company
// "001" takes them from the scratch database itself.
void map_origins(MYSQL* admin) {
  run(admin, read_schema("sistemas.sql"));
  run(admin,
      "insert into origen_datos values ('001', " +
          std::string("database(), database(), database(), database(), database(), database(), "
                      "database(), database(), database(), database())"));
}

// The scratch company of the run.
struct Fixture : ScratchCompany {
  explicit Fixture(const char* options_file)
      : ScratchCompany(options_file, kDatabase, [](MYSQL* admin) {
          fill_clients(admin);
          fill_products(admin);
          map_origins(admin);
        }) {
    ventas::db::set_sistemas_database(kDatabase);
    ventas::comun::sesion().cod_empresa = "001";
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

// The product list of a search: one statement, whatever the rows.
void buscar_productos(benchmark::State& state, const std::string& texto) {
  ventas::maestros::FiltroProductos filtro;
  filtro.buscar = texto;
  std::vector<ventas::maestros::FilaProducto> filas;
  const std::uint64_t before = statements();
  for (auto _ : state) {
    if (!ventas::maestros::listar_productos(filtro, filas)) state.SkipWithError("query failed");
  }
  state.counters["statements"] = benchmark::Counter(static_cast<double>(statements() - before),
                                                    benchmark::Counter::kAvgIterations);
  state.counters["rows"] = static_cast<double>(filas.size());
}

void BuscarProductosPorPrefijo(benchmark::State& state) {
  buscar_productos(state, "CL");
}

void BuscarProductosPorPalabras(benchmark::State& state) {
  buscar_productos(state, "LIQUIDO CLORO");
}

BENCHMARK(AbrirListaClientes)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscarPorPrefijo)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscarProductosPorPrefijo)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscarProductosPorPalabras)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The session's state (connection, company) lives in a context, as in the program.
  ventas::comun::Contexto contexto;
  ventas::comun::ContextoGuard guard(contexto);
  return run_benchmarks(argc, argv, fixture);
}
