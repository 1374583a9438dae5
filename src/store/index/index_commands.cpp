/*
 * Opens, searches and rebuilds the indexes of the selected work area, keeping the table's record
 * and the index position in step. Opening checks the file against the records, installs it as a
 * numbered order and positions it; building writes the file first and then opens it by the same
 * path. Lookups go through order 1 only: FIND moves the table, while FindRecord and FindRecords
 * answer with record numbers. Commands clear the table layer's error code at the start and turn a
 * failed Status into a reported code, so a caller sees the failure of its own call.
 */
#include "store/index/index_commands.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/parallel_read.h"
#include "platform/paths.h"
#include "store/index/find_many.h"
#include "store/index/index_file_open.h"
#include "store/index/key_check.h"
#include "store/index/key_transform.h"
#include "store/index/record_keys.h"
#include "store/index/tree_build.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace store::index {

namespace {

// One flag serves all work areas. FIND clears it first, and it means something only when that FIND
// returned 0, since a failure while testing a match can leave it set. FindRecord and FindRecords
// do not touch it.
bool found = false;  // the result of the last FIND

bool TableOpen() { return !store::table::DbfName().empty(); }

// With the deleted filter off, a deleted record counts as visible too.
bool CurrentVisible() { return !(store::table::DeletedFilterOn() && store::table::Deleted()); }

// The path of an existing file spelled case-blind, else the path as given.
std::string ExistingSpelling(const std::string& path) { return platform::ResolveExisting(path).value_or(path); }

// The spec text that gives spec back.
std::string SpecText(const IndexSpec& spec) {
    // REINDEX needs this to pass a parsed spec through the text interface again. Caching is the
    // default, so only its absence is written: PLANT.IND without cache gives "PLANT.IND NOCACHE".
    std::string text = spec.name;
    if (spec.keys.soundex) text += " SOUNDEX";
    if (spec.keys.descending) text += " DESCENDING";
    if (!spec.cache) text += " NOCACHE";
    return text;
}

// Stands the table on the first visible record at or after the index's position, or past
// the end when there is none.
Status LoadFirstVisible(IndexTree& tree, std::int32_t record) {
    // Records are loaded in key order until one passes the filter, so the table already stands on
    // the right record when the loop returns.
    while (true) {
        if (store::table::LoadRecordQuietly(record) != 0) return Fail(store::table::ErrorCode(), store::table::ErrorMessage());
        if (CurrentVisible()) return Ok();
        if (Status s = tree.Next(&record); !s.ok()) return s;
        if (tree.Eof()) break;
    }
    // No visible record is left: the table goes past its end, and the tree is put on its last
    // entry and then marked as at its end, so both agree that there is no current record.
    store::table::PositionPastEnd();
    std::int32_t last = 0;
    if (Status s = tree.Last(&last); !s.ok()) return s;
    tree.SetEof(true);
    return Ok();
}

// Order 1 of the selected table for FIND and FindRecord; null, with the failure reported
// and its code in *rc, without a table or an index.
OpenOrder* PrimaryOrder(std::string_view text, const char* operation, store::table::TableCode* rc) {
    // *rc is written only on failure, so callers start it at 0 and return it when the result is
    // null.
    if (!TableOpen()) {
        *rc = Report(Fail(store::table::kNoTable, std::string("No database in use [") + operation +
                                                      "]  WorkArea = " + std::to_string(store::table::CurrentArea())));
        return nullptr;
    }
    TableIndexes* indexes = SelectedIndexes();
    OpenOrder* primary = indexes ? indexes->Order(1) : nullptr;
    if (primary == nullptr) {
        *rc =
            Report(Fail(store::table::kIndexNotOpen, "Index not open. while searching for \"" + std::string(text) +
                                                         "\" in " + store::table::DbfName() + " [" + operation + "]"));
    }
    return primary;
}

// Whether the record of an index entry is one FIND may stand on (a failure: the layer's code).
using VisibleTest = std::function<store::table::TableCode(std::int32_t record, bool* visible)>;

// Walks the tree from the first key that starts with key to the first entry whose record is
// visible; *match tells whether there is one, and the tree stands on it.
store::table::TableCode FirstVisibleMatch(IndexTree& tree, const std::string& key, const VisibleTest& visible,
                                          bool* match) {
    if (store::table::TableCode code = Report(tree.Find(key, match))) return code;
    // Hidden entries are stepped over only while the keys still begin with the search key. For
    // "ACER", a deleted "ACER A" leads on to "ACER B"; if "BETULA" comes next instead, the match
    // turns false and the walk ends.
    while (*match) {
        bool shown = false;
        if (store::table::TableCode code = visible(tree.Current().record, &shown)) return code;
        if (shown) break;
        std::int32_t next = 0;
        if (store::table::TableCode code = Report(tree.Next(&next))) return code;
        *match = !tree.Eof() && tree.Current().key.compare(0, key.size(), key) == 0;
    }
    return 0;
}

// Fills *out only after the checks have passed, so a refused file leaves the caller's order empty.
// HeaderOnly skips the comparison of keys with records.
Status OpenOrderFile(const KeyMaker& keyMaker, const IndexSpec& spec, int order, IndexCheck check, OpenOrder* out) {
    OpenedIndexFile opened;
    const std::int32_t records = static_cast<std::int32_t>(store::table::RecCount());
    // A full check also makes every record's key, while the tree is walked, and holds the
    // keys against the index's.
    RecordKeyFingerprints recordKeys;
    // The key length is read when this runs, not when it is defined, so OpenIndexFile must have
    // filled in the header before calling it.
    const auto fingerprintRecords = [&] {
        return FingerprintRecordKeys(records, opened.header.keyLength, keyMaker, spec.keys, &recordKeys);
    };
    if (Status s = OpenIndexFile(spec.name, records, store::table::DbfName(), &opened, check, fingerprintRecords);
        !s.ok()) {
        return s;
    }
    // This has to come before the opened file is moved into the tree, because the sum of the
    // index's keys is part of it.
    if (check == IndexCheck::Full) {
        if (Status s = KeysMatchRecords(opened.keySum, recordKeys, spec.name); !s.ok()) return s;
    }
    out->tree = std::make_unique<IndexTree>(std::move(opened), spec.name,
                                            "DBF Area " + std::to_string(store::table::CurrentArea()) + ", Order " + std::to_string(order));
    out->tree->SetWriteThrough(store::table::WriteThroughOn());
    out->keyMaker = keyMaker;
    out->spec = spec;
    return Ok();
}

// Whether any work area has the file open as an index, in any order.
bool OpenInAnyArea(const std::string& path) {
    // SelectedIndexes sees only the selected area, so the search has to switch areas. A hit ends
    // the loops through their conditions or lets them run out, not by a return, so the caller's
    // area is selected again on every path.
    const int selected = store::table::CurrentArea();
    bool inUse = false;
    // Select only fails for an area outside 1..kWorkAreaCount, so both results are dropped.
    for (int area = 1; area <= store::table::kWorkAreaCount && !inUse; ++area) {
        (void)store::table::Select(area);
        TableIndexes* indexes = SelectedIndexes();
        for (int order = 1; indexes != nullptr && order <= kOrderCount; ++order) {
            const OpenOrder* open = indexes->Order(order);
            if (open != nullptr && platform::SameNameCaseBlind(open->spec.name, path)) inUse = true;
        }
    }
    (void)store::table::Select(selected);
    return inUse;
}

}  // namespace

