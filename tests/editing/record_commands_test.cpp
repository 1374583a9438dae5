// Add, Modify and Delete through the program's command table, headless: every message,
// the Plant List kept in step, and what reaches the file (read from its bytes).
#include <gtest/gtest.h>

#include <functional>

#include "editing/editing_fixture.h"

namespace editing::testing {
namespace {

class RecordCommands : public EditingFixture {
protected:
    // Modify on the focused name: the name field has the focus with its text selected,
    // so typing replaces it.
    void ModifyNameTo(const std::string& name) {
        Command(session::cmModifyRecord);
        ASSERT_TRUE(Has("Edit Landscape Plant Record")) << S().Text();
        S().Type(name);
        S().Press(kbAltD);
    }
    void AddNamed(const std::string& name) {
        S().Type(name);
        S().Press(kbAltA);
    }
};

TEST_F(RecordCommands, AddWritesASeriesAndShowsARefusedFormAgainAsTyped) {
    OpenPlants({{"BOLA TIRU"}});
    Command(session::cmAddRecord);
    AddNamed("   ");
    EXPECT_TRUE(Has("blank Plant Name field. Try again.")) << S().Text();
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Add another record")) << "the form comes back instead";
    S().Type("bola tiru");  // the name is selected whole: typing replaces it
    S().Press(kbTab);
    S().Type("ruby");
    S().Press(kbAltA);
    EXPECT_TRUE(Has("record with same name: BOLA TIRU.")) << S().Text();
    S().Press(kbEnter);
    EXPECT_EQ(DialogText(17, 1, 10), "bola tiru ") << "the form again as it was typed";
    EXPECT_EQ(DialogText(17, 2, 4), "ruby");
    S().Type("Bola");  // a prefix of a name in the file is a name of its own
    S().Press(kbAltA);
    S().Press(kbAltY);
    EXPECT_EQ(DialogText(17, 1, 10), "          ");  // the next form is empty
    S().Type("Kanu velo");
    S().Press(kbTab);
    S().Type("Small \"red\" one");
    S().Press(kbAltA);  // accepted from the second field
    S().Press(kbAltY);
    S().Press(kbEsc);  // Cancel of the untouched form still asks whether to add another
    EXPECT_TRUE(Has("Add another record to the datafile?"));
    S().Press(kbAltN);
    EXPECT_FALSE(Has("Add Landscape Plant Record"));

    std::uint32_t count = 0;
    const std::vector<DiskRecord> records = OnDisk(&count);
    EXPECT_EQ(count, 3u);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].Name(), "Bola");
    EXPECT_EQ(store::testing::TrimmedRight(records[1].fields[store::kCommonNameField]), "ruby");
    EXPECT_EQ(records[2].Name(), "Kanu velo");
    EXPECT_EQ(store::testing::TrimmedRight(records[2].fields[store::kCommonNameField]), "Small `red` one");
    EXPECT_EQ(Listed(), (Names{"Bola", "Kanu velo"}));
}

TEST_F(RecordCommands, NamesAreConvertedAndTrimmedBeforeTheClashCheckAndStoredSo) {
    OpenPlants({{"Bola `tiru`"}});
    Command(session::cmAddRecord);
    AddNamed("  Bola \"tiru\"  ");  // stored as Bola `tiru`: the same name
    EXPECT_TRUE(Has("record with same name: BOLA `TIRU`.")) << S().Text();
    S().Press(kbEnter);
    S().Type("  Kanu velo \t");
    S().Press(kbAltA);
    S().Press(kbAltY);
    AddNamed("kanu velo");
    EXPECT_TRUE(Has("record with same name: KANU VELO.")) << S().Text();
    S().Press(kbEnter);
    S().Press(kbEsc);
    S().Press(kbAltY);  // discard the changes
    S().Press(kbAltN);  // no other record
    EXPECT_EQ(NamesOnDisk(), (Names{"Bola `tiru`", "Kanu velo"}));
    EXPECT_EQ(OnDisk()[1].fields[1].substr(0, 9), "Kanu velo") << "no blank before the name";
    EXPECT_EQ(Listed(), Names{"Kanu velo"});

    ModifyNameTo("  Kanu nova  ");
    S().Press(kbAltN);  // a rename
    EXPECT_EQ(OnDisk()[1].fields[1].substr(0, 9), "Kanu nova");
    ModifyNameTo(" Kanu nova");  // the same name once trimmed: replaced in place, no question
    EXPECT_FALSE(Has("The plant name has changed."));
    EXPECT_EQ(NamesOnDisk(), (Names{"Bola `tiru`", "Kanu nova"}));
    EXPECT_EQ(Listed(), Names{"Kanu nova"});
}

