// The payment entry's open-documents list for a client with 2,000 open
// documents: the read with every balance, and the working state built from
// it. It reports the statements sent per pass and fails when they are not
// one, whatever the number of documents; the time per pass is the figure to
// hold under 100 ms (not checked here, where a loaded machine would fail
// it). Needs
// VENTAS_BENCH_DB: the client.cnf of a running server (scripts/db.sh writes one
// beside its data folder).
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "ctacte/ctacte.h"
#include "ctacte/pagos.h"
#include "db/session.h"
#include "support/bench_server.h"

namespace {

using namespace ventas::bench;

using ventas::Date;
using ventas::Decimal;
using ventas::ctacte::CTACTE_CLI;
using ventas::ctacte::DocumentoAbierto;
using ventas::ctacte::PagoEnCurso;

const std::string kDatabase = "vbench_pagos_" + std::to_string(getpid());
const std::string kCliente = "  999999-9";
constexpr int kDocumentos = 2000;

// Invoices, each partly paid by a payment of its own and half of them partly
// compensated, plus open credit notes: 2,000 open documents in all.
void fill_open_client(MYSQL* admin) {
  const std::string pares = std::to_string(kDocumentos / 2);
  run(admin,
      "insert into ctacte_doc_cli (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, "
      "f_vencim, n_importe, c_estado, l_consaldo) select '" +
          kCliente +
          "', '01', if(seq mod 4 = 0, 'C', 'F'), '1', seq, '2023-01-01', "
          "'2023-01-01' + interval (seq mod 300) day, 10000, '2', 1 from seq_1_to_" +
          pares);
  run(admin,
      "insert into ctacte_doc_cli (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, "
      "f_vencim, n_importe, c_estado, l_consaldo) select '" +
          kCliente + "', '01', 'P', '1', seq, '2023-01-15', '2023-01-15', 10000, '2', 1 " +
          "from seq_1_to_" + pares);
  run(admin,
      "insert into ctacte_apl_cli (rut, sucursal, f_emision, t_docum, n_docum, t_docum_rel, "
      "n_docum_rel, n_importe) select '" +
          kCliente + "', '01', '2023-01-15', 'P', seq, 'F', seq, 4000 from seq_1_to_" + pares +
          " where seq mod 4 <> 0");
  run(admin,
      "insert into ctacte_compensacion (rut, sucursal, t_docum_cli, n_docum_cli, t_docum_pro, "
      "n_docum_pro, n_monto) select '" +
          kCliente + "', '01', 'F', seq, 'F', seq, 1000 from seq_1_to_" + pares +
          " where seq mod 2 = 1");
}

struct Fixture : ScratchCompany {
  explicit Fixture(const char* options_file)
      : ScratchCompany(options_file, kDatabase, fill_open_client) {}
};

std::unique_ptr<Fixture> fixture;

std::uint64_t statements() {
  return ventas::db::oServer()->statement_count();
}

// The read and the state the screen opens with, checked and timed per pass.
void ListaDePagos(benchmark::State& state) {
  CTACTE_CLI ledger;
  const Date hoy = *Date::from_ymd(2023, 6, 1);
  const std::uint64_t before = statements();
  for (auto _ : state) {
    const std::uint64_t antes = statements();
    ventas::db::Result<std::vector<DocumentoAbierto>> abiertos =
        ledger.documentos_abiertos(kCliente, "01");
    if (!abiertos || abiertos->size() != static_cast<std::size_t>(kDocumentos)) {
      state.SkipWithError("the open documents were not read");
      break;
    }
    PagoEnCurso pago(*abiertos, hoy, hoy);
    for (std::size_t i = 0; i < pago.lineas().size(); ++i)
      benchmark::DoNotOptimize(pago.linea_documento(i));
    if (pago.deuda_total().is_zero()) state.SkipWithError("no debt");
    if (statements() - antes != 1) {
      state.SkipWithError("the list took more than one statement");
      break;
    }
  }
  state.counters["statements"] = benchmark::Counter(static_cast<double>(statements() - before),
                                                    benchmark::Counter::kAvgIterations);
}

BENCHMARK(ListaDePagos)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return run_benchmarks(argc, argv, fixture);
}