bool Found() { return found; }

namespace {

// SET_INDEX_TO without giving back empty hooks: REINDEX runs inside the hooks object.
store::table::TableCode OpenIndexOrder(const KeyMaker& keyMaker, std::string_view specText, int order,
                                       IndexCheck check = IndexCheck::Full) {
    // Opens one order in steps: close what the order holds, check the new file, try the key maker,
    // install, position. The table and order are touched by installation only after the file has
    // been accepted.
    store::table::ClearErrorCode();
    const std::string call = "(<>," + std::string(specText) + "," + std::to_string(order) + ")]";
    if (order < 1 || order > kOrderCount) {
        return Report(Fail(store::table::kBadArgument, "Index Order parameter out of range [Set_Index_To" + call));
    }
    // The old order is closed before the spec is parsed, so an empty file name is the way to close
    // an order. When a later step refuses the new file, the order stays closed.
    TableIndexes* indexes = SelectedIndexes();
    if (indexes != nullptr && indexes->Order(order) != nullptr) {
        if (store::table::TableCode code = Report(indexes->CloseOrder(order))) return code;
    }
    IndexSpec spec = ParseIndexSpec(specText);
    if (spec.name.empty()) return 0;
    const std::string where = "(<>," + spec.name + "," + std::to_string(order) + ")]";
    if (!keyMaker) {
        return Report(Fail(store::table::kBadArgument,
                           "Attempt to open index with NIL KeyMaker. [SET_INDEX_TO" + where));
    }
    if (!TableOpen()) {
        return Report(Fail(store::table::kNoTable, "Attempt to open " + spec.name +
                                                       " index file with no DBF file open. [SET_INDEX_TO" + where));
    }
    spec.name = ExistingSpelling(IndexFilePath(spec.name));
    OpenOrder opened;
    if (store::table::TableCode code = Report(OpenOrderFile(keyMaker, spec, order, check, &opened))) return code;
    std::string key;
    // The key maker is tried on the current record while the tree is still local, so an unsuitable
    // key never reaches the installed orders.
    if (store::table::TableCode code = Report(KeyOfCurrent(opened, "[Set_Index_To]", &key))) {
        (void)opened.tree->Close();  // the key length failure is the one to report
        return code;
    }
    // Hooks are attached only now, so a failed first open leaves the table without an index
    // object.
    if (indexes == nullptr) {
        store::table::AttachIndexHooks(std::make_unique<TableIndexes>());
        indexes = SelectedIndexes();
    }
    indexes->Install(order, std::move(opened));
    OpenOrder& open = *indexes->Order(order);
    Status positioned;
    std::int32_t record = 0;
    // An empty table has no first entry to stand on, so only the root is loaded.
    if (store::table::RecCount() == 0) {
        positioned = open.tree->LoadRoot();
    } else {
        positioned = open.tree->First(&record);
        // Order 1 alone moves the table. Another order is set to its own first entry while the
        // table keeps its record.
        if (positioned.ok() && order == 1) positioned = LoadFirstVisible(*open.tree, record);
    }
    if (store::table::TableCode code = Report(positioned)) return code;
    // This follows the positioning, as in FIND, so that it works from the record the table ended
    // on.
    indexes->CaptureKeys();
    return store::table::ErrorCode();
}

// A work area whose last index closed goes back to physical order.
store::table::TableCode DetachWhenNoOrder(store::table::TableCode code) {
    // The code passes through unchanged, and the check also runs after a failed open, which may
    // have closed the only order.
    if (TableIndexes* indexes = SelectedIndexes(); indexes != nullptr && !indexes->HasAnyOrder()) {
        // The hooks are handed back as an owning pointer; dropping it here destroys them, so no
        // code running inside that object may come this way.
        store::table::DetachIndexHooks();
    }
    return code;
}

// Index_On, then the order opened on the file just written and committed: only its header
// is checked, since its tree and its keys, made a moment ago from the same key maker and
// options over the same records, cannot fail the full checks.
store::table::TableCode IndexOnAndOpen(const KeyMaker& keyMaker, std::string_view spec, int order) {
    // Index_On refuses a file that is open in any order, so the order using it must be closed or
    // detached beforehand.
    if (store::table::TableCode code = Index_On(keyMaker, spec)) return code;
    return OpenIndexOrder(keyMaker, spec, order, IndexCheck::HeaderOnly);
}

}  // namespace

