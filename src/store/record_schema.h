// The plant record: thirty character fields per data kind, in the positions that every
// screen, printout and file relies on. Field 1 is the key (the plant name), fields 5 to 29
// take their values from choice lists, field 30 holds the notes on one line.
// A data file whose first field is HPLANTNAME holds herbaceous data; any other holds
// landscape data.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "store/table/dbf_layout.h"

namespace store {

enum class DataKind : char { Landscape = 'L', Herbaceous = 'H' };

inline constexpr int kPlantFieldCount = 30;
inline constexpr std::size_t kPlantRecordLength = 755;  // in the file, with the flag byte
inline constexpr std::size_t kPlantHeaderLength = 993;
inline constexpr std::size_t kPlantBufferSize = 785;    // the record buffer
inline constexpr std::size_t kPlantNameWidth = 50;      // the width of field 1, the plant name
inline constexpr std::size_t kChoiceWidth = 15;         // a stored choice is cut to this

inline constexpr int kNameField = 1;
inline constexpr int kCommonNameField = 2;
inline constexpr int kFamilyField = 3;
inline constexpr int kIdCodeField = 4;
inline constexpr int kFirstChoiceField = 5;
inline constexpr int kLastChoiceField = 29;
inline constexpr int kNotesField = 30;

// Name, type C, width, decimals 0, in field order: what a new data file is created with.
const std::vector<store::table::FieldDef>& FieldDefinitions(DataKind kind);
// The record layout of the program's tables (for a typed view over the record buffer).
const store::table::TableLayout& PlantLayout(DataKind kind);

DataKind KindFromFirstFieldName(std::string_view name);

// The label of field n is the kind string list's entry at base + n.
inline constexpr int kLandscapeLabelBase = 1511;
inline constexpr int kHerbaceousLabelBase = 1152;
int LabelKey(DataKind kind, int field);

// The choice list of field n: 100 + n for fields 5 to 29, 200 for the family, 0 for none.
int ChoiceListOf(int field);

}  // namespace store
