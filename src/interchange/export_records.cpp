#include "interchange/export_records.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "framework/string_collection.h"
#include "interchange/delimited_format.h"
#include "interchange/export_list_order.h"
#include "interchange/export_listed_records.h"
#include "interchange/export_record_texts.h"
#include "platform/file.h"
#include "store/data_file_table.h"
#include "store/dbf_error.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace interchange {
namespace {

using store::table::TableCode;

std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= store::table::FieldCount(); ++n) names.push_back(store::table::Field(n));
    return names;
}

// The exported line of each record of a batch, made where the record is read: each group
// of records gets its own text, its lines one after another.
class RecordLines final : public RecordTaker {
public:
    explicit RecordLines(FileFormat format) : layout_(store::table::CurrentLayout()), format_(format) {}

    void Expect(std::size_t records) override { lines_.resize(records); }

    // The text is made apart and kept only when whole: texts made side by side in one
    // container would share their cache lines between threads.
    void Take(std::span<const FoundRecord> records) override {
        std::string made;
        made.reserve(records.size() * layout_.recordLength);  // about the most the lines take
        std::vector<std::size_t> ends;
        ends.reserve(records.size());
        RecordTexts fields(layout_);
        for (const FoundRecord& record : records) {
            AppendExportedLine(made, fields.Of(record.raw), format_);
            ends.push_back(made.size());
        }
        const std::string* text = nullptr;
        {
            const std::lock_guard<std::mutex> lock(textsLock_);
            text = &texts_.emplace_back(std::move(made));  // a deque keeps its elements where they are
        }
        std::size_t start = 0;
        for (std::size_t r = 0; r < records.size(); start = ends[r], ++r) {
            lines_[records[r].slot] = std::string_view(*text).substr(start, ends[r] - start);
        }
    }

    std::string_view Line(std::size_t slot) const { return lines_[slot]; }

    void Clear() {
        texts_.clear();
        lines_.clear();
    }

private:
    const store::table::TableLayout& layout_;
    FileFormat format_;
    std::mutex textsLock_;
    std::deque<std::string> texts_;
    std::vector<std::string_view> lines_;  // per slot: its line in texts_
};

// A copy of each record of a batch, by its slot. The room is not cleared first: every slot
// a name refers to is filled before it is read, and clearing tens of megabytes costs as
// much as the copying.
class RecordCopies final : public RecordTaker {
public:
    RecordCopies() : recordLength_(store::table::CurrentLayout().recordLength) {}

    void Expect(std::size_t records) override {
        if (records <= capacity_) return;
        const std::size_t capacity = std::max(records, 2 * capacity_);
        auto copies = std::make_unique_for_overwrite<std::uint8_t[]>(capacity * recordLength_);
        if (copies_) std::copy_n(copies_.get(), capacity_ * recordLength_, copies.get());
        copies_ = std::move(copies);
        capacity_ = capacity;
    }

    void Take(std::span<const FoundRecord> records) override {
        for (const FoundRecord& record : records) {
            std::copy_n(record.raw, recordLength_, copies_.get() + record.slot * recordLength_);
        }
    }

    const std::uint8_t* Copy(std::size_t slot) const { return copies_.get() + slot * recordLength_; }

private:
    std::size_t recordLength_;
    std::unique_ptr<std::uint8_t[]> copies_;
    std::size_t capacity_ = 0;  // records
};

// Runs work on the names of the list in batches of at most batchNames, in list order; the
// first failure ends it. work gets the batch and the list position of its first name. The
// batch's names are kept one after another in one text, so taking them costs no allocation
// per name.
TableCode ForEachBatch(
    const TStringCollection& names, std::size_t batchNames,
    const std::function<TableCode(std::span<const std::string_view> batch, std::int64_t first)>& work) {
    std::string texts;
    std::vector<std::size_t> ends;
    std::vector<std::string_view> batch;
    std::int64_t first = 0;
    TableCode rc = 0;
    const auto runBatch = [&] {
        batch.clear();
        for (std::size_t i = 0, start = 0; i < ends.size(); start = ends[i], ++i) {
            batch.push_back(std::string_view(texts).substr(start, ends[i] - start));
        }
        rc = work(batch, first);
        first += static_cast<std::int64_t>(batch.size());
        texts.clear();
        ends.clear();
    };
    names.ForEach([&](const std::string& name) {
        if (rc != 0) return;
        texts += name;
        ends.push_back(texts.size());
        if (ends.size() == batchNames) runBatch();
    });
    if (rc == 0 && !ends.empty()) runBatch();
    return rc;
}

