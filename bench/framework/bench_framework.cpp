// TStringCollection: inserting n unsorted plant-like names, then reading them all by
// index, as the Plant List does. Target: 10^6 names in well under a few seconds, with a
// cost that grows as n log n (compare the per-name times of the sizes). Beside it the
// standard library on the same names: std::set (ordered, duplicates refused, as the
// collection) and a sorted vector (sort once, then unique), the cheapest ordered form.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "framework/string_collection.h"

namespace {

std::vector<std::string> Names(std::size_t n) {
    std::mt19937_64 rng(42);
    std::vector<std::string> names;
    names.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::string s = "ACER ";
        for (int k = 0; k < 12; ++k) s += static_cast<char>('A' + rng() % 26);
        names.push_back(std::move(s));
    }
    return names;
}

void BM_InsertUnsorted(benchmark::State& state) {
    const std::vector<std::string> names = Names(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TStringCollection c;
        for (const std::string& n : names) c.Insert(n);
        benchmark::DoNotOptimize(c.Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertUnsorted)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_StdSetInsertUnsorted(benchmark::State& state) {
    const std::vector<std::string> names = Names(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::set<std::string> set;
        for (const std::string& n : names) set.insert(n);
        benchmark::DoNotOptimize(set.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdSetInsertUnsorted)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SortedVectorUnsorted(benchmark::State& state) {
    const std::vector<std::string> names = Names(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> sorted(names);
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        benchmark::DoNotOptimize(sorted.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedVectorUnsorted)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ReadByIndex(benchmark::State& state) {
    TStringCollection c;
    for (const std::string& n : Names(static_cast<std::size_t>(state.range(0)))) c.Insert(n);
    for (auto _ : state) {
        std::size_t total = 0;
        for (std::size_t i = 0; i < c.Count(); ++i) total += c.At(i).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadByIndex)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