TEST_F(RecordCommands, CancelOfAChangedFormAsksToDiscardAndARightClickLeavesTheFormOpen) {
    OpenPlants({{"Bola tiru", "ruby"}});
    const std::string before = dir_.ReadFile("PLANTS.DBF");
    List("Bola tiru");
    Command(session::cmModifyRecord);
    S().Press(kbEsc);  // nothing changed: no question
    EXPECT_FALSE(Has("Discard the changes?"));
    EXPECT_FALSE(Has("Edit Landscape Plant Record"));

    Command(session::cmModifyRecord);
    S().Press(kbTab);
    S().Type("garnet");
    const std::function<void()> cancels[] = {
        [this] { S().Press(kbEsc); }, [this] { S().Press(kbAltC); },  // the Cancel button
        [this] { S().Click(kDialogX + 3, kDialogY); },  // the close box
    };
    for (const auto& cancel : cancels) {
        cancel();
        ASSERT_TRUE(Has("Discard the changes?")) << S().Text();
        S().Press(kbAltN);
        EXPECT_TRUE(Has("Edit Landscape Plant Record"));
        EXPECT_EQ(DialogText(17, 2, 6), "garnet");
    }
    for (const int x : {40, 0}) {  // on the form and outside it
        S().Click(x, 12, mbRightButton);
        EXPECT_TRUE(Has("Edit Landscape Plant Record")) << "a right click cancels no form";
        EXPECT_FALSE(Has("Discard the changes?")) << x;
    }
    S().Press(kbEsc);
    S().Press(kbEnter);  // No is the default: Enter keeps the typing
    EXPECT_EQ(DialogText(17, 2, 6), "garnet") << S().Text();
    S().Press(kbEsc);
    S().Press(kbAltY);
    EXPECT_FALSE(Has("Edit Landscape Plant Record")) << S().Text();
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF"), before);
}

TEST_F(RecordCommands, ModifyAndDeleteOfAListedNameWithoutItsRecordSaySo) {
    OpenPlants({{"Bola tiru"}});
    List("Bola");  // listed, but no record carries it: only a longer name begins with it
    for (const std::uint16_t command : {session::cmModifyRecord, session::cmDeleteRecord}) {
        Command(command);
        EXPECT_TRUE(Has("There is no record named Bola")) << S().Text();
        S().Press(kbEnter);
        EXPECT_FALSE(Has("Edit Landscape Plant Record"));
        EXPECT_FALSE(Has("Delete: Bola?"));
    }
    EXPECT_EQ(NamesOnDisk(true), Names{});
}

TEST_F(RecordCommands, ModifyWritesNothingWhenCancelledOrUnchanged) {
    OpenPlants({{"Bola tiru", "ruby"}});
    const std::string before = dir_.ReadFile("PLANTS.DBF");
    Command(session::cmModifyRecord);  // an empty list: nothing happens
    EXPECT_FALSE(Has("Edit Landscape Plant Record"));
    List("Bola tiru");
    Command(session::cmModifyRecord);
    EXPECT_EQ(DialogText(17, 2, 4), "ruby");
    S().Press(kbAltD);
    EXPECT_FALSE(Has("Edit Landscape Plant Record"));
    Command(session::cmModifyRecord);
    S().Type("Other");
    S().Press(kbEsc);
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF"), before);
    EXPECT_EQ(Listed(), Names{"Bola tiru"});
}

TEST_F(RecordCommands, ModifyReplacesTheRecordWhenTheNameStays) {
    OpenPlants({{"Bola tiru"}});
    List("Bola tiru");
    Command(session::cmModifyRecord);
    S().Press(kbTab);
    S().Type("ruby");
    S().Press(kbAltD);
    const std::vector<DiskRecord> records = OnDisk();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(store::testing::TrimmedRight(records[0].fields[store::kCommonNameField]), "ruby");
}

TEST_F(RecordCommands, ModifyOfAnotherFieldKeepsLongAccentedNotesWhole) {
    std::string notes = "Na\x8Bve caf\x82 \"favourite\": ";
    while (notes.size() < 250) notes += "keeps its end ";
    notes.resize(250);
    notes += " END";
    OpenPlants(
        {{"\x90"
          "chinac\x82"
          "e",
          "", "", notes}});
    List(
        "\x90"
        "chinac\x82"
        "e");
    Command(session::cmModifyRecord);
    TypeInto(4, "Shrub");  // the class only
    S().Press(kbAltD);
    const std::vector<DiskRecord> records = OnDisk();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(store::testing::TrimmedRight(records[0].fields[store::kFirstChoiceField]), "Shrub");
    EXPECT_EQ(records[0].fields[store::kNotesField], notes);
    EXPECT_EQ(records[0].Name(),
              "\x90"
              "chinac\x82"
              "e");
}

