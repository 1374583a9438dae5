// Timing and failure checks shared by the benchmarks.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "store/table/layer_state.h"

namespace benchgen {

// Wall-clock seconds that work takes.
inline double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ends the benchmark with the table layer's message when a step failed.
inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "benchmark step %s failed: %s\n", what, store::table::ErrorMessage().c_str());
    std::exit(1);
}

}  // namespace benchgen
