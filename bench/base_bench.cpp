// Throughput of the arithmetic and formatting every list and report leans on:
// a statistics screen formats tens of thousands of amounts per refresh.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/decimal.h"
#include "base/picture.h"

namespace {

using ventas::Decimal;

// Builds 1024 raw values i * 987,654,321 - 5,000,000, cast to Raw before multiplying so the
// product is formed in that type; only i = 0 gives a negative value, -5,000,000.
std::vector<Decimal> sample_amounts() {
  std::vector<Decimal> amounts;
  for (int i = 0; i < 1024; ++i)
    amounts.push_back(Decimal::from_raw(static_cast<Decimal::Raw>(i) * 987'654'321 - 5'000'000));
  return amounts;
}

void DecimalAddMultiply(benchmark::State& state) {
  std::vector<Decimal> amounts = sample_amounts();
  // value() throws when the parse yields nothing, so the rate is known to be set before timing
  // starts.
  Decimal vat = Decimal::parse("0.19").value();
  for (auto _ : state) {
    Decimal total;
    // Each product is rounded to zero places before it is added, so one pass times a multiply, a
    // ROUND and an add per amount.
    for (Decimal amount : amounts) total += ventas::ROUND(amount * vat, 0);
    benchmark::DoNotOptimize(total);
  }
  // Items are iterations times 1024, so the reported rate is per amount, not per pass.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(amounts.size()));
}
BENCHMARK(DecimalAddMultiply);

void DecimalDivide(benchmark::State& state) {
  std::vector<Decimal> amounts = sample_amounts();
  for (auto _ : state) {
    Decimal total;
    for (Decimal amount : amounts) total += amount / 7;
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(amounts.size()));
}
BENCHMARK(DecimalDivide);

void DecimalParse(benchmark::State& state) {
  // The same padded, signed text is parsed each iteration, and the result is kept so the call is
  // not discarded.
  for (auto _ : state) benchmark::DoNotOptimize(Decimal::parse("  -1234567.891234 "));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecimalParse);

void PictureFormatNumber(benchmark::State& state) {
  std::vector<Decimal> amounts = sample_amounts();
  for (auto _ : state) {
    // Every amount is formatted with one picture, and each result is kept only so the formatting
    // is not optimised away.
    for (Decimal amount : amounts)
      benchmark::DoNotOptimize(ventas::format_picture(amount, "@E 999,999,999.99"));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(amounts.size()));
}
BENCHMARK(PictureFormatNumber);

void PictureFormatText(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(ventas::format_picture("comercial núñez limitada", "@!"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PictureFormatText);

}  // namespace

BENCHMARK_MAIN();
