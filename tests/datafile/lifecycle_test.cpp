#include <gtest/gtest.h>

#include <filesystem>

#include "data_file_app.h"
#include "framework/keys.h"
#include "store/plant_fixture.h"
#include "store/table/table.h"

namespace store::testing {
namespace {

namespace fs = std::filesystem;

using Lifecycle = DataFileApp;

TEST_F(Lifecycle, NewWithATextNameMakesTheDataFileAndCloseWritesItsLists) {
    Start();
    Command(session::cmNew);
    ASSERT_TRUE(Has("ORVA Data File Selection"));
    EXPECT_TRUE(Has("Landscape Plant Data"));
    session.Press(kbDown);  // herbaceous
    session.Press(kbEnter);
    ASSERT_TRUE(Has("Save file as ..."));
    session.Type("PLANTS.TXT");
    session.Press(kbEnter);
    EXPECT_TRUE(fs::exists(dir / "PLANTS.DBF"));
    EXPECT_TRUE(fs::exists(dir / "PLANTS.IND"));
    EXPECT_FALSE(fs::exists(dir / "PLANTS.TXT"));
    ASSERT_TRUE(session::DataFileOpen);
    EXPECT_EQ(session::DataKind, DataKind::Herbaceous);
    EXPECT_TRUE(Has("Herbaceous Plant List"));
    EXPECT_TRUE(Has("Record Display:PLANTS"));
    EXPECT_FALSE(TView::CommandEnabled(session::cmNew));
    EXPECT_TRUE(TView::CommandEnabled(session::cmSearchNotes));
    EXPECT_EQ(HistoryBlock().Entry(105, 0), "No Choice");
    EXPECT_EQ(HistoryBlock().Entries(105).size(), 3u);

    Command(session::cmCloseFile);
    EXPECT_TRUE(fs::exists(dir / "PLANTS.HST"));
    EXPECT_FALSE(session::DataFileOpen);
    EXPECT_FALSE(Has("Plant List"));
    EXPECT_TRUE(TView::CommandEnabled(session::cmNew));
    EXPECT_FALSE(TView::CommandEnabled(session::cmSearchNotes));
    EXPECT_EQ(store::table::DbfName(), "");
}

TEST_F(Lifecycle, NewRefusesAnExistingNameEvenADirectory) {
    fs::create_directory(dir / "PLANTS.DBF");
    Start();
    Command(session::cmNew);
    session.Press(kbEnter);
    session.Type("PLANTS");
    session.Press(kbEnter);
    EXPECT_TRUE(Has("PLANTS.DBF already exists.  Try")) << session.Text();  // wrapped
    session.Press(kbEnter);
    EXPECT_FALSE(session::DataFileOpen);

    // Open takes the directory for a table and reports the table layer's error.
    Open(dir / "PLANTS.DBF");
    EXPECT_TRUE(Has("DBFError:5"));
    session.Press(kbEnter);
    EXPECT_FALSE(session::DataFileOpen);
    EXPECT_TRUE(TView::CommandEnabled(session::cmNew));
}

TEST_F(Lifecycle, OpenOfAMissingNameOffersToCreateIt) {
    Start();
    Command(session::cmOpen);
    ASSERT_TRUE(Has("Open file"));
    session.Type("garden.dbf");
    session.Press(kbEnter);
    EXPECT_TRUE(Has(dir.Dir() + "garden"));
    EXPECT_TRUE(Has("does not exist."));
    EXPECT_TRUE(Has("Do you want to create a new file?"));
    session.Press(kbEsc);
    EXPECT_FALSE(fs::exists(dir / "garden.DBF"));

    Command(session::cmOpen);
    session.Type("garden");
    session.Press(kbEnter);
    session.Type("y");  // Yes
    ASSERT_TRUE(Has("ORVA Data File Selection"));
    session.Press(kbEnter);
    EXPECT_TRUE(fs::exists(dir / "garden.DBF"));
    EXPECT_TRUE(session::DataFileOpen);
    EXPECT_TRUE(Has("Landscape Plant List"));
}

TEST_F(Lifecycle, MissingIndexAndHistoryAreMadeAgain) {
    WritePlantTable(dir / "PLANTS.DBF", {{"Acer rubrum"}, {"Ilex opaca"}});
    Start();
    Open(dir / "PLANTS.DBF");
    ASSERT_TRUE(session::DataFileOpen);
    EXPECT_TRUE(fs::exists(dir / "PLANTS.IND"));
    EXPECT_EQ(HistoryBlock().Entries(119).size(), 11u);
    EXPECT_EQ(HistoryBlock().Entry(119, 1), "#1/ Below -50 F");
    HistoryBlock().Add(200, "Aceraceae");
    Command(session::cmCloseFile);
    ASSERT_TRUE(fs::exists(dir / "PLANTS.HST"));

    HistoryBlock().Clear();
    fs::remove(dir / "PLANTS.IND");
    Open(dir / "PLANTS.DBF");
    ASSERT_TRUE(session::DataFileOpen);
    EXPECT_TRUE(fs::exists(dir / "PLANTS.IND"));
    EXPECT_EQ(HistoryBlock().Entries(200), std::vector<std::string>{"Aceraceae"}) << "loaded from PLANTS.HST";
    EXPECT_EQ(store::table::RecCount(), 2);
}

TEST_F(Lifecycle, AHerbaceousFileWithoutListsAddsItsChoicesInFrontOfTheLandscapeOnes) {
    WritePlantTable(dir / "WOODY.DBF", {{"Acer"}});
    WritePlantTable(dir / "WOODY2.DBF", {{"Hosta"}}, DataKind::Herbaceous);  // named like landscape data
    Start();
    Open(dir / "WOODY.DBF");
    ASSERT_EQ(session::DataKind, DataKind::Landscape);
    Command(session::cmCloseFile);
    Open(dir / "WOODY2.DBF");
    ASSERT_TRUE(session::DataFileOpen);
    EXPECT_EQ(session::DataKind, DataKind::Herbaceous);
    const std::vector<std::string> classes = HistoryBlock().Entries(105);
    // Herbaceous: No Choice, Herbaceous Orn., Woody Orn.; then the landscape ones not repeated.
    ASSERT_GE(classes.size(), 6u);
    EXPECT_EQ(classes[0], "No Choice");
    EXPECT_EQ(classes[1], "Herbaceous Orn.");
    EXPECT_EQ(classes[2], "Woody Orn.");
    EXPECT_EQ(classes[3], "Tree");
}

TEST_F(Lifecycle, DamagedListsAreReportedAndStartEmpty) {
    WritePlantTable(dir / "PLANTS.DBF", {{"Acer"}});
    Start();
    // Half a count, fewer bytes than counted, a count beyond the store.
    for (const std::string& damaged : {std::string("\x05"), std::string("\xC8\x00\x00\x00\x69\x04Tree", 9),
                                       std::string("\xFF\xFF", 2)}) {
        dir.WriteFile("PLANTS.HST", damaged);
        HistoryBlock().Add(105, "stale");
        Open(dir / "PLANTS.DBF");
        EXPECT_TRUE(Has("Damaged list file"));
        session.Press(kbEnter);
        EXPECT_TRUE(session::DataFileOpen) << "the file opens all the same";
        EXPECT_TRUE(HistoryBlock().Entries(105).empty());
        Command(session::cmCloseFile);
    }
}

TEST_F(Lifecycle, AHistoryThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    WritePlantTable(dir / "PLANTS.DBF", {{"Acer"}});
    Start();
    Open(dir / "PLANTS.DBF");
    ASSERT_TRUE(session::DataFileOpen);
    fs::create_directory(dir / "PLANTS.HST.$$$");  // the temporary cannot be created
    Command(session::cmCloseFile);
    EXPECT_TRUE(Has("Could not create"));
    session.Press(kbEnter);
    EXPECT_FALSE(session::DataFileOpen);
    EXPECT_FALSE(fs::exists(dir / "PLANTS.HST"));
}

}  // namespace
}  // namespace store::testing