store::table::TableCode SET_INDEX_TO(const KeyMaker& keyMaker, std::string_view spec, int order) {
    return DetachWhenNoOrder(OpenIndexOrder(keyMaker, spec, order));
}

store::table::TableCode BuildAndOpen(const KeyMaker& keyMaker, std::string_view spec, int order) {
    return DetachWhenNoOrder(IndexOnAndOpen(keyMaker, spec, order));
}

// Moves the table to the first visible record whose key begins with the text, or past the end when
// there is none. The text is turned into a key by the order's own options, so it is compared in
// the form the index stores.
store::table::TableCode FIND(std::string_view text) {
    store::table::ClearErrorCode();
    found = false;
    store::table::TableCode rc = 0;
    OpenOrder* primary = PrimaryOrder(text, "FIND", &rc);
    if (primary == nullptr) return rc;
    // An empty text or table is no error: the result is not found, and the table stays where it
    // was.
    if (text.empty() || store::table::RecCount() == 0) return 0;
    IndexTree& tree = *primary->tree;
    // Each candidate is loaded into the table to be tested, so a successful search needs no
    // further load.
    const auto loaded = [](std::int32_t record, bool* visible) {
        if (store::table::LoadRecordQuietly(record) != 0) return store::table::ErrorCode();
        *visible = CurrentVisible();
        return store::table::TableCode{0};
    };
    const std::string key = FindKeyFor(primary->spec.keys, text, tree.KeyLength());
    if (store::table::TableCode code = FirstVisibleMatch(tree, key, loaded, &found)) return code;
    // A search may have loaded hidden records on its way, so a miss must move the table off the
    // last one tried.
    if (!found) {
        store::table::PositionPastEnd();
        std::int32_t last = 0;
        if (store::table::TableCode code = Report(tree.Last(&last))) return code;
        tree.SetEof(true);
    }
    SelectedIndexes()->CaptureKeys();
    return store::table::ErrorCode();
}

