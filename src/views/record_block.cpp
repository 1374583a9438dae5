#include "views/record_block.h"

#include "platform/codepage.h"

namespace views {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxLabelLength = 18;

// text preceded by blanks to a total width of w; never cut.
std::string RightAligned(std::string_view text, std::size_t w) {
    std::string out;
    if (text.size() < w) out.assign(w - text.size(), ' ');
    out += text;
    return out;
}

bool IsBlank(char c) { return c == ' '; }

// The number of characters of the line that starts text (longer than width), by the
// block's rule: from position width right to a blank (or the end), back over blanks;
// still too long, then back from position width to a blank and over the blanks before
// it; no blank at all, a hard break after width characters.
std::size_t BreakOf(std::string_view text, std::size_t width) {
    std::size_t i = width - 1;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    std::size_t lineLength = text.size();
    if (i < text.size()) {
        while (i > 0 && IsBlank(text[i])) --i;
        lineLength = IsBlank(text[i]) ? 0 : i + 1;
    }
    if (lineLength <= width) return lineLength;
    std::size_t j = width;
    while (j > 0 && !IsBlank(text[j - 1])) --j;
    if (j == 0) return width;
    --j;  // text[j] is the blank
    while (j > 0 && IsBlank(text[j - 1])) --j;
    return j;
}

}  // namespace

const BorderSet& DisplayBorders() {
    static const BorderSet borders = [] {
        BorderSet b;
        b.top = "\xD5" + std::string(76, '\xCD') + "\xB8" + std::string(kLineEnd);
        b.divider = "\xC3" + std::string(76, '\xC4') + "\xB4" + std::string(kLineEnd);
        b.bottom = "\xD4" + std::string(76, '\xCD') + "\xBE";
        b.bar = "\xB3";
        return b;
    }();
    return borders;
}

DisplayLabels MakeDisplayLabels(const TStringList& kindList, store::DataKind kind) {
    DisplayLabels labels;
    for (int n = 1; n <= store::kPlantFieldCount; ++n) {
        std::string label = platform::UpCaseText(kindList.Get(store::LabelKey(kind, n))) + " ";
        if (label.size() > kMaxLabelLength) label.resize(kMaxLabelLength);
        labels[static_cast<std::size_t>(n - 1)] = std::move(label);
    }
    return labels;
}

std::vector<std::string> WrapBlockText(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    do {
        if (text.size() <= width) {
            lines.emplace_back(text);
            break;
        }
        const std::size_t lineLength = BreakOf(text, width);
        lines.emplace_back(text.substr(0, lineLength));
        std::size_t rest = lineLength;
        while (rest < text.size() && IsBlank(text[rest])) ++rest;
        text.remove_prefix(rest);
    } while (!text.empty());
    return lines;
}

bool WriteRecordBlock(const TextSink& out, const BorderSet& b, const DisplayLabels& labels,
                      const FieldSource& field) {
    const auto L = [&](int n) -> const std::string& { return labels[static_cast<std::size_t>(n - 1)]; };
    const auto line = [&](std::string text) { return out(text + std::string(kLineEnd)); };

    if (!out(kLineEnd) || !out(b.top)) return false;
    if (!line(b.bar + " " + field(1) + RightAligned(L(3), 10) + field(3) + RightAligned(b.bar, 1)))
        return false;
    if (!line(b.bar + " " + field(2) + RightAligned(L(4), 10) + field(4) + RightAligned(b.bar, 6)))
        return false;
    if (!out(b.divider)) return false;
    for (int k = 5; k <= 15; ++k) {
        if (!line(b.bar + RightAligned(L(k), 16) + field(k) + RightAligned(L(k + 11), 24) +
                  field(k + 11) + RightAligned(b.bar, 7)))
            return false;
    }
    if (!line(b.bar + RightAligned(L(27), 6) + field(27) + RightAligned(L(28), 9) + field(28) +
              RightAligned(L(29), 9) + field(29) + RightAligned(b.bar, 8)))
        return false;

    const std::string notesLabel = RightAligned(L(30), 8);
    std::size_t notesLines = 0;
    for (std::string text : WrapBlockText(field(store::kNotesField), kNotesWrapWidth)) {
        text.resize(kNotesWrapWidth, ' ');
        if (!line(b.bar + notesLabel + text + RightAligned(b.bar, 3))) return false;
        ++notesLines;
    }
    for (; notesLines < kMinNotesLines; ++notesLines) {
        if (!line(b.bar + notesLabel + RightAligned(b.bar, kNotesWrapWidth + 3))) return false;
    }
    return out(b.bottom);
}

}  // namespace views