TableCode WriteLines(const TStringCollection& names, FileFormat format, platform::File& out, const NameCounter& counted,
                     std::size_t batchNames) {
    if (HasFieldNamesLine(format)) {
        const std::vector<std::string> fieldNames = FieldNames();
        const std::vector<std::string_view> views(fieldNames.begin(), fieldNames.end());
        std::string line;
        AppendExportedLine(line, views, format);
        if (TableCode rc = out.Write(line.data(), line.size())) return rc;
    }
    ListedRecords listed;
    RecordLines lines(format);
    std::vector<std::string_view> inListOrder;
    return ForEachBatch(names, batchNames, [&](std::span<const std::string_view> batch, std::int64_t first) {
        lines.Clear();
        if (TableCode rc = listed.Fetch(batch, lines)) return rc;
        inListOrder.assign(batch.size(), {});
        for (std::size_t i = 0; i < batch.size(); ++i) {
            const std::size_t slot = listed.SlotOf(i);
            if (slot != ListedRecords::kNoRecord) inListOrder[i] = lines.Line(slot);
        }
        return WriteInListOrder(inListOrder, out, [&](std::size_t written) {
            if (counted) counted(first + static_cast<std::int64_t>(written));
        });
    });
}

// Selects area, runs step there and selects back the area that was selected before.
TableCode InArea(int area, const std::function<TableCode()>& step) {
    const int home = store::table::CurrentArea();
    if (TableCode rc = store::table::Select(area)) return rc;
    const TableCode rc = step();
    const std::string message = store::table::TakeErrorMessage();
    return store::FirstFailure(rc, message, store::table::Select(home));
}

// Appends the records of the listed names to the export table in exportArea, each put into
// the shared record buffer from its copy, as a FIND would have loaded it.
TableCode AppendRecords(const TStringCollection& names, int exportArea, const NameCounter& counted,
                        std::size_t batchNames) {
    ListedRecords listed;
    RecordCopies copies;
    return ForEachBatch(names, batchNames, [&](std::span<const std::string_view> batch, std::int64_t first) {
        if (TableCode rc = listed.Fetch(batch, copies)) return rc;
        return InArea(exportArea, [&]() -> TableCode {
            for (std::size_t i = 0; i < batch.size(); ++i) {
                const std::size_t slot = listed.SlotOf(i);
                if (slot != ListedRecords::kNoRecord) {
                    store::table::CurrentRecord().FromRaw(copies.Copy(slot));
                    if (TableCode rc = store::table::Append()) return rc;
                }
                if (counted) counted(first + static_cast<std::int64_t>(i) + 1);
            }
            return TableCode{0};
        });
    });
}

TableCode FillTable(const TStringCollection& names, const std::string& tablePath, std::span<std::uint8_t> buffer,
                    const NameCounter& counted, std::size_t batchNames) {
    const int exportArea = store::table::CurrentArea() + 1;
    TableCode rc = InArea(exportArea, [&] { return store::table::USE(tablePath, buffer.data(), buffer.size()); });
    if (rc == 0) rc = AppendRecords(names, exportArea, counted, batchNames);
    const std::string message = store::table::TakeErrorMessage();
    return store::FirstFailure(rc, message, InArea(exportArea, [] { return store::table::USE("", nullptr, 0); }));
}

// The failure's code, its message naming the user's file: the layer's message with the
// temporary's name made the file's, or "Error writing " and the path when there is none.
TableCode NamingTheFile(TableCode rc, const std::string& path) {
    if (rc == 0) return 0;
    std::string message = store::table::TakeErrorMessage();
    const std::string beside = platform::BesidePath(path);
    for (std::size_t at; (at = message.find(beside)) != std::string::npos;) message.replace(at, beside.size(), path);
    if (message.empty()) message = "Error writing " + path + " [Export]";
    return store::table::ReportError(rc, message);
}

}  // namespace

TableCode WriteNewFile(const std::string& path, const std::function<TableCode(platform::File& out)>& fill) {
    store::ErrorHaltOff halt;
    platform::File out;
    TableCode rc = out.Create(platform::BesidePath(path));
    if (rc != 0) return NamingTheFile(rc, path);
    rc = fill(out);
    if (rc == 0) rc = out.Commit();
    const TableCode closed = out.Close();
    return NamingTheFile(platform::PlaceNewFile(path, rc != 0 ? rc : closed), path);
}

TableCode ExportDelimited(const TStringCollection& names, const std::string& path, FileFormat format,
                          const NameCounter& counted, std::size_t batchNames) {
    return WriteNewFile(path, [&](platform::File& out) { return WriteLines(names, format, out, counted, batchNames); });
}

TableCode ExportTable(const TStringCollection& names, const std::string& path, std::span<std::uint8_t> recordBuffer,
                      const NameCounter& counted, std::size_t batchNames) {
    store::ErrorHaltOff halt;
    // The table is new and takes its name only once it is whole and committed (closing it
    // commits it), so committing each record as it is appended would buy nothing.
    store::WriteThroughOff committedOnClose;
    const std::vector<std::uint8_t> loaded(recordBuffer.begin(), recordBuffer.end());
    const std::string beside = platform::BesidePath(path);
    TableCode rc = store::table::CopyStruTo(beside);
    if (rc == 0) rc = FillTable(names, beside, recordBuffer, counted, batchNames);
    std::copy(loaded.begin(), loaded.end(), recordBuffer.begin());  // the data file's record, as before
    return NamingTheFile(platform::PlaceNewFile(path, rc), path);
}

}  // namespace interchange
