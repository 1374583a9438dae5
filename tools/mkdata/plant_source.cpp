/*
 * Reads plant records from text, one line at a time, into an open block that a blank line or the
 * end of the text closes. Values are checked and converted as they arrive; closing a block checks
 * its plant name and moves the record to the result. An error is signalled by a non-empty message
 * in the result, which the main loop tests before each line, so the first mistake ends the parse.
 */
#include "mkdata/plant_source.h"

#include <map>
#include <optional>
#include <utility>

#include "platform/codepage.h"

namespace mkdata {
namespace {

// The place of field n (1..30) in a record's values and in the field definitions.
std::size_t Slot(int field) { return static_cast<std::size_t>(field - 1); }

// The blank is part of the separator, so "NAME:value" is refused, while later separators belong to
// the value.
const std::string kSeparator = ": ";

// The block being read: which field came last and the values so far.
struct OpenBlock {
    SourceRecord record;
    int lastField = 0;
};

// Serves one Parse call, which moves the result out. The file name is only a view, so the caller's
// string must outlive the parser.
class SourceParser {
public:
    SourceParser(store::DataKind kind, std::string_view fileName) : kind_(kind), fileName_(fileName) {}

    ParseResult Parse(std::string_view text) {
        std::size_t start = 0;
        while (start < text.size() && result_.Ok()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ++lineNumber_;
            ReadLine(text.substr(start, end - start));
            start = end + 1;
        }
        // The last block may lack a blank line after it. Each step here runs only while there is
        // no error, so an earlier message is not overwritten.
        if (result_.Ok()) EndBlock();
        if (result_.Ok() && result_.records.empty()) Fail(0, "no records");
        if (!result_.Ok()) result_.records.clear();
        return std::move(result_);
    }

private:
    void ReadLine(std::string_view line) {
        if (!line.empty() && line[0] == '#') return;
        // Only spaces make a line blank; one holding a tab or carriage return goes on and fails
        // for want of a separator.
        if (line.find_first_not_of(' ') == std::string_view::npos) {
            EndBlock();
            return;
        }
        const std::size_t split = line.find(kSeparator);
        if (split == std::string_view::npos) {
            Fail(lineNumber_, "expected FIELDNAME: value");
            return;
        }
        const std::string name(line.substr(0, split));
        const int field = FieldNumber(name);
        if (field == 0) {
            Fail(lineNumber_, "unknown field " + name + " for " + KindName() + " data");
            return;
        }
        // The first field line opens the block, and its line number becomes the record's.
        if (!block_) block_ = OpenBlock{{{}, lineNumber_}, 0};
        // Empty values are refused, so a non-empty slot means the field was given. Testing this
        // before the order matters for the message: after fields 3 and 5, another 3 is "given
        // twice", whereas 4 is "out of order".
        if (!block_->record.values[Slot(field)].empty()) {
            Fail(lineNumber_, "field " + name + " given twice in one record");
            return;
        }
        if (field < block_->lastField) {
            Fail(lineNumber_, "field " + name + " out of order (it comes before " +
                                  FieldName(block_->lastField) + ")");
            return;
        }
        if (std::optional<std::string> value = CheckedValue(field, line.substr(split + kSeparator.size()))) {
            block_->record.values[Slot(field)] = std::move(*value);
            block_->lastField = field;
        }
    }

    // The value in code page 437, or nothing after reporting what is wrong with it.
    std::optional<std::string> CheckedValue(int field, std::string_view utf8) {
        const std::string value = platform::Utf8ToCp437(utf8);
        // Converting back and comparing exposes any character the first conversion could not keep.
        if (platform::Cp437ToUtf8(value) != utf8) return Reject("a character that code page 437 lacks");
        for (char c : value) {
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return Reject("a control character");
        }
        if (value.empty()) return Reject("an empty value");
        if (value.front() == ' ' || value.back() == ' ') return Reject("a value with leading or trailing blanks");
        if (value.find('"') != std::string::npos) return Reject("a double quote (use single quotes)");
        const int width = Definitions()[Slot(field)].width;
        // The width is compared with the converted text, so an accented letter such as "é" counts
        // as one, not as its two UTF-8 bytes.
        if (value.size() > static_cast<std::size_t>(width)) {
            return Reject("value of " + FieldName(field) + " has " + std::to_string(value.size()) +
                          " characters, the field holds " + std::to_string(width));
        }
        return value;
    }

    // Returning nullopt lets CheckedValue report and leave in one statement.
    std::nullopt_t Reject(const std::string& what) {
        Fail(lineNumber_, what);
        return std::nullopt;
    }

    void EndBlock() {
        // Several blank lines in a row, or blank lines before the first record, end up here with
        // nothing open.
        if (!block_) return;
        OpenBlock block = std::move(*block_);
        block_.reset();
        const std::string& name = block.record.values[store::kNameField - 1];
        if (name.empty()) {
            Fail(block.record.line, "record without " + FieldName(store::kNameField));
            return;
        }
        // On a repeat, emplace leaves the first entry alone, so its line can be quoted. "Rosa" and
        // "ROSA" count as the same name.
        const auto [first, added] = namesSeen_.emplace(platform::UpCaseText(name), block.record.line);
        if (!added) {
            Fail(block.record.line, "plant name " + name + " repeated (first at line " +
                                        std::to_string(first->second) + ")");
            return;
        }
        result_.records.push_back(std::move(block.record));
    }

    void Fail(int line, const std::string& what) {
        result_.error = std::string(fileName_) + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what;
    }

    const std::vector<store::table::FieldDef>& Definitions() const { return store::FieldDefinitions(kind_); }
    const std::string& FieldName(int field) const { return Definitions()[Slot(field)].name; }
    std::string KindName() const { return kind_ == store::DataKind::Landscape ? "landscape" : "herbaceous"; }

    // The match is exact, including case. Fields count from 1, which frees 0 to mean unknown.
    int FieldNumber(const std::string& name) const {
        const auto& defs = Definitions();
        for (std::size_t i = 0; i < defs.size(); ++i) {
            if (defs[i].name == name) return static_cast<int>(i) + 1;
        }
        return 0;
    }

    store::DataKind kind_;
    std::string_view fileName_;
    int lineNumber_ = 0;
    std::optional<OpenBlock> block_;
    std::map<std::string, int> namesSeen_;  // upper-cased plant name -> its block's line
    ParseResult result_;
};

}  // namespace

ParseResult ParsePlantSource(std::string_view text, store::DataKind kind, std::string_view fileName) {
    return SourceParser(kind, fileName).Parse(text);
}

}  // namespace mkdata
