// Save list and Load list in the program, headless, on a small data file.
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
    S().Press(kbEnter);
    EXPECT_FALSE(fs::exists(dir_ / "part.LST"));
}

TEST_F(ListCommands, LoadAddsTheNamesThatExistAsPrefixesOnce) {
    SearchPrefix("zelkova");
    // Written elsewhere: LF line ends, an empty line, a name the file does not hold.
    dir_.WriteFile("MINE.LST", "Acer rubrum\n\nNo such plant\nBola\n");
    ListCommand(session::cmLoadList, "mine.dat");
    EXPECT_EQ(Listed(), (Names{"Acer rubrum", "Bola", "Bola tiru", "Zelkova"}));
    ListCommand(session::cmLoadList, "mine");
    EXPECT_EQ(Listed(), (Names{"Acer rubrum", "Bola", "Bola tiru", "Zelkova"}));

    ListCommand(session::cmLoadList, "absent");
    EXPECT_TRUE(Has("absent.LST does not exists.")) << S().Text();
    S().Press(kbEnter);
}

TEST_F(ListCommands, AReadFailureIsShownAndKeepsTheNamesAddedSoFar) {
    // Counts the file operations of loading one line: the open, the first read, the
    // search's own, and the read that finds the end of the file. The second load counts
    // what a load costs with the table already standing on the name.
    dir_.WriteFile("ONE.LST", "Ilex\r\n");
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
    std::string bytes = "Ilex\r\n";
    bytes += std::string(100 * 1024, '\n');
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

}  // namespace
}  // namespace search
