#include "views/record_block.h"

#include <utility>

#include "platform/codepage.h"

namespace views {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxLabelLength = 18;

// Builds the layout's text pieces: text is gathered until a field closes the piece.
class PieceBuilder {
public:
    PieceBuilder& Add(std::string_view text) {
        text_.append(text);
        return *this;
    }
    // text preceded by blanks to a total width of w; never cut.
    PieceBuilder& Right(std::string_view text, std::size_t w) {
        if (text.size() < w) text_.append(w - text.size(), ' ');
        text_.append(text);
        return *this;
    }
    PieceBuilder& Field(int n) {
        pieces_.emplace_back(std::exchange(text_, {}), n);
        return *this;
    }
    PieceBuilder& End() { return Add(kLineEnd); }
    // The text gathered since the last field.
    std::string TakeText() { return std::exchange(text_, {}); }
    std::vector<std::pair<std::string, int>> TakePieces() { return std::exchange(pieces_, {}); }

private:
    std::string text_;
    std::vector<std::pair<std::string, int>> pieces_;
};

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

// The first line of text at width w, taken off text together with the blanks after it.
std::string_view TakeBlockLine(std::string_view& text, std::size_t width) {
    if (text.size() <= width) return std::exchange(text, {});
    const std::size_t lineLength = BreakOf(text, width);
    const std::string_view line = text.substr(0, lineLength);
    std::size_t rest = lineLength;
    while (rest < text.size() && IsBlank(text[rest])) ++rest;
    text.remove_prefix(rest);
    return line;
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
        lines.emplace_back(TakeBlockLine(text, width));
    } while (!text.empty());
    return lines;
}

RecordBlockLayout::RecordBlockLayout(const BorderSet& b, const DisplayLabels& labels) {
    const auto L = [&](int n) -> const std::string& { return labels[static_cast<std::size_t>(n - 1)]; };
    PieceBuilder p;
    p.Add(kLineEnd).Add(b.top);
    p.Add(b.bar).Add(" ").Field(1).Right(L(3), 10).Field(3).Right(b.bar, 1).End();
    p.Add(b.bar).Add(" ").Field(2).Right(L(4), 10).Field(4).Right(b.bar, 6).End();
    p.Add(b.divider);
    for (int k = 5; k <= 15; ++k) {
        p.Add(b.bar).Right(L(k), 16).Field(k).Right(L(k + 11), 24).Field(k + 11).Right(b.bar, 7).End();
    }
    p.Add(b.bar).Right(L(27), 6).Field(27).Right(L(28), 9).Field(28).Right(L(29), 9).Field(29);
    beforeNotes_ = p.Right(b.bar, 8).End().TakeText();
    pieces_ = p.TakePieces();
    notesStart_ = p.Add(b.bar).Right(L(30), 8).TakeText();
    notesEnd_ = p.Right(b.bar, 3).End().TakeText();
    blankNotes_ = p.Add(b.bar).Right(L(30), 8).Right(b.bar, kNotesWrapWidth + 3).End().TakeText();
    bottom_ = b.bottom;
}

void RecordBlockLayout::Append(std::string& text, const FieldSource& field) const {
    for (const auto& [before, n] : pieces_) {
        text.append(before);
        field(n, text);
    }
    text.append(beforeNotes_);
    std::string notes;
    field(store::kNotesField, notes);
    std::string_view rest = notes;
    std::size_t notesLines = 0;
    do {
        const std::string_view line = TakeBlockLine(rest, kNotesWrapWidth);  // never longer than the width
        text.append(notesStart_).append(line).append(kNotesWrapWidth - line.size(), ' ').append(notesEnd_);
        ++notesLines;
    } while (!rest.empty());
    for (; notesLines < kMinNotesLines; ++notesLines) text.append(blankNotes_);
    text.append(bottom_);
}

bool WriteRecordBlock(const TextSink& out, const BorderSet& borders, const DisplayLabels& labels,
                      const FieldSource& field) {
    std::string text;
    RecordBlockLayout(borders, labels).Append(text, field);
    return out(text);
}

}  // namespace views
