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

// A quoted value at the front of rest (after its opening quote) into value: the text up to
// the closing quote, a doubled quote read as one. rest is left after the closing quote and
// the character that follows it.
void TakeQuotedValue(std::string_view& rest, std::string& value) {
    value.clear();
    std::size_t i = 0;
    for (;;) {
        const std::size_t quote = rest.find(kQuote, i);
        if (quote == std::string_view::npos) {
            value.append(rest.substr(i));
            i = rest.size();
            break;
        }
        value.append(rest.substr(i, quote - i));
        if (quote + 1 >= rest.size() || rest[quote + 1] != kQuote) {
            i = quote;
            break;
        }
        value += kQuote;
        i = quote + 2;
    }
    rest.remove_prefix(std::min(rest.size(), i + 2));
}

void TakePlainValue(std::string_view& rest, char separator, std::string& value) {
    const std::size_t end = rest.find(separator);
    value.assign(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
}

void TakeValue(std::string_view& rest, char separator, std::string& value) {
    if (!rest.empty() && rest.front() == kQuote) {
        rest.remove_prefix(1);
        TakeQuotedValue(rest, value);
    } else {
        TakePlainValue(rest, separator, value);
    }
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

void SplitDelimitedValues(std::string_view line, char separator, DelimitedValues& values, std::size_t maxValue) {
    std::string_view rest = line;
    for (std::string& value : values) {
        if (rest.empty()) {
            value.clear();
            continue;
        }
        TakeValue(rest, separator, value);
        if (value.size() > maxValue) value.resize(maxValue);
    }
}

DelimitedValues SplitDelimitedValues(std::string_view line, char separator, std::size_t maxValue) {
    DelimitedValues values;
    SplitDelimitedValues(line, separator, values, maxValue);
    return values;
}

}  // namespace interchange
