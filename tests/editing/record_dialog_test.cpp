// The record dialog: its layout at 80 x 25, the conversions between the record buffer and
// its data, the ID code from the plant name under Scroll Lock, and the drop-downs.
#include <gtest/gtest.h>

#include <algorithm>

#include "editing/editing_fixture.h"
#include "editing/record_dialog.h"
#include "framework/history_block.h"
#include "platform/scroll_lock.h"
#include "store/table/record_access.h"
#include "store/table/table.h"

namespace editing::testing {
namespace {

using store::testing::RecordBuffer;

// Scroll Lock as the test needs it, restored afterwards (the state is program-wide).
class ScrollLock {
public:
    explicit ScrollLock(bool on) : was_(platform::ScrollLockOn()) { Set(on); }
    ~ScrollLock() { Set(was_); }
    static void Set(bool on) {
        if (platform::ScrollLockOn() != on) platform::ToggleScrollLock();
    }

private:
    bool was_;
};

using RecordDialog = EditingFixture;

TEST_F(RecordDialog, FitsBetweenMenuAndStatusLineWithLabelsAgainstTheirFields) {
    OpenPlants({});
    Command(session::cmAddRecord);
    ASSERT_TRUE(Has("Add Landscape Plant Record")) << S().Text();
    // The frame spans dialog rows 0 and 22, screen rows 1 and 23; the status line stays.
    EXPECT_EQ(S().CharAt(kDialogX, kDialogY), 0xC9) << S().Text();
    EXPECT_EQ(S().CharAt(kDialogX + 74, kDialogY + 22), 0xBC);
    EXPECT_NE(StatusRow().find("F1"), std::string::npos);
    struct LabelAt {
        int x, y;
        const char* text;
    };
    const LabelAt labels[] = {
        {5, 1, "Plant Name:"}, {4, 2, "Common Name:"},  {9, 3, "Family:"},       {47, 3, "ID Code:"},
        {10, 5, "Class:"},     {3, 9, "Growth Habit:"}, {41, 5, "Fruit Color:"}, {38, 8, "Hardiness Zone:"},
        {2, 16, "Use:"},       {26, 16, "Use:"},        {50, 16, "Use:"},        {2, 18, "Notes:"},
    };
    for (const LabelAt& l : labels) {
        EXPECT_EQ(DialogText(l.x, l.y, std::strlen(l.text)), l.text) << S().Text();
    }
    EXPECT_EQ(DialogText(33, 3, 3), "\xDE\x19\xDD");  // the family's drop-down icon
    EXPECT_NE(DialogText(50, 18, 22).find("Add"), std::string::npos);
    EXPECT_NE(DialogText(50, 18, 22).find("Cancel"), std::string::npos);

    // Enter in a field does not close the form; Esc does (once the typing is given up),
    // and then Add asks.
    S().Type("Bola tiru");
    S().Press(kbEnter);
    EXPECT_TRUE(Has("Add Landscape Plant Record"));
    S().Press(kbEsc);
    ASSERT_TRUE(Has("Discard the changes?")) << S().Text();
    S().Press(kbAltY);
    EXPECT_TRUE(Has("Add another record to the datafile?"));
    S().Press(kbEsc);
}

TEST_F(RecordDialog, HerbaceousFilesTakeTheirLabelsAndTitle) {
    OpenPlants({}, store::DataKind::Herbaceous);
    Command(session::cmAddRecord);
    EXPECT_TRUE(Has("Add Herbaceous Plant Record"));
    EXPECT_EQ(DialogText(40, 5, 13), "Bloom Length:");
    EXPECT_EQ(DialogText(5, 9, 11), "Plant Form:");
}

// The conversions, on a table opened directly through the table layer.
class Conversions : public ::testing::Test {
protected:
    void SetUp() override {
        store::table::ResetTableLayer();
        store::testing::WritePlantTable(dir_ / "T.DBF", {{"x"}});
        ASSERT_EQ(store::table::USE(dir_ / "T.DBF", buffer_.data(), buffer_.size()), 0);
    }
    void TearDown() override { store::table::ResetTableLayer(); }
    static std::string Memo(const TRecordDialogData& data) { return std::string(data.notes.buffer, data.notes.length); }

