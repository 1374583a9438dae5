// FieldCount, Field, FieldText and BuffersDiffer.
#include <cstring>

#include "store/table/table.h"
#include "store/table/table_internal.h"

namespace store::table {
namespace {

// Field numbers start at 1: in a table of 3 fields 1 to 3 pass, while 0 and 4 report kBadArgument
// with the caller's name and number in the message, as in "[Field(4)]".
bool ValidField(const WorkArea& area, int n, const char* operation) {
    if (n >= 1 && n <= static_cast<int>(area.layout.fields.size())) return true;
    ReportError(kBadArgument, "Invalid field number. [" + std::string(operation) + "(" + std::to_string(n) + ")]");
    return false;
}

}  // namespace

int FieldCount() {
    const WorkArea* area = QueryArea("FieldCount");
    return area ? static_cast<int>(area->layout.fields.size()) : 0;
}

std::string Field(int n) {
    const WorkArea* area = QueryArea("Field");
    if (!area || !ValidField(*area, n, "Field")) return {};
    // The check above keeps n - 1 inside the vector, where field 1 is entry 0.
    return area->layout.fields[static_cast<std::size_t>(n - 1)].name;
}

// The result holds copies in field order, and is empty when no table is found.
std::vector<FieldDef> Structure() {
    const WorkArea* area = QueryArea("Structure");
    std::vector<FieldDef> defs;
    if (!area) return defs;
    for (const FieldInfo& f : area->layout.fields) defs.push_back({f.name, f.type, f.width, f.decimals});
    return defs;
}

std::string FieldText(int n) {
    WorkArea* area = QueryArea("FieldText");
    if (!area || !ValidField(*area, n, "FieldText")) return {};
    return BufferView(*area).FieldText(n);
}

// Compares raw bytes, so a difference in letter case or padding counts; a length of 0 gives false.
bool BuffersDiffer(const void* a, const void* b, std::size_t length) { return std::memcmp(a, b, length) != 0; }

}  // namespace store::table
