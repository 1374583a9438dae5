// The text source of a sample data file: blocks of "FIELDNAME: value" lines, one block
// per record, separated by blank lines; a line starting with "#" is a comment anywhere.
// The lines of a block name fields of the given kind, in field order, each at most once;
// the value is the rest of the line after the first ": ", inner blanks kept, converted
// from UTF-8 to code page 437. A field that is not given stays blank.
//
// Parsing stops at the first mistake with "file:line: what" and no records: an unknown
// field, a field out of order or repeated, a line without ": ", an empty value or one with
// leading or trailing blanks, a value wider than its field, a double quote, a control
// character or one that code page 437 lacks, a block without the plant name, a plant name
// repeated (compared in upper case), or a source without any record.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_schema.h"

namespace mkdata {

struct SourceRecord {
    std::array<std::string, store::kPlantFieldCount> values;  // field n at index n - 1
    int line = 0;  // where the block starts
};

struct ParseResult {
    std::vector<SourceRecord> records;  // in file order
    std::string error;                  // empty when the source is sound
    bool Ok() const { return error.empty(); }
};

ParseResult ParsePlantSource(std::string_view text, store::DataKind kind, std::string_view fileName);

}  // namespace mkdata
