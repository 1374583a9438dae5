// A text file to import is outside bytes (from a spreadsheet, by hand, or damaged). Whatever
// it holds and however it is cut into reads, the lines come out the same, none longer than
// 1024 characters or holding a line end, and every line gives 30 values of at most 255
// characters. The values that a line's first values form, written as export writes them,
// read back the same when they hold no line end (quotes, commas and the separator are
// quoted). The import's reader gives the same records in code page 437 and in UTF-8
// reading whatever the pieces, each of 30 values of at most 255 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/delimited_format.h"
#include "interchange/delimited_reader.h"
#include "session/text.h"
#include "support/split_lines.h"

#ifndef ORVA_FUZZ_SEPARATOR
#define ORVA_FUZZ_SEPARATOR 44  // the comma
#endif

namespace {

constexpr char kSeparator = static_cast<char>(ORVA_FUZZ_SEPARATOR);  // a character code

std::vector<std::string> Split(std::string_view bytes, std::size_t piece) {
    return testing_support::SplitInPieces(interchange::kDelimitedLines, bytes, piece);
}

// A value export writes and import reads back unchanged.
bool Writable(const std::string& value) {
    return value.size() < interchange::kMaxDelimitedValue && value == session::TrimText(value) &&
           value.find_first_of("\r\n") == std::string::npos;
}

void CheckRoundTrip(const interchange::DelimitedValues& values) {
    std::vector<std::string> texts;
    for (const std::string& value : values) texts.push_back(Writable(value) ? value : std::string());
    const std::vector<std::string> lines = Split(interchange::DelimitedLine(texts, kSeparator), 1'000'000);
    if (lines.size() != 1 || lines[0].size() > interchange::kMaxDelimitedLine) return;  // too long to read whole
    const interchange::DelimitedValues back = interchange::SplitDelimitedValues(lines[0], kSeparator);
    if (std::vector<std::string>(back.begin(), back.end()) != texts) std::abort();
}

struct Read {
    std::vector<interchange::DelimitedValues> records;
    std::int64_t replaced = 0;
    bool operator==(const Read&) const = default;
};

Read ReadRecords(std::string_view bytes, bool utf8, std::size_t piece) {
    interchange::DelimitedReader reader(kSeparator, utf8);
    Read read;
    const interchange::RecordSink keep = [&read](const interchange::DelimitedValues& values) {
        read.records.push_back(values);
        return true;
    };
    for (std::size_t at = 0; at < bytes.size(); at += piece) (void)reader.Feed(bytes.substr(at, piece), keep);
    (void)reader.Finish(keep);
    read.replaced = reader.ReplacedValues();
    return read;
}

void CheckReader(std::string_view bytes, std::size_t piece) {
    for (const bool utf8 : {false, true}) {
        const Read whole = ReadRecords(bytes, utf8, bytes.size() + 1);
        for (const interchange::DelimitedValues& values : whole.records) {
            for (const std::string& value : values) {
                if (value.size() > interchange::kMaxDelimitedValue) std::abort();
            }
        }
        if (ReadRecords(bytes, utf8, piece) != whole) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> whole = Split(bytes, bytes.size() + 1);
    for (const std::string& line : whole) {
        if (line.size() > interchange::kMaxDelimitedLine) std::abort();
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
        const interchange::DelimitedValues values = interchange::SplitDelimitedValues(line, kSeparator);
        for (const std::string& value : values) {
            if (value.size() > interchange::kMaxDelimitedValue) std::abort();
        }
        CheckRoundTrip(values);
    }
    const std::size_t piece = size == 0 ? 1 : 1 + data[0] % 7;
    if (Split(bytes, piece) != whole) std::abort();
    CheckReader(bytes, piece);
    return 0;
}
