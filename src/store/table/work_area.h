// One work area: the open table, its position and its indexes. Internal to the layer;
// the state of all work areas lives in layer_state.cpp.
#pragma once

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

// What LOCATE was asked, kept for CONTINUE.
struct LocateSearch {
    bool active = false;
    int field = 0;
    bool noCase = false;
    bool exact = false;
    bool contained = false;
    std::string value;  // prepared: stored form, trimmed unless EXACT, upper-cased with NOCASE
    std::string firstBytes;  // with NOCASE: every byte whose upper case is value[0]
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
