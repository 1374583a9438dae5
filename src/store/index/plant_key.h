// The program's key for its name index: the plant name field (at its full width, trailing
// blanks kept) upper-cased with the program's case rule, followed by the record number
// right-justified in kRecordNumberWidth characters. The suffix makes every key unique and orders records
// of the same name by record number (from record 1000000 on, by its last six digits).
// MakePlantKey writes the same key into *key, reusing its storage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace store::index {

inline constexpr std::size_t kRecordNumberWidth = 6;

std::string PlantKey(std::string_view nameField, std::int32_t recordNumber);
void MakePlantKey(std::string_view nameField, std::int32_t recordNumber, std::string* key);

}  // namespace store::index
