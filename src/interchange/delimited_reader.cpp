#include "interchange/delimited_reader.h"

#include <algorithm>

#include "session/text.h"
#include "store/record_schema.h"

namespace interchange {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The most bytes a character takes in UTF-8: lines and values are split at this many times
// their length in characters, and cut to their length once they are decoded.
constexpr std::size_t kMaxUtf8Bytes = 4;

platform::TextLineSplitter::Rules LineRules(bool utf8) {
    platform::TextLineSplitter::Rules rules = kDelimitedLines;
    if (utf8) rules.maxLength *= kMaxUtf8Bytes;
    return rules;
}

// The UTF-8 line cut before its (n+1)-th character.
std::string_view CutToCharacters(std::string_view line, std::size_t n) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        if (starts && ++characters > n) return line.substr(0, i);
    }
    return line;
}

bool IsFieldNamesLine(const DelimitedValues& values) {
    const std::string first = session::UpCaseText(session::TrimText(values[0]));
    for (const store::DataKind kind : {store::DataKind::Landscape, store::DataKind::Herbaceous}) {
        if (first == store::FieldDefinitions(kind)[0].name) return true;
    }
    return false;
}

// An empty line, or one of blanks and separators only: a record of it would have no name,
// and nothing could show, change or delete it.
bool HoldsNothing(const DelimitedValues& values) {
    return std::ranges::all_of(values, [](const std::string& value) { return session::TrimmedView(value).empty(); });
}

}  // namespace

DelimitedReader::DelimitedReader(char separator, bool utf8)
    : separator_(separator), utf8_(utf8), splitter_(LineRules(utf8)) {}

bool DelimitedReader::Feed(std::string_view chunk, const RecordSink& take) {
    return splitter_.Feed(chunk, [&](std::string_view line) { return TakeLine(line, take); });
}

bool DelimitedReader::Finish(const RecordSink& take) {
    return splitter_.Finish([&](std::string_view line) { return TakeLine(line, take); });
}

bool DelimitedReader::TakeLine(std::string_view line, const RecordSink& take) {
    const bool first = firstLine_;
    firstLine_ = false;
    if (first && utf8_ && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    std::int64_t replaced = 0;
    SplitValues(line, &replaced);
    if ((first && IsFieldNamesLine(values_)) || HoldsNothing(values_)) return true;
    replacedValues_ += replaced;
    return take(values_);
}

void DelimitedReader::SplitValues(std::string_view line, std::int64_t* replaced) {
    if (!utf8_) {
        SplitDelimitedValues(line, separator_, values_);
        return;
    }
    line = CutToCharacters(line, kMaxDelimitedLine);
    SplitDelimitedValues(line, separator_, values_, line.size());
    for (std::string& value : values_) {
        platform::Cp437Transliterator::Converted text = transliterator_.FromUtf8(value);
        if (text.replaced > 0) ++*replaced;
        value = std::move(text.text);
        if (value.size() > kMaxDelimitedValue) value.resize(kMaxDelimitedValue);
    }
}

}  // namespace interchange