// The same search as FIND, but candidates are tested by peeking at their raw bytes, so neither the
// record buffer nor the table's position changes.
store::table::TableCode FindRecord(std::string_view text, store::table::RecordNumber* record, RecordCheck check) {
    store::table::ClearErrorCode();
    *record = 0;
    store::table::TableCode rc = 0;
    OpenOrder* primary = PrimaryOrder(text, "FindRecord", &rc);
    if (primary == nullptr) return rc;
    if (text.empty() || store::table::RecCount() == 0) return 0;
    IndexTree& tree = *primary->tree;
    // Records are looked at only when deleted ones must be hidden. Otherwise the first matching
    // entry is taken without reading its record.
    const bool hideDeleted = check == RecordCheck::Visible && store::table::DeletedFilterOn();
    const auto stored = [hideDeleted](std::int32_t n, bool* visible) {
        *visible = true;
        if (!hideDeleted) return store::table::TableCode{0};
        const std::uint8_t* raw = store::table::PeekRawRecord(n);
        if (raw == nullptr) return store::table::ErrorCode();
        *visible = !store::table::IsDeletedRecord(raw);
        return store::table::TableCode{0};
    };
    // The tree does move during the search. Its position is saved here and given back on failure
    // as well, because the table still stands on the old record.
    IndexTree::Position kept = tree.Where();
    bool match = false;
    rc = FirstVisibleMatch(tree, FindKeyFor(primary->spec.keys, text, tree.KeyLength()), stored, &match);
    if (rc == 0 && match) *record = tree.Current().record;
    tree.Return(std::move(kept));
    return rc;
}

store::table::TableCode FindRecords(const std::function<std::string(std::size_t i)>& textOf,
                                    std::span<store::table::RecordNumber> records) {
    store::table::ClearErrorCode();
    // Zero means no record, so filling first makes every early return a valid answer for all
    // names.
    std::fill(records.begin(), records.end(), 0);
    // This must precede textOf(0) below, which needs at least one text.
    if (records.empty()) return 0;
    store::table::TableCode rc = 0;
    // Reported as FindRecord of the first text reports it.
    OpenOrder* primary = PrimaryOrder(textOf(0), "FindRecord", &rc);
    if (primary == nullptr || store::table::RecCount() == 0) return rc;
    IndexTree& tree = *primary->tree;
    // Lookup threads call this at the same time, so textOf must allow concurrent calls. The key
    // options are held by reference and only read; they outlive the call because the order stays
    // open.
    const KeyOf keyOf = [&textOf, &keys = primary->spec.keys, length = tree.KeyLength()](std::size_t i) {
        std::string text = textOf(i);
        return text.empty() ? text : FindKeyFor(keys, text, length);  // an empty text finds nothing
    };
    // The thread count is an upper limit: 3000 names make at most two stretches, as each takes at
    // least 1024.
    return Report(FindMany(tree, keyOf, records, platform::PassThreads()));
}

