// The ledger's balances on a large company: a client with 2,000 open
// documents (SaldoRUT grouped, and the per-document sum for comparison) and
// the reorganisation of a year of 200,000 rows. Each reports the statements it
// sent per call. Needs VENTAS_BENCH_DB: the client.cnf of a running server
// (scripts/db.sh writes one beside its data folder).
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "ctacte/ctacte.h"
#include "db/session.h"
#include "support/bench_server.h"

namespace {

using namespace ventas::bench;

using ventas::Decimal;
using ventas::ctacte::CTACTE_CLI;

const std::string kDatabase = "vbench_ctacte_" + std::to_string(getpid());
const std::string kCliente = "  999999-9";
// Invoices and payments of the client, each half of its 2,000 open documents.
constexpr int kPares = 1000;
constexpr int kFilasAnio = 200'000;

// The client with its open documents: invoices partly paid and partly compensated.
void fill_open_client(MYSQL* admin) {
  const std::string docs =
      "insert into ctacte_doc_cli (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, "
      "f_vencim, n_importe, c_estado, l_consaldo) select '" +
      kCliente + "', '01', '%s', '1', 1000000 + seq, '2023-01-01', '2023-02-01', 10000, '2', 1 " +
      "from seq_1_to_" + std::to_string(kPares);
  for (const char* tipo : {"F", "P"}) {
    char sql[1024];
    std::snprintf(sql, sizeof sql, docs.c_str(), tipo);
    run(admin, sql);
  }
  run(admin,
      "insert into ctacte_apl_cli (rut, sucursal, f_emision, t_docum, n_docum, t_docum_rel, "
      "n_docum_rel, n_importe) select '" +
          kCliente + "', '01', '2023-01-15', 'P', 1000000 + seq, 'F', 1000000 + seq, 4000 " +
          "from seq_1_to_" + std::to_string(kPares));
  run(admin,
      "insert into ctacte_compensacion (rut, sucursal, t_docum_cli, n_docum_cli, t_docum_pro, "
      "n_docum_pro, n_monto) select '" +
          kCliente + "', '01', 'F', 1000000 + seq, 'F', seq, 1000 from seq_1_to_" +
          std::to_string(kPares / 2));
}

// A year of rows for 5,000 clients: invoice 2k+1 paid by payment 2k of the
// same client, a third of them in full.
void fill_year(MYSQL* admin) {
  const std::string client = "concat(lpad(floor(seq/2) mod 5000, 8, ' '), '-1')";
  run(admin,
      "insert into ctacte_doc_cli (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, "
      "f_vencim, n_importe, c_estado, l_consaldo) select " +
          client +
          ", '01', if(seq mod 2, 'F', 'P'), '1', seq, '2023-01-01' + interval (seq mod 365) day, "
          "'2023-03-01', 10000, '2', 1 from seq_1_to_" +
          std::to_string(kFilasAnio));
  run(admin,
      "insert into ctacte_apl_cli (rut, sucursal, f_emision, t_docum, n_docum, t_docum_rel, "
      "n_docum_rel, n_importe) select " +
          client + ", '01', '2023-06-01', 'P', seq, 'F', seq + 1, if(seq mod 3, 6000, 10000) " +
          "from seq_1_to_" + std::to_string(kFilasAnio) + " where seq mod 2 = 0");
}

// The scratch company of the run.
struct Fixture : ScratchCompany {
  explicit Fixture(const char* options_file)
      : ScratchCompany(options_file, kDatabase, [](MYSQL* admin) {
          fill_open_client(admin);
          fill_year(admin);
        }) {}
};

std::unique_ptr<Fixture> fixture;

std::uint64_t statements() {
  return ventas::db::oServer()->statement_count();
}

void report_statements(benchmark::State& state, std::uint64_t before) {
  state.counters["statements"] = benchmark::Counter(static_cast<double>(statements() - before),
                                                    benchmark::Counter::kAvgIterations);
}

void SaldoRUT(benchmark::State& state) {
  CTACTE_CLI ledger;
  const std::uint64_t before = statements();
  for (auto _ : state) {
    Decimal saldo = ledger.SaldoRUT(kCliente, "01");
    // Invoice and payment cancel out but for the compensated thousand of half the invoices.
    if (saldo != Decimal(kPares / 2) * -1000) {
      state.SkipWithError("unexpected balance");
    }
    benchmark::DoNotOptimize(saldo);
  }
  report_statements(state, before);
}

// The same figure as one SaldoDocum per open document, for comparison.
void SaldoRUTPorDocumento(benchmark::State& state) {
  CTACTE_CLI ledger;
  const std::uint64_t before = statements();
  for (auto _ : state) {
    Decimal saldo;
    for (const auto& fila : ventas::db::SQL_SELECTARR(ventas::db::Sql(
             "select t_docum, n_docum from ctacte_doc_cli where rut={} and sucursal='01' and "
             "c_estado='2' and l_consaldo",
             kCliente))) {
      const std::string tipo = fila[0].as_text();
      const Decimal uno = ledger.SaldoDocum(kCliente, "01", tipo, fila[1].as_decimal().to_int());
      saldo += CTACTE_CLI::EsDebito(tipo) ? uno : -uno;
    }
    benchmark::DoNotOptimize(saldo);
  }
  report_statements(state, before);
}

void ReorganizaCtaCte(benchmark::State& state) {
  CTACTE_CLI ledger;
  const std::uint64_t before = statements();
  for (auto _ : state) ledger.ReorganizaCtaCte("", "", 2023, false);
  report_statements(state, before);
}

BENCHMARK(SaldoRUT)->Unit(benchmark::kMillisecond);
BENCHMARK(SaldoRUTPorDocumento)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReorganizaCtaCte)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return run_benchmarks(argc, argv, fixture);
}
