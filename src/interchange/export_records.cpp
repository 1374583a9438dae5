#include "interchange/export_records.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/string_collection.h"
#include "interchange/delimited_format.h"
#include "platform/file.h"
#include "platform/parallel_read.h"
#include "platform/worker_threads.h"
#include "store/data_file_table.h"
#include "store/dbf_error.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace interchange {
namespace {

using store::table::TableCode;

constexpr std::size_t kWriteBlock = 64 * 1024;

std::vector<std::string> FieldNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= store::table::FieldCount(); ++n) names.push_back(store::table::Field(n));
    return names;
}

// The field texts of a raw record: a C field's straight from the record's bytes, the
// others made in one record view into reused strings, so that a line costs no allocation.
class RecordTexts {
public:
    RecordTexts()
        : layout_(store::table::CurrentLayout()),
          buffer_(layout_.bufferSize),
          made_(layout_.fields.size()),
          texts_(layout_.fields.size()) {}

    // Valid until the next call and as long as raw.
    std::span<const std::string_view> Of(const std::uint8_t* raw) {
        store::table::RecordView record(layout_, buffer_);
        if (!layout_.allCharacter) record.FromRaw(raw);
        for (std::size_t f = 0; f < texts_.size(); ++f) {
            const store::table::FieldInfo& field = layout_.fields[f];
            if (field.type == 'C') {
                texts_[f] = store::table::RawFieldText(field, raw);
                continue;
            }
            made_[f].clear();
            record.AppendFieldText(static_cast<int>(f + 1), made_[f]);
            texts_[f] = made_[f];
        }
        return texts_;
    }

private:
    const store::table::TableLayout& layout_;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::string> made_;
    std::vector<std::string_view> texts_;
};

// The lines of a batch of listed names. The batch's records are found in the index first,
// without reading them, then read in record order, so that records next to each other on
// disk come in one large read (the table's read-ahead) instead of one read each, and copied
// aside; their lines are then made on the pass threads, each on its own share of them. A
// found record that is deleted while deleted records are hidden is looked up again as FIND
// does. Line(i) is the line of the batch's i-th name, empty when the name has no record.
class BatchLines {
public:
    BatchLines() : recordLength_(store::table::CurrentLayout().recordLength) {}

    TableCode Make(std::span<const std::string> names, FileFormat format) {
        const std::size_t count = names.size();
        std::vector<store::table::RecordNumber> candidates(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            if (TableCode rc = store::FindListedRecord(names[i], &candidates[i], store::index::RecordCheck::None)) {
                return rc;
            }
        }
        std::vector<std::size_t> byRecord(count);
        for (std::size_t i = 0; i < count; ++i) byRecord[i] = i;
        std::sort(byRecord.begin(), byRecord.end(),
                  [&candidates](std::size_t a, std::size_t b) { return candidates[a] < candidates[b]; });
        raws_.clear();
        slots_.assign(count, kNoLine);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = byRecord[k];
            if (candidates[i] == 0) continue;
            if (k > 0 && candidates[byRecord[k - 1]] == candidates[i]) {
                slots_[i] = slots_[byRecord[k - 1]];  // two names that find one record
                continue;
            }
            if (TableCode rc = CopyRecord(names[i], candidates[i], &slots_[i])) return rc;
        }
        MakeLines(format);
        return 0;
    }

    std::string_view Line(std::size_t i) const { return slots_[i] == kNoLine ? std::string_view() : lines_[slots_[i]]; }

