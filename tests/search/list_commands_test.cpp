// Save list and Load list in the program, headless, on a small data file; what the text
// searches say about what they found.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fault.h"
#include "store/plant_fixture.h"
#include "support/app_fixture.h"

namespace search {
namespace {

namespace fs = std::filesystem;

class ListCommands : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        store::testing::WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer rubrum"}, {"Acer saccharum"}, {"Bola"},
                                                              {"Bola tiru"}, {"Ilex opaca"}, {"Zelkova"}});
        Start({"plants"});
        ASSERT_TRUE(State().dataFile.IsOpen());
    }
    void SearchPrefix(const std::string& key) {
        Command(session::cmSearchPlantName);
        S().Type(key);
        S().Press(kbEnter);
    }
    // Runs a list command and answers its file dialog with name.
    void ListCommand(std::uint16_t command, const std::string& name) {
        Command(command);
        S().Type(name);
        S().Press(kbEnter);
    }
};

using Names = std::vector<std::string>;

TEST_F(ListCommands, SaveWritesTheListedNamesAndNeverOverwrites) {
    SearchPrefix("acer");
    SearchPrefix("ilex");
    ListCommand(session::cmSaveList, "trees.txt");  // any extension becomes .LST
    EXPECT_EQ(dir_.ReadFile("trees.LST"), "Acer rubrum\r\nAcer saccharum\r\nIlex opaca\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "trees.txt"));

    dir_.WriteFile("OLD.LST", "Zelkova\r\n");
    ListCommand(session::cmSaveList, "old");
    EXPECT_TRUE(Has("OLD.LST already exists.  Try")) << S().Text();  // wrapped
    S().Press(kbEnter);
    EXPECT_EQ(dir_.ReadFile("OLD.LST"), "Zelkova\r\n");
    // The dialog again, on the refused name, for another one.
    EXPECT_TRUE(Has("Save list file as ...")) << S().Text();
    EXPECT_TRUE(TypedBeforeCursor("old")) << S().Text();
    S().Type("new");
    S().Press(kbEnter);
    EXPECT_EQ(dir_.ReadFile("new.LST"), dir_.ReadFile("trees.LST"));
}

TEST_F(ListCommands, SaveOfAnEmptyListDoesNothing) {
    Command(session::cmSaveList);
    EXPECT_FALSE(Has("Save list file as ..."));
}

TEST_F(ListCommands, AFailedWriteIsShownAndLeavesNoFile) {
    SearchPrefix("bola");
    Command(session::cmSaveList);
    S().Type("part");
    {
        platform::FaultPlan plan(2, platform::kDosWriteFault);  // the create is the first operation
        S().Press(kbEnter);
        EXPECT_TRUE(plan.Fired());
    }
    EXPECT_TRUE(Has("DBFError:101")) << S().Text();
    EXPECT_TRUE(Has("part.LST was not saved.")) << S().Text();
    S().Press(kbEnter);
    EXPECT_FALSE(fs::exists(dir_ / "part.LST"));
}

TEST_F(ListCommands, LoadAddsTheRecordOfEachWholeNameOnce) {
    SearchPrefix("ilex");
    // Written elsewhere: LF line ends, an empty line, a name the file does not hold, a
    // name with blanks around it in other letters, and the first word of two names.
    dir_.WriteFile("MINE.LST", "Acer rubrum\n\nNo such plant\nBola\n  ZELKOVA \t\nAcer\n");
    ListCommand(session::cmLoadList, "mine.dat");
    EXPECT_EQ(Listed(), (Names{"Acer rubrum", "Bola", "Ilex opaca", "Zelkova"}))
        << "Bola brings no Bola tiru, Acer no Acer saccharum";
    ListCommand(session::cmLoadList, "mine");
    EXPECT_EQ(Listed(), (Names{"Acer rubrum", "Bola", "Ilex opaca", "Zelkova"}));

    ListCommand(session::cmLoadList, "absent");
    EXPECT_TRUE(Has("absent.LST does not exists.")) << S().Text();
    S().Press(kbEnter);
    EXPECT_TRUE(Has("Open list file")) << S().Text();
    EXPECT_TRUE(TypedBeforeCursor("absent")) << S().Text();
    S().Press(kbEsc);
    EXPECT_FALSE(Has("Open list file")) << S().Text();
}

// A pipe without a writer would make the open wait for ever; a folder cannot be read.
TEST_F(ListCommands, LoadRefusesWhatIsNotARegularFile) {
    ASSERT_EQ(::mkfifo((dir_ / "PIPE.LST").c_str(), 0600), 0);
    fs::create_directory(dir_ / "FOLDER.LST");
    for (const char* name : {"pipe", "folder"}) {
        ListCommand(session::cmLoadList, name);
        EXPECT_TRUE(Has("is not a regular file.")) << S().Text();
        S().Press(kbEnter);
        S().Press(kbEsc);  // the dialog that opened again
    }
    EXPECT_TRUE(Listed().empty());
}

TEST_F(ListCommands, AReadFailureIsShownAndKeepsTheNamesAddedSoFar) {
    // Counts the file operations of loading one line: the open, the first read, the
    // search's own, and the read that finds the end of the file. The second load counts
    // what a load costs with the table already standing on the name.
    dir_.WriteFile("ONE.LST", "Ilex opaca\r\n");
    std::uint64_t operations = 0;
    for (int run = 0; run < 2; ++run) {
        Command(session::cmLoadList);
        S().Type("one");
        platform::FaultPlan probe(1'000'000, platform::kDosReadFault);
        S().Press(kbEnter);
        operations = probe.OperationsSeen();
    }
    Command(session::cmClearList);

    // The same first line, then more than the first block: its second read fails.
    std::string bytes = "Ilex opaca\r\n";
    bytes += std::string(std::size_t{100} * 1024, '\n');
    dir_.WriteFile("BIG.LST", bytes + "Zelkova\r\n");
    Command(session::cmLoadList);
    S().Type("big");
    {
        platform::FaultPlan plan(operations, platform::kDosReadFault);
        S().Press(kbEnter);
        EXPECT_TRUE(plan.Fired());
    }
    EXPECT_TRUE(Has("DBFError:100")) << S().Text();
    S().Press(kbEnter);
    EXPECT_EQ(Listed(), (Names{"Ilex opaca"}));
}

TEST_F(ListCommands, TheTextSearchesSayWhatTheyFound) {
    SearchPrefix("acer");
    EXPECT_TRUE(Has("Last search found: 2"));
    for (std::uint16_t command :
         {session::cmSearchPlantName, session::cmSearchCommonName, session::cmSearchFamily, session::cmSearchNotes}) {
        Command(command);
        S().Type("nowhere");
        S().Press(kbEnter);
        EXPECT_TRUE(Has("No matching plants found.")) << command;
        EXPECT_TRUE(Has("Check the spelling")) << command;
        S().Press(kbEnter);
        EXPECT_FALSE(Has("No matching plants found.")) << command;
    }
    EXPECT_TRUE(Has("Last search found: 2")) << "a search that found nothing changed nothing";
    Command(session::cmClearList);
    EXPECT_FALSE(Has("Last search found"));
}

// A key is found as it was typed into the record form, which stores double quotes as
// back-quotes in every field but the family.
TEST_F(ListCommands, TextSearchesFindWhatTheFormStoredFromTheKeyAsTyped) {
    Command(session::cmAddRecord);
    S().Type("Rosa x \"Gloire de Dijon\"");
    S().Press(kbTab);
    S().Type("Rose \"Gloire\"");
    S().Press(kbTab);
    S().Type("Ros\"aceae");
    for (int i = 0; i < 4 + 25 - 2; ++i) S().Press(kbTab);  // the notes
    S().Type("Said \"vigorous\"");
    S().Press(kbAltA);
    S().Press(kbAltN);  // no further record
    ASSERT_EQ(store::table::RecCount(), 7) << S().Text();

    struct Case {
        std::uint16_t search;
        const char* key;
    };
    for (const Case& c :
         {Case{session::cmSearchPlantName, "rosa x \"gl"}, Case{session::cmSearchCommonName, "\"gloire\""},
          Case{session::cmSearchFamily, "s\"ace"}, Case{session::cmSearchNotes, "\"vig"}}) {
        Command(session::cmClearList);
        Command(c.search);
        S().Type(c.key);
        S().Press(kbEnter);
        EXPECT_EQ(Listed(), (Names{"Rosa x `Gloire de Dijon`"})) << c.key << "\n" << S().Text();
        S().Press(kbEnter);  // the count found
    }
}

// An import keeps a double quote as it came, where the form stores a back-quote: a key typed
// with the quote finds both.
TEST_F(ListCommands, AKeyWithADoubleQuoteFindsTheImportedAndTheFormsSpelling) {
    Command(session::cmCloseFile);
    store::testing::WritePlantTable(dir_ / "QUOTES.DBF", {{"Zelkova `Qa`"}, {"Zinnia \"Qa Neu\""}, {"Zinnia plain"}});
    Open(dir_ / "QUOTES.DBF");
    ASSERT_TRUE(State().dataFile.IsOpen()) << S().Text();
    Command(session::cmSearchPlantName);
    S().Type("zinnia \"q");
    S().Press(kbEnter);
    EXPECT_EQ(Listed(), (Names{"Zinnia \"Qa Neu\""})) << S().Text();
    S().Press(kbEnter);
    Command(session::cmClearList);
    Command(session::cmSearchPlantName);
    S().Type("zelkova \"q");
    S().Press(kbEnter);
    EXPECT_EQ(Listed(), (Names{"Zelkova `Qa`"})) << S().Text();
}

}  // namespace
}  // namespace search
