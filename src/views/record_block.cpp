#include "views/record_block.h"

#include "platform/codepage.h"

namespace views {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxLabelLength = 18;

// One line of the block, built in a buffer that the lines share, so that a line costs no
// temporary strings.
class LineBuilder {
public:
    LineBuilder& Add(std::string_view text) {
        text_.append(text);
        return *this;
    }
    // text preceded by blanks to a total width of w; never cut.
    LineBuilder& Right(std::string_view text, std::size_t w) {
        if (text.size() < w) text_.append(w - text.size(), ' ');
        text_.append(text);
        return *this;
    }
    LineBuilder& Padded(std::string_view text, std::size_t w) {
        text_.append(text.substr(0, w));
        if (text.size() < w) text_.append(w - text.size(), ' ');
        return *this;
    }
    // The line with its line end to out; the buffer is empty again afterwards.
    bool WriteTo(const TextSink& out) {
        text_.append(kLineEnd);
        const bool written = out(text_);
        text_.clear();
        return written;
    }

private:
    std::string text_;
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
    LineBuilder line;
    if (!out(kLineEnd) || !out(b.top)) return false;
    if (!line.Add(b.bar).Add(" ").Add(field(1)).Right(L(3), 10).Add(field(3)).Right(b.bar, 1).WriteTo(out)) {
        return false;
    }
    if (!line.Add(b.bar).Add(" ").Add(field(2)).Right(L(4), 10).Add(field(4)).Right(b.bar, 6).WriteTo(out)) {
        return false;
    }
    if (!out(b.divider)) return false;
    for (int k = 5; k <= 15; ++k) {
        if (!line.Add(b.bar).Right(L(k), 16).Add(field(k)).Right(L(k + 11), 24).Add(field(k + 11)).Right(b.bar, 7)
                 .WriteTo(out)) {
            return false;
        }
    }
    if (!line.Add(b.bar).Right(L(27), 6).Add(field(27)).Right(L(28), 9).Add(field(28)).Right(L(29), 9)
             .Add(field(29)).Right(b.bar, 8).WriteTo(out)) {
        return false;
    }

    std::size_t notesLines = 0;
    for (const std::string& text : WrapBlockText(field(store::kNotesField), kNotesWrapWidth)) {
        if (!line.Add(b.bar).Right(L(30), 8).Padded(text, kNotesWrapWidth).Right(b.bar, 3).WriteTo(out)) {
            return false;
        }
        ++notesLines;
    }
    for (; notesLines < kMinNotesLines; ++notesLines) {
        if (!line.Add(b.bar).Right(L(30), 8).Right(b.bar, kNotesWrapWidth + 3).WriteTo(out)) return false;
    }
    return out(b.bottom);
}

}  // namespace views
