#include "interchange/delimited_format.h"

#include <algorithm>
#include <array>

#include "platform/codepage.h"
#include "session/text.h"

namespace interchange {
namespace {

constexpr char kQuote = '"';

// The characters that put a value in quotes: a comma, the separator, a quote, a line end.
using SplitSet = std::array<bool, 256>;

SplitSet SplitsFor(char separator) {
    SplitSet splits{};
    for (const char c : {',', separator, kQuote, '\r', '\n'}) splits[static_cast<unsigned char>(c)] = true;
    return splits;
}

// Appends the trimmed value to line, in quotes with its own quotes doubled when it holds one
// of splits, so that every reader takes it as one value.
void AppendExportValue(std::string& line, std::string_view fieldText, const SplitSet& splits) {
    const std::string_view value = session::TrimmedView(fieldText);
    if (std::none_of(value.begin(), value.end(), [&splits](char c) { return splits[static_cast<unsigned char>(c)]; })) {
        line += value;
        return;
    }
    line += kQuote;
    for (const char c : value) {
        if (c == kQuote) line += kQuote;
        line += c;
    }
    line += kQuote;
}

// A quoted value at the front of rest (after its opening quote): the text up to the
// closing quote, a doubled quote read as one. rest is left after the closing quote and
// the character that follows it.
std::string TakeQuotedValue(std::string_view& rest) {
    std::string value;
    std::size_t i = 0;
    for (; i < rest.size(); ++i) {
        if (rest[i] != kQuote) {
            value += rest[i];
        } else if (i + 1 < rest.size() && rest[i + 1] == kQuote) {
            value += kQuote;
            ++i;
        } else {
            break;
        }
    }
    rest.remove_prefix(std::min(rest.size(), i + 2));
    return value;
}

std::string TakePlainValue(std::string_view& rest, char separator) {
    const std::size_t end = rest.find(separator);
    std::string value(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return value;
}

std::string TakeValue(std::string_view& rest, char separator) {
    if (!rest.empty() && rest.front() == kQuote) {
        rest.remove_prefix(1);
        return TakeQuotedValue(rest);
    }
    return TakePlainValue(rest, separator);
}

}  // namespace

std::string_view ExtensionOf(FileFormat format) {
    switch (format) {
        case FileFormat::Tab: return ".TXT";
        case FileFormat::Comma:
        case FileFormat::Spreadsheet: return ".CSV";
        case FileFormat::Dbf: break;
    }
    return ".DBF";
}

char SeparatorOf(FileFormat format) { return format == FileFormat::Tab ? '\t' : ','; }

bool HasFieldNamesLine(FileFormat format) { return format == FileFormat::Spreadsheet; }

void AppendDelimitedLine(std::string& out, std::span<const std::string_view> fieldTexts, char separator) {
    const SplitSet splits = SplitsFor(separator);
    for (std::size_t i = 0; i < fieldTexts.size(); ++i) {
        if (i > 0) out += separator;
        AppendExportValue(out, fieldTexts[i], splits);
    }
    out += "\r\n";
}

std::string DelimitedLine(const std::vector<std::string>& fieldTexts, char separator) {
    const std::vector<std::string_view> views(fieldTexts.begin(), fieldTexts.end());
    std::string line;
    AppendDelimitedLine(line, views, separator);
    return line;
}

void AppendExportedLine(std::string& out, std::span<const std::string_view> fieldTexts, FileFormat format) {
    if (format != FileFormat::Spreadsheet) {
        AppendDelimitedLine(out, fieldTexts, SeparatorOf(format));
        return;
    }
    std::string line;
    AppendDelimitedLine(line, fieldTexts, SeparatorOf(format));
    out += platform::Cp437ToUtf8(line);
}

DelimitedValues SplitDelimitedValues(std::string_view line, char separator, std::size_t maxValue) {
    DelimitedValues values;
    std::string_view rest = line;
    for (std::string& value : values) {
        if (rest.empty()) break;
        value = TakeValue(rest, separator);
        if (value.size() > maxValue) value.resize(maxValue);
    }
    return values;
}

}  // namespace interchange
