/*
 * Checks the text block that shows one plant record: borders, labels, field columns and wrapped
 * notes. A Record holds thirty padded fields and hands them out through a FieldSource; BlockLines
 * runs that source through WriteRecordBlock and cuts the text into lines for the layout tests. The
 * other tests go to the parts directly: the word wrap, the sink's refusal, one RecordBlockLayout
 * used for several records, and the making of labels. Expected text uses one byte per character,
 * so a line's size() is also its width in columns.
 */
#include <gtest/gtest.h>

#include <map>

#include "session/text.h"
#include "views/record_block.h"

namespace views {
namespace {

// Position n - 1 holds the label of field n, so the order must follow the field numbers. Fields 27
// to 29 share one label.
const char* const kLabels[30] = {
    "Plant Name:", "Common Name:", "Family:", "ID Code:", "Class:", "Type:", "Mature Height:",
    "Mature Spread:", "Growth Habit:", "Density:", "Texture:", "Leaf Color:", "Fall Color:",
    "Flower Color:", "Bloom Time:", "Fruit Color:", "Bark Color:", "Bark Texture:",
    "Hardiness Zone:", "Soil Type:", "Soil Moisture:", "Soil pH:", "Light Level:",
    "Growth Rate:", "Fertilizer Need:", "Pest Problems:", "Use:", "Use:", "Use:", "Notes:"};

DisplayLabels LandscapeLabels() {
    TStringList list;
    // Field n has string number 1511 + n, so field 1 is 1512 and field 30 is 1541. The numbers go
    // with the Landscape kind; the Herbaceous labels further down start at 1153.
    for (int n = 1; n <= 30; ++n) list.Put(static_cast<std::uint16_t>(1511 + n), kLabels[n - 1]);
    return MakeDisplayLabels(list, store::DataKind::Landscape);
}

// resize cuts as well as fills: text longer than the width loses its end.
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Fields at full width, as the record buffer gives them.
class Record {
public:
    // Gives all thirty fields a blank value, because Source reads with at(), which throws for a
    // number never set.
    Record() {
        for (int n = 1; n <= 30; ++n) Set(n, "");
    }
    void Set(int n, const std::string& text) {
        // The two names get 50 characters, the ID code 10, the notes 254 and the rest 15. The
        // expected lines below pad to the same widths.
        fields_[n] = Padded(text, n <= 2 ? 50 : n == 4 ? 10 : n == 30 ? 254 : 15);
    }
    FieldSource Source() const {
        // The lambda keeps a pointer to this Record, so the Record must outlive the source. It
        // appends to out and leaves what is already there.
        return [this](int n, std::string& out) { out += fields_.at(n); };
    }

private:
    std::map<int, std::string> fields_;
};

// The block's lines, split at CR LF; the first (empty) line is dropped.
std::vector<std::string> BlockLines(const Record& record) {
    std::string text;
    EXPECT_TRUE(WriteRecordBlock([&](std::string_view t) { text += t; return true; }, DisplayBorders(),
                                 LandscapeLabels(), record.Source()));
    std::vector<std::string> lines;
    std::size_t pos = 0;
    for (std::size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2) {
        lines.push_back(text.substr(pos, end - pos));
    }
    // The block ends without a CR LF, so its bottom border is still to be taken after the loop.
    lines.push_back(text.substr(pos));
    EXPECT_EQ(lines.front(), "");
    lines.erase(lines.begin());
    return lines;
}

// The 21 lines are the top border, two heading lines, a rule, eleven rows of field pairs, the row
// of three uses, four notes lines and the bottom border.
TEST(RecordBlock, AFullRecordIsLaidOutLineByLine) {
    Record r;
    r.Set(1, "Acer rubrum");
    r.Set(2, "Red maple");
    r.Set(3, "Aceraceae");
    r.Set(4, "ACERUB");
    for (int n = 5; n <= 29; ++n) r.Set(n, "Value " + std::to_string(n));
    r.Set(30, "A fast growing shade tree with brilliant red fall color.");
    const std::vector<std::string> lines = BlockLines(r);
    ASSERT_EQ(lines.size(), 21u);
    for (const std::string& line : lines) EXPECT_EQ(line.size(), kBlockWidth) << line;

    const std::string bar = "\xB3";
    EXPECT_EQ(lines[0], "\xD5" + std::string(76, '\xCD') + "\xB8");
    EXPECT_EQ(lines[1], bar + " " + Padded("Acer rubrum", 50) + "  FAMILY: " + Padded("Aceraceae", 15) + bar);
    EXPECT_EQ(lines[2], bar + " " + Padded("Red maple", 50) + " ID CODE: " + Padded("ACERUB", 10) + "     " + bar);
    EXPECT_EQ(lines[3], "\xC3" + std::string(76, '\xC4') + "\xB4");
    const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    EXPECT_EQ(lines[4], bar + blanks(9) + "CLASS: " + Padded("Value 5", 15) + blanks(11) + "FRUIT COLOR: " +
                            Padded("Value 16", 15) + blanks(6) + bar);
    EXPECT_EQ(lines[9], bar + blanks(7) + "DENSITY: " + Padded("Value 10", 15) + blanks(9) + "SOIL MOISTURE: " +
                            Padded("Value 21", 15) + blanks(6) + bar);
    EXPECT_EQ(lines[15], bar + blanks(1) + "USE: " + Padded("Value 27", 15) + blanks(4) + "USE: " +
                             Padded("Value 28", 15) + blanks(4) + "USE: " + Padded("Value 29", 15) + blanks(7) + bar);
    // The 56 characters fit in one wrapped line of 66. With two more blanks the row comes to 1 + 8
    // + 66 + 2 + 1 = 78 columns.
    EXPECT_EQ(lines[16], bar + " NOTES: " + Padded("A fast growing shade tree with brilliant red fall color.", 66) +
                             "  " + bar);
    EXPECT_EQ(lines[17], bar + " NOTES: " + std::string(68, ' ') + bar);
    EXPECT_EQ(lines[20], "\xD4" + std::string(76, '\xCD') + "\xBE");
}

// Fewer than four wrapped lines are filled up with blank labelled ones; more make the block
// longer. In the last case two words of 60 and a blank would need 121 columns, so each word gets
// its own line and the block has 16 + 5 + 1 = 22 lines.
TEST(RecordBlock, NotesGiveAtLeastFourLabelledLines) {
    struct Case {
        const char* what;
        std::string notes;
        std::vector<std::size_t> textLengths;  // of the wrapped lines, before padding
    };
    const std::string word66(66, 'x');
    for (const Case& c : std::vector<Case>{
             {"empty", "", {0}},
             {"254 without blanks", std::string(254, 'n'), {66, 66, 66, 56}},
             {"a word of exactly 66", word66 + " tail", {66, 4}},
             {"many short words", std::string(60, 'a') + " " + std::string(60, 'b') + " " + std::string(60, 'c') +
                                      " " + std::string(60, 'd') + " " + std::string(10, 'e'),
              {60, 60, 60, 60, 10}}}) {
        Record r;
        r.Set(30, c.notes);
        const std::vector<std::string> lines = BlockLines(r);
        const std::size_t notesLines = std::max<std::size_t>(c.textLengths.size(), 4);
        ASSERT_EQ(lines.size(), 16 + notesLines + 1) << c.what;
        // The padding to 254 must not add lines: blank notes still wrap to a single empty line.
        EXPECT_EQ(WrapBlockText(Padded(c.notes, 254), kNotesWrapWidth).size(), c.textLengths.size()) << c.what;
        for (std::size_t i = 0; i < notesLines; ++i) {
            EXPECT_EQ(lines[16 + i].substr(0, 9), "\xB3 NOTES: ") << c.what << " line " << i;
            EXPECT_EQ(lines[16 + i].size(), kBlockWidth) << c.what;
        }
    }
}

// At width 6 the blank at a break is dropped and a longer word is cut: "aa bbbbbbb" gives "aa",
// "bbbbbb" and "b". Leading blanks become an empty first line.
TEST(RecordBlock, WrapRuleDiffersFromTheEditorsOnlyForLeadingBlanks) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    for (const Case& c : std::vector<Case>{
             {"aaaa bbbb", {"aaaa", "bbbb"}},
             {"aaa bbbbb", {"aaa", "bbbbb"}},
             {"aa bbbbbbb", {"aa", "bbbbbb", "b"}},
             {"aaaaaaaaaa", {"aaaaaa", "aaaa"}},
             {"abc", {"abc"}},
             {"  xxxxxxxx", {"", "xxxxxx", "xx"}},
         }) {
        EXPECT_EQ(WrapBlockText(c.text, 6), c.lines) << c.text;
    }
    // The notes editor's rule keeps the leading blanks with the first word instead.
    EXPECT_EQ(session::SplitLine("  xxxxxxxx", 6, false).line, "  xxxx");
    EXPECT_NE(WrapBlockText("  xxxxxxxx", 6).front(), session::SplitLine("  xxxxxxxx", 6, false).line);
    for (const std::string& text : {std::string("aaaa bbbb cc"), std::string("one two three four five")}) {
        EXPECT_EQ(WrapBlockText(text, 6).front(), session::SplitLine(text, 6, false).line) << text;
    }
}

TEST(RecordBlock, GoesOutInOneWriteWhoseRefusalIsReported) {
    Record r;
    r.Set(1, "Acer rubrum");
    std::vector<std::string> writes;
    EXPECT_FALSE(WriteRecordBlock([&](std::string_view t) { writes.emplace_back(t); return false; }, DisplayBorders(),
                                  LandscapeLabels(), r.Source()));
    ASSERT_EQ(writes.size(), 1u);
    // rfind from position 0 can match just there, so this tests how the text begins.
    EXPECT_EQ(writes[0].rfind("\r\n\xD5", 0), 0u);
    EXPECT_EQ(writes[0].substr(writes[0].size() - 2), "\xCD\xBE") << "the whole block, up to its bottom border";
}

TEST(RecordBlock, ALayoutAppendsEachRecordAfterTheTextBefore) {
    Record first;
    first.Set(1, "Acer rubrum");
    first.Set(30, std::string(60, 'a') + " " + std::string(60, 'b') + " " + std::string(60, 'c') + " " +
                      std::string(60, 'd') + " e");
    Record second;
    second.Set(1, "Betula nigra");
    const auto written = [](const Record& r) {
        std::string text;
        WriteRecordBlock([&](std::string_view t) { text += t; return true; }, DisplayBorders(), LandscapeLabels(),
                         r.Source());
        return text;
    };
    const RecordBlockLayout layout(DisplayBorders(), LandscapeLabels());
    std::string text = "Page:1";
    layout.Append(text, first.Source());
    // The second record's notes are blank after four filled lines, so anything kept over from the
    // first would show here.
    layout.Append(text, second.Source());
    layout.Append(text, first.Source());
    EXPECT_EQ(text, "Page:1" + written(first) + written(second) + written(first));
}

TEST(RecordBlock, LabelsAreUpperCasedWithABlankAndCut) {
    TStringList list;
    // For this kind, position 0 is string 1153, so 1170 lands at 17 and 1177 at 24. String 1154 is
    // not put, which leaves position 1 with the closing blank alone.
    list.Put(1153, "Plant Name:");
    list.Put(1170, "Life Expectancy:");
    list.Put(1177, "a very long label that goes on");
    const DisplayLabels labels = MakeDisplayLabels(list, store::DataKind::Herbaceous);
    EXPECT_EQ(labels[0], "PLANT NAME: ");
    EXPECT_EQ(labels[17], "LIFE EXPECTANCY: ");
    // The cut leaves 18 characters, the closing blank included.
    EXPECT_EQ(labels[24], "A VERY LONG LABEL ");
    EXPECT_EQ(labels[1], " ");
}

}  // namespace
}  // namespace views