TEST_F(RecordCommands, ARenameAsksWhetherToAddANewRecordOrReplace) {
    OpenPlants({{"Bola tiru", "ruby"}, {"Kanu velo"}});
    List("Bola tiru");
    ModifyNameTo("Bola nova");
    EXPECT_TRUE(Has("The plant name has changed.")) << S().Text();
    S().Press(kbAltY);  // a new record; the old one stays
    EXPECT_EQ(NamesOnDisk(), (Names{"Bola tiru", "Kanu velo", "Bola nova"}));
    EXPECT_EQ(store::testing::TrimmedRight(OnDisk()[2].fields[store::kCommonNameField]), "ruby");
    EXPECT_EQ(Listed(), (Names{"Bola nova", "Bola tiru"}));

    ASSERT_EQ(Focused(), "Bola tiru");  // the highlight stays on its name
    ModifyNameTo("Bola rara");
    S().Press(kbAltN);  // a rename: the old name goes
    EXPECT_EQ(NamesOnDisk(), (Names{"Bola rara", "Kanu velo", "Bola nova"}));
    EXPECT_EQ(Listed(), (Names{"Bola nova", "Bola rara"}));
}

TEST_F(RecordCommands, ARenameOntoAnotherRecordIsRefused) {
    OpenPlants({{"Bola tiru"}, {"Kanu velo"}});
    List("Bola tiru");
    const std::string before = dir_.ReadFile("PLANTS.DBF");
    ModifyNameTo("kanu VELO ");
    EXPECT_TRUE(Has("Cannot finish modifying record as")) << S().Text();
    EXPECT_TRUE(Has("record: KANU VELO. Try again."));
    S().Press(kbEnter);
    EXPECT_EQ(NamesOnDisk(), (Names{"Bola tiru", "Kanu velo"}));
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF").substr(32), before.substr(32));  // the records as they were
    EXPECT_EQ(Listed(), Names{"Bola tiru"});

    EXPECT_EQ(DialogText(17, 1, 10), "kanu VELO ") << "the form again as it was typed";
    S().Type("   ");  // nor may the name go
    S().Press(kbAltD);
    EXPECT_TRUE(Has("to blank Plant Name field. Try")) << S().Text();
    S().Press(kbEnter);
    S().Press(kbEsc);
    S().Press(kbAltY);  // discard the changes
    EXPECT_FALSE(Has("Edit Landscape Plant Record"));
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF").substr(32), before.substr(32));
}

TEST_F(RecordCommands, EscOnTheRenameQuestionGoesBackToTheForm) {
    OpenPlants({{"Bola tiru"}, {"Kanu velo"}});
    List("Bola tiru");
    ModifyNameTo("Bola nova");
    ASSERT_TRUE(Has("The plant name has changed.")) << S().Text();
    S().Press(kbEsc);
    EXPECT_TRUE(Has("Edit Landscape Plant Record"));
    EXPECT_EQ(DialogText(17, 1, 9), "Bola nova");
    EXPECT_EQ(NamesOnDisk(), (Names{"Bola tiru", "Kanu velo"})) << "nothing written";
    S().Press(kbAltD);
    ASSERT_TRUE(Has("The plant name has changed."));
    S().Press(kbAltN);
    EXPECT_EQ(NamesOnDisk(), (Names{"Bola nova", "Kanu velo"}));
    EXPECT_EQ(Listed(), Names{"Bola nova"});
}

TEST_F(RecordCommands, AChangeOfLetterCaseOnlyRenamesInPlaceWithoutAQuestion) {
    OpenPlants({{"bola tiru"}, {"Kanu velo"}});
    List("bola tiru");
    ModifyNameTo("Bola tiru");
    EXPECT_FALSE(Has("The plant name has changed."));
    EXPECT_FALSE(Has("another record"));
    EXPECT_EQ(NamesOnDisk(), (Names{"Bola tiru", "Kanu velo"}));
    EXPECT_EQ(Listed(), Names{"Bola tiru"});
    // The index follows: the record is found under its new spelling.
    S().Press(kbEnter);
    EXPECT_TRUE(Has("Bola tiru"));
}

TEST_F(RecordCommands, DeleteShowsTheRecordThenAsks) {
    OpenPlants({{"Bola tiru", "ruby"}, {"Kanu velo"}});
    Command(session::cmDeleteRecord);  // an empty list: nothing happens
    EXPECT_FALSE(Has("Delete:"));
    List("Bola tiru");
    List("Kanu velo");
    ASSERT_EQ(Focused(), "Bola tiru");
    Command(session::cmDeleteRecord);
    EXPECT_TRUE(Has("ruby")) << S().Text();  // its block in the Record Display
    EXPECT_TRUE(Has("Delete: Bola tiru?"));
    S().Press(kbEsc);
    EXPECT_EQ(NamesOnDisk(true), Names{});
    Command(session::cmDeleteRecord);
    S().Press(kbEnter);  // OK
    EXPECT_EQ(NamesOnDisk(true), Names{"Bola tiru"});
    EXPECT_EQ(Listed(), Names{"Kanu velo"});
    std::uint32_t count = 0;
    OnDisk(&count);
    EXPECT_EQ(count, 2u);  // the record stays in the file until it is packed
    EXPECT_NE(S().Text().find("Plant Record File Count: 2"), std::string::npos);
}

}  // namespace
}  // namespace editing::testing