private:
    static constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);
    static constexpr std::size_t kRecordsPerThread = 1024;  // fewer cost more to start than they save

    // Copies the record a name finds to the end of raws_; *slot is its place there.
    TableCode CopyRecord(std::string_view name, store::table::RecordNumber record, std::size_t* slot) {
        const std::uint8_t* raw = store::table::PeekRawRecord(record);
        if (raw == nullptr) return store::table::ErrorCode();
        if (store::table::DeletedFilterOn() && store::table::IsDeletedRecord(raw)) {
            if (TableCode rc = store::FindListedRecord(name, &record)) return rc;
            if (record == 0) return 0;
            raw = store::table::PeekRawRecord(record);
            if (raw == nullptr) return store::table::ErrorCode();
        }
        *slot = raws_.size() / recordLength_;
        raws_.insert(raws_.end(), raw, raw + recordLength_);
        return 0;
    }

    // The line of each copied record, in lines_ by its slot.
    void MakeLines(FileFormat format) {
        const std::size_t records = raws_.size() / recordLength_;
        const std::size_t shares = std::clamp<std::size_t>(records / kRecordsPerThread, 1, platform::PassThreads());
        texts_.resize(shares);
        lines_.assign(records, {});
        const auto makeShare = [&](std::size_t share) {
            std::string& text = texts_[share];
            text.clear();
            const std::size_t from = records * share / shares, to = records * (share + 1) / shares;
            std::vector<std::size_t> ends;
            RecordTexts fields;
            for (std::size_t r = from; r < to; ++r) {
                AppendExportedLine(text, fields.Of(raws_.data() + r * recordLength_), format);
                ends.push_back(text.size());
            }
            std::size_t start = 0;
            for (std::size_t r = from; r < to; start = ends[r - from], ++r) {
                lines_[r] = std::string_view(text).substr(start, ends[r - from] - start);
            }
        };
        std::vector<std::jthread> workers;  // joined when they leave this scope
        for (std::size_t share = 1; share < shares; ++share) {
            platform::StartOrRun(workers, [&makeShare, share] { makeShare(share); });
        }
        makeShare(0);
    }

    std::size_t recordLength_;
    std::vector<std::uint8_t> raws_;
    std::vector<std::size_t> slots_;  // per name of the batch: its record's place in raws_
    std::vector<std::string> texts_;  // per share: its lines one after another
    std::vector<std::string_view> lines_;  // per copied record: its line in texts_
};

constexpr std::size_t kBatchNames = 16384;

TableCode WriteLines(const TStringCollection& names, FileFormat format, platform::File& out,
                     const NameCounter& counted) {
    std::string block;
    block.reserve(2 * kWriteBlock);
    if (HasFieldNamesLine(format)) {
        const std::vector<std::string> fieldNames = FieldNames();
        const std::vector<std::string_view> views(fieldNames.begin(), fieldNames.end());
        AppendExportedLine(block, views, format);
    }
    BatchLines batch;
    std::vector<std::string> batchNames;
    std::int64_t done = 0;
    const auto writeBatch = [&]() -> TableCode {
        if (TableCode rc = batch.Make(batchNames, format)) return rc;
        for (std::size_t i = 0; i < batchNames.size(); ++i) {
            block += batch.Line(i);
            if (block.size() >= kWriteBlock) {
                if (TableCode rc = out.Write(block.data(), block.size())) return rc;
                block.clear();
            }
            if (counted) counted(++done);
        }
        batchNames.clear();
        return 0;
    };
    TableCode rc = 0;
    names.ForEach([&](const std::string& name) {
        if (rc != 0) return;
        batchNames.push_back(name);
        if (batchNames.size() == kBatchNames) rc = writeBatch();
    });
    if (rc == 0 && !batchNames.empty()) rc = writeBatch();
    if (rc != 0) return rc;
    return out.Write(block.data(), block.size());
}

// Selects area, runs step there and selects back the area that was selected before.
TableCode InArea(int area, const std::function<TableCode()>& step) {
    const int home = store::table::CurrentArea();
    if (TableCode rc = store::table::Select(area)) return rc;
    const TableCode rc = step();
    const std::string message = store::table::TakeErrorMessage();
    return store::FirstFailure(rc, message, store::table::Select(home));
}

TableCode AppendRecords(const TStringCollection& names, int exportArea, const NameCounter& counted) {
    for (std::size_t i = 0; i < names.Count(); ++i) {
        bool found = false;
        if (TableCode rc = store::FindListedName(names.At(i), &found)) return rc;
        if (found) {
            if (TableCode rc = InArea(exportArea, [] { return store::table::Append(); })) return rc;
        }
        if (counted) counted(static_cast<std::int64_t>(i + 1));
    }
    return 0;
}

TableCode FillTable(const TStringCollection& names, const std::string& tablePath, std::span<std::uint8_t> buffer,
                    const NameCounter& counted) {
    const int exportArea = store::table::CurrentArea() + 1;
    TableCode rc = InArea(exportArea, [&] { return store::table::USE(tablePath, buffer.data(), buffer.size()); });
    if (rc == 0) rc = AppendRecords(names, exportArea, counted);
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
                          const NameCounter& counted) {
    return WriteNewFile(path, [&](platform::File& out) { return WriteLines(names, format, out, counted); });
}

TableCode ExportTable(const TStringCollection& names, const std::string& path, std::span<std::uint8_t> recordBuffer,
                      const NameCounter& counted) {
    store::ErrorHaltOff halt;
    const std::string beside = platform::BesidePath(path);
    TableCode rc = store::table::CopyStruTo(beside);
    if (rc == 0) rc = FillTable(names, beside, recordBuffer, counted);
    return NamingTheFile(platform::PlaceNewFile(path, rc), path);
}

}  // namespace interchange
