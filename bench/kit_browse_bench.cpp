// A list over 100,000 rows: loading and indexing the work table, and paging
// through it with PgDn as the user does (each page drawn and shown on the
// headless console).
#include <benchmark/benchmark.h>

#include <string>

#include "base/date.h"
#include "base/picture.h"
#include "base/text.h"
#include "kit/browse.h"
#include "kit/console.h"
#include "kit/headless/headless_backend.h"

namespace {

using namespace ventas;
using namespace ventas::kit;

constexpr int kRows = 100'000;
constexpr int kPage = 22;  // list lines below the heading

LocalTable client_table() {
  LocalTable aux("AUX_CLI", {{"NOMBRE", FieldType::Text, 40},
                             {"SUCURSAL", FieldType::Text, 2},
                             {"RUT", FieldType::Text, 10}});
  aux.set_order(aux.add_order([](const Row& r) { return upper_latin(trim(r.text("NOMBRE"))); }));
  for (int i = 0; i < kRows; ++i) {
    const int n = (i * 7919) % kRows;  // scrambled, as names come from the server
    aux.append({"CLIENTE " + STRZERO(n, 6), std::string("01"), STRZERO(n, 8) + "-K"});
  }
  return aux;
}

void BM_LoadAndIndex100k(benchmark::State& state) {
  for (auto _ : state) {
    LocalTable aux = client_table();
    aux.go_top();
    benchmark::DoNotOptimize(aux.recno());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LoadAndIndex100k)->Unit(benchmark::kMillisecond);

// One iteration pages from the first row to the last: every PgDn of a
// 100,000-row list. Items are pages, so the rate is pages per second.
void BM_BrowsePageDown100k(benchmark::State& state) {
  HeadlessBackend backend(*Date::from_ymd(2023, 6, 3));
  ConsoleScope scope(backend);
  LocalTable aux = client_table();
  const int pages = kRows / kPage + 1;
  for (auto _ : state) {
    state.PauseTiming();
    backend.add_key(ctrl(Key::PgUp));
    for (int i = 0; i < pages; ++i) backend.add_key(Key::PgDn);
    backend.add_key(Key::Esc);
    Browse list(aux, {5, 22, 27, 98}, "w/bg,+w/r");
    list.heading("RUT        Suc Nombre")
        .line([](const Row& r) {
          return r.text("RUT") + "  " + r.text("SUCURSAL") + "  " + r.text("NOMBRE");
        })
        .search_at(29, 38, 50);
    state.ResumeTiming();
    list.run();
  }
  state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_BrowsePageDown100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
