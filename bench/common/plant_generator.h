// Synthetic plant records for benchmarks: realistic Latin-like names and all 30 fields of
// a landscape record filled. Record i is always the same (it depends on i alone), names
// rarely repeat, and the notes of exactly every hundredth record (i % 100 == 0) hold
// kMarkerWord, which no other record contains.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/table/record_view.h"

namespace benchgen {

inline constexpr std::string_view kMarkerWord = "glaucescens";

// Fills a record buffer laid out for landscape data (store::PlantLayout) with record i.
void FillPlantRecord(std::uint64_t i, store::table::RecordView record);
std::string PlantName(std::uint64_t i);
// A new landscape table at path holding records first .. first + n - 1, all tables closed
// afterwards; a failing step ends the benchmark.
void WritePlantTable(const std::string& path, std::uint64_t n, std::uint64_t first = 0);

}  // namespace benchgen