    testing_support::TempDir dir_;
    RecordBuffer buffer_{};
};

TEST_F(Conversions, RecordToDialogTrimsAndCutsTheValues) {
    auto record = store::table::CurrentRecord();
    record.SetFieldText(store::kNameField, "  Bola tiru  ");
    record.SetFieldText(store::kFamilyField, " Rosaceae");
    record.SetFieldText(store::kFirstChoiceField, " Tree ");
    record.SetFieldText(store::kNotesField, "  Grows fast in moist soil and tolerates shade; prune in late winter. ");
    const TRecordDialogData data = RecordToDialog();
    EXPECT_EQ(data.plantName.Str(), "Bola tiru");
    EXPECT_EQ(data.family.Str(), "Rosaceae");
    EXPECT_EQ(data.choices[0].Str(), "Tree");
    EXPECT_EQ(data.idCode.Str(), "");
    // One line: the memo wraps it on the screen, no line ends are added.
    EXPECT_EQ(Memo(data), "Grows fast in moist soil and tolerates shade; prune in late winter.");
}

TEST_F(Conversions, FullNotesFitTheMemoWholeAndAnEmptyNoteIsEmpty) {
    auto record = store::table::CurrentRecord();
    std::string notes;
    while (notes.size() < 254) notes += "abcdefghi ";
    notes = notes.substr(0, 253) + "Z";
    record.SetFieldText(store::kNotesField, notes);
    TRecordDialogData data = RecordToDialog();
    // Read by value (the record is packed).
    EXPECT_EQ(static_cast<int>(data.notes.length), 254);
    EXPECT_EQ(Memo(data), notes);
    record.SetFieldText(store::kNotesField, "");
    data = RecordToDialog();
    EXPECT_EQ(static_cast<int>(data.notes.length), 0);
}

TEST_F(Conversions, DialogToRecordTurnsQuotesAndJoinsTheNotesIntoOneLine) {
    TRecordDialogData data{};
    data.plantName.Set("Bola \"Red\"");
    data.commonName.Set("\"ruby\"");
    data.family.Set("Ros\"aceae");
    data.idCode.Set("A\"1");
    data.choices[3].Set("8\" tall");
    const std::string memo = "Line one\r\nsays \"hi\"\there\x01\x7F\xFF na\x8Bve caf\x82!\r\n";
    data.notes.length = static_cast<std::uint16_t>(memo.size());
    std::memcpy(data.notes.buffer, memo.data(), memo.size());
    DialogToRecord(data);
    using store::table::FieldText;
    using store::testing::TrimmedRight;
    EXPECT_EQ(TrimmedRight(FieldText(store::kNameField)), "Bola `Red`");
    EXPECT_EQ(TrimmedRight(FieldText(store::kCommonNameField)), "`ruby`");
    EXPECT_EQ(TrimmedRight(FieldText(store::kFamilyField)), "Ros\"aceae");
    EXPECT_EQ(TrimmedRight(FieldText(store::kIdCodeField)), "A\"1");
    EXPECT_EQ(TrimmedRight(FieldText(store::kFirstChoiceField + 3)), "8` tall");
    // The code page's letters stay; controls, 127 and 255 go.
    EXPECT_EQ(TrimmedRight(FieldText(store::kNotesField)), "Line one says `hi`here na\x8Bve caf\x82!");
}

TEST_F(Conversions, NotesThatWereNotEditedStayByteForByte) {
    // As an import may store them: a leading blank, a quote, a double blank, 254 characters.
    std::string notes = " Imported \"as is\",  na\x8Bve caf\x82 ";
    while (notes.size() < 254) notes += "word ";
    notes.resize(254);
    auto record = store::table::CurrentRecord();
    record.SetFieldText(store::kNotesField, notes);
    TRecordDialogData data = RecordToDialog();
    data.choices[0].Set("Tree");  // another field changes
    DialogToRecord(data);
    EXPECT_EQ(store::table::FieldText(store::kNotesField), notes);

    // Edited notes are stored as edited, the whole 254 characters where they fit.
    const std::string edited = "X" + Memo(data).substr(1);
    data.notes.length = static_cast<std::uint16_t>(edited.size());
    std::memcpy(data.notes.buffer, edited.data(), edited.size());
    DialogToRecord(data);
    std::string expected = edited;
    std::replace(expected.begin(), expected.end(), '"', '`');
    EXPECT_EQ(store::testing::TrimmedRight(store::table::FieldText(store::kNotesField)),
              store::testing::TrimmedRight(expected));
}

TEST_F(RecordDialog, WithScrollLockOnLeavingTheNameMakesTheIdCode) {
    ScrollLock on(true);
    OpenPlants({});
    Command(session::cmAddRecord);
    EXPECT_TRUE(Has("Add Landscape Plant Record [Scroll Lock]"));
    S().Type("Bola tiru");
    S().Press(kbTab);
    EXPECT_EQ(DialogText(57, 3, 5), "BLATR");

    // A typed code goes when the name is left again ...
    S().Press(kbTab);
    S().Press(kbTab);  // the ID code field
    S().Type("MINE");
    S().Press(kbShiftTab);
    S().Press(kbShiftTab);
    S().Press(kbShiftTab);  // back in Plant Name
    S().Press(kbTab);
    EXPECT_EQ(DialogText(57, 3, 5), "BLATR");
    // ... but not when the form is accepted from the ID code field.
    S().Press(kbTab);
    S().Press(kbTab);
    S().Type("MINE");
    S().Press(kbAltA);
    S().Press(kbEsc);  // no further record
    ASSERT_EQ(OnDisk().size(), 1u);
    EXPECT_EQ(store::testing::TrimmedRight(OnDisk()[0].fields[store::kIdCodeField]), "MINE");
}

TEST_F(RecordDialog, TheToggleKeySwitchesScrollLockAndTheTitleShowsIt) {
    ScrollLock off(false);
    OpenPlants({});
    Command(session::cmAddRecord);
    S().Type("Bola tiru");
    S().Press(kbTab);
    EXPECT_EQ(DialogText(57, 3, 5), "     ");  // off: nothing made
    EXPECT_FALSE(Has("[Scroll Lock]"));
    S().Press(kbScrollLockToggle);
    EXPECT_TRUE(platform::ScrollLockOn());
    EXPECT_TRUE(Has("Add Landscape Plant Record [Scroll Lock]"));
    S().Press(kbShiftTab);
    S().Press(kbTab);
    EXPECT_EQ(DialogText(57, 3, 5), "BLATR");
}

TEST_F(RecordDialog, EachUseFieldDropsDownItsOwnListAndTypedValuesBecomeChoices) {
    OpenPlants({});
    HistoryBlock().Add(128, "Second only");
    Command(session::cmAddRecord);
    // Tab order: name, common name, family, ID code, fields 5..26, then the Use fields.
    TypeInto(4 + 22 + 1, "");  // the second Use field
    S().Press(kbDown);
    EXPECT_TRUE(Has("Second only"));
    S().Press(kbEnter);
    EXPECT_EQ(DialogText(31, 16, 11), "Second only");
    S().Press(kbShiftTab);  // the first Use field: its own list
    S().Press(kbDown);
    EXPECT_EQ(S().FindRow("Second only"), kDialogY + 16);  // in its field, not in this list
    S().Press(kbEsc);
    S().Type("Rain garden");
    S().Press(kbTab);  // leaving the field records the value
    EXPECT_EQ(HistoryBlock().Entry(127, 0), "Rain garden");
    S().Press(kbShiftTab);
    S().Press(kbDown);
    EXPECT_TRUE(Has("Rain garden"));
    S().Press(kbEsc);
    S().Press(kbEsc);
    S().Press(kbEsc);
}

}  // namespace
}  // namespace editing::testing