// Tells which key follows the current record in order 1. *key is set only together with
// KeyAfter::Key, and a failure leaves CannotTell. The deleted filter is not applied, so the key
// may belong to a hidden record.
store::table::TableCode KeyAfterCurrent(std::string* key, KeyAfter* after) {
    store::table::ClearErrorCode();
    *after = KeyAfter::CannotTell;
    TableIndexes* indexes = TableOpen() ? SelectedIndexes() : nullptr;
    OpenOrder* primary = indexes ? indexes->Order(1) : nullptr;
    // Soundex and descending orders do not hold keys in plain ascending text order, so their
    // neighbour is not offered as an answer.
    if (primary == nullptr || primary->spec.keys.soundex || primary->spec.keys.descending) return 0;
    IndexTree& tree = *primary->tree;
    // The neighbour is meaningful only when the tree stands on the very record the table does.
    if (store::table::dEOF() || tree.Current().record != store::table::RecNo()) return 0;
    Node next;
    bool last = false;
    if (store::table::TableCode code = Report(tree.Adjacent(IndexTree::Toward::Last, &next, &last))) return code;
    if (last) {
        *after = KeyAfter::Last;
    } else {
        *key = std::move(next.key);
        *after = KeyAfter::Key;
    }
    return 0;
}

// Writes the index file over all records without opening it, and puts the table back where it
// stood.
store::table::TableCode Index_On(const KeyMaker& keyMaker, std::string_view specText) {
    store::table::ClearErrorCode();
    IndexSpec spec = ParseIndexSpec(specText);
    if (spec.name.empty()) {
        return Report(Fail(store::table::kBadArgument, "Index filename not specified. [Index_On/MakeIndex]"));
    }
    spec.name = ExistingSpelling(IndexFilePath(spec.name));
    if (!TableOpen()) {
        return Report(Fail(store::table::kNoTable,
                           "Database not open attempting to index to " + spec.name + ". [Index_On/MakeIndex]"));
    }
    // The name is resolved to its existing spelling first, because open orders keep their names in
    // that form.
    if (OpenInAnyArea(spec.name)) return Report(Fail(store::table::kFileInUse, spec.name + "  [MakeIndex/INDEX_ON]"));
    if (!keyMaker) {
        return Report(Fail(store::table::kBadArgument,
                           "Attempt to open index with NIL KeyMaker. [Index_On/MakeIndex]"));
    }
    // One key made from the current record sets the key length for the whole file. The key maker
    // has been checked above, since calling an empty one would throw.
    const std::size_t keyLength = MakeKey(spec.keys, keyMaker()).size();
    const store::table::RecordNumber remembered = store::table::RecNo();
    const auto count = static_cast<std::int32_t>(store::table::RecCount());
    const Status built = WriteIndexFile(spec.name, keyLength, count,
                                        KeySource(RecordKeys(keyMaker, spec.keys), AllRecordKeys(keyMaker, spec.keys)));
    // Making the keys may move the table. With 50 records, a remembered 20 is loaded again, while
    // 51 means the table stood past its end and goes back there. An empty table has no place to
    // restore.
    if (count > 0) {
        if (remembered >= 1 && remembered <= count) {
            // A failed reload has reported itself; the build's status is the result.
            (void)store::table::LoadRecordQuietly(remembered);
        } else {
            store::table::PositionPastEnd();
        }
    }
    return Report(built);
}

store::table::TableCode REINDEX() {
    store::table::ClearErrorCode();
    if (!TableOpen()) return Report(Fail(store::table::kNoTable, "No database open in current work area [REINDEX]"));
    TableIndexes* indexes = SelectedIndexes();
    if (indexes == nullptr || !indexes->HasAnyOrder()) {
        return Report(Fail(store::table::kIndexNotOpen,
                           "No open indexes with " + store::table::DbfName() + " [REINDEX]"));
    }
    // Each open order is closed, rebuilt and reopened before the next. A failure ends the run with
    // that order closed or not fully reopened and the later ones untouched. Reopening order 1 also
    // puts the table on its first visible record.
    for (int order = 1; order <= kOrderCount; ++order) {
        const OpenOrder* open = indexes->Order(order);
        if (open == nullptr) continue;
        // Copies are needed because closing the order gives up the entry that open points to.
        const KeyMaker keyMaker = open->keyMaker;
        const IndexSpec spec = open->spec;
        if (store::table::TableCode code = Report(indexes->CloseOrder(order))) return code;
        if (store::table::TableCode code = IndexOnAndOpen(keyMaker, SpecText(spec), order)) return code;
        indexes = SelectedIndexes();
    }
    return 0;
}

}  // namespace store::index
