// Timing, paired repetition and failure checks shared by the benchmarks.
//
// A figure is never one sample: Paired runs each of a set of works once per round, in turn,
// for Rounds() rounds (BENCH_ROUNDS in the environment, default 3), so a reference and the
// operation it is compared with see the same load; a Spread is the min/median/max of one
// work's samples, and a ratio is the median (with min and max) of the per-round ratios.
// The reference for reading is ReadFileOnce: a plain read() of the file in 1 MiB blocks,
// which the callers warm once beforehand.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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

// The table sizes named on the command line, 10^5 and 10^6 when none is.
inline std::vector<std::uint64_t> SizesFromArguments(int argc, char** argv) {
    std::vector<std::uint64_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoull(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {100000, 1000000};
    return sizes;
}

inline int Rounds() {
    const char* text = std::getenv("BENCH_ROUNDS");
    const int rounds = text ? std::atoi(text) : 3;
    return std::max(rounds, 1);
}

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Spread SpreadOf(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    if (samples.empty()) return {};
    return {samples.front(), samples[samples.size() / 2], samples.back()};
}

// Samples of one work, and its per-round ratios to another work's samples.
using Samples = std::vector<double>;

inline Spread RatioOf(const Samples& ours, const Samples& reference) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size() && i < reference.size(); ++i) ratios.push_back(ours[i] / reference[i]);
    return SpreadOf(ratios);
}

// Each work once per round, in the order given; the seconds each one reports.
inline std::vector<Samples> PairedTimings(const std::vector<std::function<double()>>& works) {
    std::vector<Samples> samples(works.size());
    for (int round = 0; round < Rounds(); ++round) {
        for (std::size_t i = 0; i < works.size(); ++i) samples[i].push_back(works[i]());
    }
    return samples;
}

// Each work once per round, in the order given; the samples of each work.
inline std::vector<Samples> Paired(const std::vector<std::function<void()>>& works) {
    std::vector<std::function<double()>> timed;
    timed.reserve(works.size());
    for (const auto& work : works) timed.push_back([&work] { return Seconds(work); });
    return PairedTimings(timed);
}

// The file read once with read() in 1 MiB blocks.
inline void ReadFileOnce(const std::string& path) {
    std::vector<char> block(std::size_t{1} << 20);
    const int fd = ::open(path.c_str(), O_RDONLY);
    Check(fd >= 0, "open for the plain read");
    while (::read(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

inline std::string SpreadText(const Spread& s, const char* unit) {
    char text[96];
    std::snprintf(text, sizeof text, "%7.3f/%7.3f/%7.3f%s", s.min, s.median, s.max, unit);
    return text;
}

// "what   ours min/median/max s   reference name min/median/max s   ratio median (min-max) target".
inline void PrintPair(const char* what, const Samples& ours, const char* referenceName, const Samples& reference,
                      const char* target) {
    const Spread ratio = RatioOf(ours, reference);
    std::printf("  %-36s %s  %-16s %s  ratio %5.2f (%.2f-%.2f)%s%s\n", what, SpreadText(SpreadOf(ours), " s").c_str(),
                referenceName, SpreadText(SpreadOf(reference), " s").c_str(), ratio.median, ratio.min, ratio.max,
                *target ? "  target " : "", target);
}

// A figure without a peer: min/median/max.
inline void PrintAlone(const char* what, const Samples& ours) {
    std::printf("  %-36s %s\n", what, SpreadText(SpreadOf(ours), " s").c_str());
}

inline void PrintHeading() {
    std::printf("  (each figure min/median/max of %d paired rounds; ratio = median of the per-round ratios)\n",
                Rounds());
}

}  // namespace benchgen
