// One work area: the open table, its position and its indexes. Internal to the layer;
// the state of all work areas lives in layer_state.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/table/dbf_layout.h"
#include "store/table/index_hooks.h"
#include "store/table/layer_state.h"
#include "store/table/record_file.h"

namespace store::table {

enum class TableStatus { Unchanged, Changed, Appended };

// The bytes a NOCASE search takes as candidates for one letter of its value: every b with
// (b | orMask) == target, and with anyHigh every byte from 128 up. They include every byte
// whose upper case is the letter (and may include more: candidates are then compared).
struct LetterFilter {
    std::uint8_t orMask = 0xFF;  // the start values take every byte
    std::uint8_t target = 0xFF;
    bool anyHigh = false;
};

// What LOCATE was asked, kept for CONTINUE.
struct LocateSearch {
    bool active = false;
    int field = 0;
    bool noCase = false;
    bool exact = false;
    bool contained = false;
    std::string value;  // prepared: stored form, trimmed unless EXACT, upper-cased with NOCASE
    LetterFilter first;  // with NOCASE: for the value's first letter
    LetterFilter last;  // and its last
};

struct WorkArea {
    int number = 0;
    std::string path;   // the table's file name with its directory
    std::string alias;
    TableLayout layout;
    std::optional<RecordFile> file;  // engaged while a table is open
    RecordNumber headerCount = 0;    // the header's record count as read at open
    RecordNumber fileCount = 0;  // the complete records the file held at open
    RecordNumber recNo = 0;
    bool bof = false;
    bool eof = false;
    TableStatus status = TableStatus::Unchanged;
    std::uint8_t* buffer = nullptr;  // the caller's record buffer
    std::size_t bufferSize = 0;
    std::vector<std::uint8_t> raw;   // record-length bytes: the record being written
    std::vector<std::uint8_t> ownBuffer;  // the internal area's buffer
    std::unique_ptr<IndexHooks> index;
    LocateSearch locate;

    bool IsOpen() const { return file.has_value(); }
    RecordNumber Count() const { return file ? file->Count() : 0; }
};

WorkArea& Area(int number);  // 1..kInternalArea
WorkArea& SelectedArea();
void SelectArea(int number);

}  // namespace store::table
