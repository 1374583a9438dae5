#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "framework/keys.h"
#include "platform/file_lock.h"
#include "session/command_states.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/plant_fixture.h"
#include "store/table/table.h"
#include "support/app_fixture.h"
#include "support/lock_in_another_process.h"

namespace store::testing {
namespace {

namespace fs = std::filesystem;

using Lifecycle = AppFixture;

TEST_F(Lifecycle, NewWithATextNameMakesTheDataFileAndCloseWritesItsLists) {
    StartWithoutFile();
    Command(session::cmNew);
    ASSERT_TRUE(Has("ORVA Data File Selection"));
    EXPECT_TRUE(Has("Landscape Plant Data"));
    // The selection starts on landscape data, so one step down is needed here; tests that press
    // Enter at once get a landscape file.
    S().Press(kbDown);  // herbaceous
    S().Press(kbEnter);
    ASSERT_TRUE(Has("Save file as ..."));
    S().Type("PLANTS.TXT");
    S().Press(kbEnter);
    EXPECT_TRUE(fs::exists(dir_ / "PLANTS.DBF"));
    EXPECT_TRUE(fs::exists(dir_ / "PLANTS.IND"));
    EXPECT_FALSE(fs::exists(dir_ / "PLANTS.TXT"));
    ASSERT_TRUE(State().dataFile.IsOpen());
    EXPECT_EQ(State().dataFile.open->kind, DataKind::Herbaceous);
    EXPECT_TRUE(Has("Herbaceous Plant List"));
    EXPECT_TRUE(Has("Record Display:PLANTS"));
    // The two commands swap with the open state: New is enabled only while no file is open, Search
    // Notes only while one is. The checks after the close expect the reverse.
    EXPECT_FALSE(TView::CommandEnabled(session::cmNew));
    EXPECT_TRUE(TView::CommandEnabled(session::cmSearchNotes));
    // List 105 of a new herbaceous file has just its three built-in choices, since nothing was
    // loaded or added before.
    EXPECT_EQ(HistoryBlock().Entry(105, 0), "No Choice");
    EXPECT_EQ(HistoryBlock().Entries(105).size(), 3u);

    Command(session::cmCloseFile);
    EXPECT_TRUE(fs::exists(dir_ / "PLANTS.HST"));
    EXPECT_FALSE(State().dataFile.IsOpen());
    EXPECT_FALSE(Has("Plant List"));
    EXPECT_TRUE(TView::CommandEnabled(session::cmNew));
    EXPECT_FALSE(TView::CommandEnabled(session::cmSearchNotes));
    EXPECT_EQ(store::table::DbfName(), "");
}

// The program's text is CP437 and names on disk are UTF-8: a typed name is created in
// UTF-8, and an existing name shows in CP437 in the titles, the info pane and messages.
TEST_F(Lifecycle, NamesAreUtf8OnDiskAndCp437OnTheScreen) {
    StartWithoutFile();
    Command(session::cmNew);
    S().Press(kbEnter);
    // 0x82 is é in CP437. On disk it must become the two UTF-8 bytes C3 A9, and the check for a
    // name with the raw byte makes sure that the typed form was not used as it stood.
    S().Type("ros\x82");  // rosé
    S().Press(kbEnter);
    EXPECT_TRUE(fs::exists(dir_ / "ros\u00e9.DBF"));
    EXPECT_TRUE(fs::exists(dir_ / "ros\u00e9.IND"));
    EXPECT_FALSE(fs::exists(dir_ / "ros\x82.DBF"));
    ASSERT_TRUE(State().dataFile.IsOpen());
    EXPECT_TRUE(Has("Record Display:ros\x82")) << S().Text();
    EXPECT_TRUE(Has("File: ros\x82.DBF")) << S().Text();
    Command(session::cmCloseFile);
    EXPECT_TRUE(fs::exists(dir_ / "ros\u00e9.HST"));

    // The opposite direction: folder and file are made with UTF-8 names and opened through a CP437
    // path, where 0x81 is ü and 0x94 is ö. Both parts of the path have to be converted, not just
    // the file name.
    fs::create_directory(dir_ / "gr\u00fcn");
    WritePlantTable(dir_ / "gr\u00fcn/k\u00f6ln.dbf", {{"Acer"}});
    Open(dir_.Dir() + "gr\x81n/k\x94ln.dbf");
    ASSERT_TRUE(State().dataFile.IsOpen());
    EXPECT_TRUE(Has("Record Display:k\x94ln")) << S().Text();
    EXPECT_TRUE(Has("File: k\x94ln.dbf")) << S().Text();
    EXPECT_TRUE(Has("gr\x81n/")) << S().Text();  // the info pane's path
    Command(session::cmCloseFile);

    Command(session::cmNew);
    S().Press(kbEnter);
    // The search for an existing name ignores case outside ASCII as well: É is 0x90 and é is 0x82,
    // and the two must still match.
    S().Type("ROS\x90");  // ROSÉ: the existing file, named as it is spelled
    S().Press(kbEnter);
    EXPECT_TRUE(Has("ros\x82.DBF already exists.")) << S().Text();
}

TEST_F(Lifecycle, NewRefusesAnExistingNameEvenADirectory) {
    fs::create_directory(dir_ / "PLANTS.DBF");
    StartWithoutFile();
    Command(session::cmNew);
    S().Press(kbEnter);
    S().Type("plants");
    S().Press(kbEnter);
    // The name as it is on disk, not as typed.
    EXPECT_TRUE(Has("PLANTS.DBF already exists.  Try")) << S().Text();  // wrapped
    S().Press(kbEnter);
    S().Press(kbEsc);  // the dialog that opened again
    EXPECT_FALSE(State().dataFile.IsOpen());

    // Opening it (here at start-up; the Open dialog would enter the directory) takes the
    // directory for a table and reports the table layer's error.
    S().Stop();
    Start({dir_ / "PLANTS.DBF"});
    EXPECT_TRUE(Has("DBFError:5"));
    S().Press(kbEnter);
    EXPECT_FALSE(State().dataFile.IsOpen());
    EXPECT_TRUE(TView::CommandEnabled(session::cmNew));
}

// No or Esc at the question goes back to the dialog, the name as typed in its name line.
TEST_F(Lifecycle, OpenOfAMissingNameOffersToCreateIt) {
    StartWithoutFile();
    Command(session::cmOpen);
    ASSERT_TRUE(Has("Open file"));
    S().Type("garden.dbf");
    S().Press(kbEnter);
    EXPECT_TRUE(Has(dir_.Dir() + "garden"));
    EXPECT_TRUE(Has("does not exist."));
    EXPECT_TRUE(Has("Do you want to create a new file?"));
    for (const bool no : {false, true}) {
        if (no) {
            S().Type("n");
        } else {
            S().Press(kbEsc);
        }
        EXPECT_FALSE(Has("Do you want to create a new file?"));
        EXPECT_TRUE(Has("Open file")) << S().Text();
        EXPECT_TRUE(TypedBeforeCursor("garden.dbf")) << S().Text();
        EXPECT_FALSE(fs::exists(dir_ / "garden.DBF"));
        S().Press(kbEnter);
    }
    S().Type("y");  // Yes
    ASSERT_TRUE(Has("ORVA Data File Selection"));
    S().Press(kbEnter);
    EXPECT_TRUE(fs::exists(dir_ / "garden.DBF"));
    EXPECT_TRUE(State().dataFile.IsOpen());
    EXPECT_TRUE(Has("Landscape Plant List"));
}

// The refused name comes back in the dialog, in the folder it was typed for; the user
// mends it there, or leaves with Esc, which ends the command.
TEST_F(Lifecycle, NewOfAnExistingNameGoesBackToTheDialog) {
    fs::create_directory(dir_ / "gr\u00fcn");
    WritePlantTable(dir_ / "gr\u00fcn/PLANTS.DBF", {{"Acer"}});
    StartWithoutFile();
    Command(session::cmNew);
    S().Press(kbEnter);
    S().Type("gr\x81n/plants");
    S().Press(kbEnter);
    EXPECT_TRUE(Has("PLANTS.DBF already exists.  Try")) << S().Text();
    S().Press(kbEnter);
    EXPECT_TRUE(Has("Save file as ...")) << S().Text();
    EXPECT_TRUE(TypedBeforeCursor("plants")) << S().Text();
    EXPECT_TRUE(Has("gr\x81n/*.DBF")) << S().Text();  // the info pane's folder
    S().Press(kbEsc);
    EXPECT_FALSE(Has("Save file as ...")) << S().Text();
    EXPECT_FALSE(State().dataFile.IsOpen());

    Command(session::cmNew);
    S().Press(kbEnter);
    S().Type("gr\x81n/plants");
    S().Press(kbEnter);
    S().Press(kbEnter);
    S().Type("herbs");  // in place of the refused name
    S().Press(kbEnter);
    ASSERT_TRUE(State().dataFile.IsOpen()) << S().Text();
    EXPECT_TRUE(fs::exists(dir_ / "gr\u00fcn/herbs.DBF"));
}

TEST_F(Lifecycle, MissingIndexAndHistoryAreMadeAgain) {
    WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer rubrum"}, {"Ilex opaca"}});
    StartWithoutFile();
    Open(dir_ / "PLANTS.DBF");
    ASSERT_TRUE(State().dataFile.IsOpen());
    EXPECT_TRUE(fs::exists(dir_ / "PLANTS.IND"));
    // With no .HST beside the table, the built-in choices fill the lists, so list 119 is complete
    // although nothing was loaded.
    EXPECT_EQ(HistoryBlock().Entries(119).size(), 11u);
    EXPECT_EQ(HistoryBlock().Entry(119, 1), "#1/ Below -50 F");
    // A marker the test adds itself: finding it after the reopening shows that the list came from
    // the file written at the close.
    HistoryBlock().Add(200, "Aceraceae");
    Command(session::cmCloseFile);
    ASSERT_TRUE(fs::exists(dir_ / "PLANTS.HST"));

    // Without this the marker would still be in memory and the later check would prove nothing.
    // Only the index is removed from disk, so the second open has to rebuild it while reading the
    // history as saved.
    HistoryBlock().Clear();
    fs::remove(dir_ / "PLANTS.IND");
    Open(dir_ / "PLANTS.DBF");
    ASSERT_TRUE(State().dataFile.IsOpen());
    EXPECT_TRUE(fs::exists(dir_ / "PLANTS.IND"));
    EXPECT_EQ(HistoryBlock().Entries(200), std::vector<std::string>{"Aceraceae"}) << "loaded from PLANTS.HST";
    EXPECT_EQ(store::table::RecCount(), 2);
}

TEST_F(Lifecycle, AHerbaceousFileWithoutListsAddsItsChoicesInFrontOfTheLandscapeOnes) {
    WritePlantTable(dir_ / "WOODY.DBF", {{"Acer"}});
    // The kind has to come from the table itself; a guess from the name would make this one
    // landscape.
    WritePlantTable(dir_ / "WOODY2.DBF", {{"Hosta"}}, DataKind::Herbaceous);  // named like landscape data
    StartWithoutFile();
    // Opened first so that the landscape choices are already in the block when the herbaceous file
    // brings its own. "No Choice" belongs to both kinds and must appear once, which puts "Tree" at
    // position 3, right after the three herbaceous entries.
    Open(dir_ / "WOODY.DBF");
    ASSERT_EQ(State().dataFile.open->kind, DataKind::Landscape);
    Command(session::cmCloseFile);
    Open(dir_ / "WOODY2.DBF");
    ASSERT_TRUE(State().dataFile.IsOpen());
    EXPECT_EQ(State().dataFile.open->kind, DataKind::Herbaceous);
    const std::vector<std::string> classes = HistoryBlock().Entries(105);
    // Herbaceous: No Choice, Herbaceous Orn., Woody Orn.; then the landscape ones not repeated.
    ASSERT_GE(classes.size(), 6u);
    EXPECT_EQ(classes[0], "No Choice");
    EXPECT_EQ(classes[1], "Herbaceous Orn.");
    EXPECT_EQ(classes[2], "Woody Orn.");
    EXPECT_EQ(classes[3], "Tree");
}

TEST_F(Lifecycle, DamagedListsAreReportedKeptAsideAndStartEmpty) {
    WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer"}});
    StartWithoutFile();
    // Half a count, fewer bytes than counted, a count beyond the store.
    for (const std::string& damaged :
         {std::string("\x05"), std::string("\xC8\x00\x00\x00\x69\x04Tree", 9), std::string("\xFF\xFF", 2)}) {
        dir_.WriteFile("PLANTS.HST", damaged);
        HistoryBlock().Add(105, "stale");
        Open(dir_ / "PLANTS.DBF");
        EXPECT_TRUE(Has("Damaged list file"));
        EXPECT_TRUE(Has("The damaged file is kept as")) << S().Text();
        S().Press(kbEnter);
        EXPECT_TRUE(State().dataFile.IsOpen()) << "the file opens all the same";
        EXPECT_TRUE(HistoryBlock().Entries(105).empty());
        Command(session::cmCloseFile);
        // Closing writes the lists anew; the damaged file stays aside, the last one kept.
        EXPECT_EQ(dir_.ReadFile("PLANTS.HSK"), damaged);
        EXPECT_EQ(dir_.ReadFile("PLANTS.HST"), HistoryBlock().Image());
    }
}

TEST_F(Lifecycle, AHistoryThatCannotBeWrittenIsReportedAndTheOldOneKept) {
    WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer"}});
    StartWithoutFile();
    Open(dir_ / "PLANTS.DBF");
    ASSERT_TRUE(State().dataFile.IsOpen());
    // The history is written under this name first, so a directory in its place makes the write
    // fail. It is made after the open because opening removes leftover files of that name.
    fs::create_directory(dir_ / "PLANTS.HST.$$$");  // the temporary cannot be created
    Command(session::cmCloseFile);
    EXPECT_TRUE(Has("Could not create"));
    S().Press(kbEnter);
    // A failed history write does not hold up the close: the message is shown and the file is
    // closed regardless.
    EXPECT_FALSE(State().dataFile.IsOpen());
    EXPECT_FALSE(fs::exists(dir_ / "PLANTS.HST"));
}

// A data file that another copy of the program (another process, as on another machine
// sharing the folder) has open for changes opens here for reading only: one box says so, the
// commands that write it are disabled, no index is written beside it and no choice lists
// are saved; once the other copy has closed it, it opens for changes again.
TEST_F(Lifecycle, ADataFileOpenForChangesInAnotherCopyOpensForReadingOnly) {
    WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer"}, {"Ilex"}});
    const std::string table = dir_.ReadFile("PLANTS.DBF");
    testing_support::LockInAnotherProcess other(dir_ / "PLANTS.DBF");
    ASSERT_TRUE(other.Taken());
    Start({"plants"});
    EXPECT_TRUE(Has("PLANTS.DBF is open for changes in")) << S().Text();
    EXPECT_TRUE(Has("another copy of ORVA.")) << S().Text();  // wrapped
    EXPECT_TRUE(Has("It opens here for reading only.")) << S().Text();
    S().Press(kbEnter);
    ASSERT_TRUE(State().dataFile.IsOpen());
    EXPECT_TRUE(State().dataFile.open->readOnly);
    EXPECT_FALSE(fs::exists(dir_ / "PLANTS.IND")) << "the index is built elsewhere, not beside the table";
    for (std::uint16_t cmd :
         {session::cmAddRecord, session::cmDeleteRecord, session::cmImport, session::cmModifyRecord, session::cmPack,
          session::cmRebuildIndex, session::cmUndelete, session::cmUpdateFieldLists}) {
        EXPECT_FALSE(TView::CommandEnabled(cmd)) << cmd;
    }
    for (std::uint16_t cmd : {session::cmShowAllNames, session::cmSearchNotes, session::cmPrint, session::cmExport,
                              session::cmSaveList, session::cmCloseFile}) {
        EXPECT_TRUE(TView::CommandEnabled(cmd)) << cmd;
    }
    Command(session::cmShowAllNames);
    EXPECT_TRUE(Has("Acer"));
    EXPECT_TRUE(Has("Ilex"));
    Command(session::cmDeleteRecord);  // disabled; when it arrives all the same, it is refused
    EXPECT_FALSE(Has("Delete")) << S().Text();
    EXPECT_TRUE(Has("Changes cannot be saved.")) << S().Text();
    S().Press(kbEnter);
    Command(session::cmCloseFile);
    EXPECT_FALSE(fs::exists(dir_ / "PLANTS.HST")) << "the choice lists are the other copy's to save";
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF"), table);

    other.End();  // the other copy closes it
    Open(dir_ / "PLANTS.DBF");
    ASSERT_TRUE(State().dataFile.IsOpen());
    EXPECT_FALSE(State().dataFile.open->readOnly);
    EXPECT_FALSE(Has("another copy")) << S().Text();
    EXPECT_TRUE(TView::CommandEnabled(session::cmAddRecord));
    EXPECT_TRUE(fs::exists(dir_ / "PLANTS.IND"));
    testing_support::LockInAnotherProcess third(dir_ / "PLANTS.DBF");
    EXPECT_FALSE(third.Taken()) << "held while open here";
}

// A copy that stopped in the middle of record 3 of 1000: the file opens with the two
// complete records, says so once, and neither opening nor closing it touches its bytes.
TEST_F(Lifecycle, ATableCutShortIsReportedOnceAndLeftAsItIs) {
    WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer"}, {"Ilex"}, {"Zelkova"}});
    std::string table = dir_.ReadFile("PLANTS.DBF");
    // Only the count in the header is raised; the next step shortens the data to two and a half
    // records, so header and length disagree as they would after an interrupted copy.
    SetHeaderRecordCount(table, 1000);
    table.resize(kPlantHeaderLength + 2 * kPlantRecordLength + kPlantRecordLength / 2);
    dir_.WriteFile("PLANTS.DBF", table);
    StartWithoutFile();
    Open(dir_ / "PLANTS.DBF");
    ASSERT_TRUE(State().dataFile.IsOpen()) << S().Text();
    EXPECT_TRUE(Has("PLANTS.DBF is shorter than its")) << S().Text();
    EXPECT_TRUE(Has("header says: the header counts 1000")) << S().Text();  // wrapped
    EXPECT_TRUE(Has("records, the file holds 2.")) << S().Text();
    EXPECT_TRUE(Has("opens with the 2;")) << S().Text();
    S().Press(kbEnter);
    EXPECT_FALSE(Has("shorter than its")) << "said once";
    // The count follows the whole records present, 2, and neither the 1000 of the header nor the
    // half record at the end.
    EXPECT_EQ(store::table::RecCount(), 2);
    Command(session::cmCloseFile);
    EXPECT_FALSE(State().dataFile.IsOpen());
    // The whole image is compared, so the header still says 1000 and the half record is still
    // there; closing must not write a corrected count.
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF"), table);
}

// Records an append wrote before a kill, the header not counting them yet: opening cuts
// them off and says so once.
TEST_F(Lifecycle, RecordsPastTheHeadersCountAreCutOffAndReported) {
    WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer"}, {"Ilex"}, {"Zelkova"}});
    std::string table = dir_.ReadFile("PLANTS.DBF");
    SetHeaderRecordCount(table, 2);
    dir_.WriteFile("PLANTS.DBF", table);
    StartWithoutFile();
    Open(dir_ / "PLANTS.DBF");
    ASSERT_TRUE(State().dataFile.IsOpen()) << S().Text();
    EXPECT_TRUE(Has("PLANTS.DBF held 1 records after the")) << S().Text();
    EXPECT_TRUE(Has("They have been removed.")) << S().Text();
    S().Press(kbEnter);
    EXPECT_EQ(store::table::RecCount(), 2);
    Command(session::cmCloseFile);
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF").size(), kPlantHeaderLength + 2 * kPlantRecordLength + 1);
}

// Root may write anywhere: for its lifetime, file access is checked as the user nobody.
// A user other than root is refused by permissions alone and stays as it is.
constexpr uid_t kNobody = 65534;
class AsAnotherUser {
public:
    AsAnotherUser() : switched_(::geteuid() == 0 && ::seteuid(kNobody) == 0) {}
    ~AsAnotherUser() {
        // Every later test would run as nobody: say so rather than let them fail for it.
        if (switched_ && ::seteuid(0) != 0) ADD_FAILURE() << "could not switch back to root";
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;
    bool Active() const { return switched_ || ::geteuid() != 0; }

private:
    bool switched_;
};

class ReadOnlyFile : public AppFixture {
protected:
    // The system's temporary directory is temporaries_ meanwhile, so that what is made
    // there (the index of a read-only file) can be seen.
    void SetUp() override {
        AppFixture::SetUp();
        const char* old = std::getenv("TMPDIR");
        oldTmpdir_ = old ? std::optional<std::string>(old) : std::nullopt;
        fs::permissions(temporaries_.Dir(), fs::perms::all);  // another user makes folders there too
        ::setenv("TMPDIR", temporaries_.Dir().c_str(), 1);
    }
    void TearDown() override {
        if (oldTmpdir_)
            ::setenv("TMPDIR", oldTmpdir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        AppFixture::TearDown();
    }

    // What a read-only data file allows: the commands that would write the table, its index
    // or its history are disabled, and refused with the read-only box when posted all the
    // same; reading, listing, export, print and Save list stay.
    void ExpectOnlyReadingCommands() {
        for (const std::uint16_t cmd :
             {session::cmAddRecord, session::cmModifyRecord, session::cmDeleteRecord, session::cmUndelete,
              session::cmPack, session::cmRebuildIndex, session::cmImport, session::cmUpdateFieldLists}) {
            EXPECT_FALSE(Enabled(cmd)) << cmd;
            Command(cmd);
            S().RunUntilIdle();
            EXPECT_TRUE(Has("is read-only.")) << cmd << S().Text();
            S().Press(kbEnter);
        }
        for (const std::uint16_t cmd : {session::cmExport, session::cmPrint, session::cmSaveList,
                                        session::cmShowAllNames, session::cmSearchPlantName, session::cmCloseFile}) {
            EXPECT_TRUE(Enabled(cmd)) << cmd;
        }
    }

    testing_support::TempDir temporaries_;
    std::optional<std::string> oldTmpdir_;
};

// A table without write permission in a folder that can be written: nothing is written to
// it or beside it (no index, no history, Pack refused), byte for byte.
TEST_F(ReadOnlyFile, ATableWithoutWritePermissionOpensReadOnly) {
    WritePlantTable(dir_ / "PLANTS.DBF", {{"Ilex opaca"}, {"Gone", "", "", "", true}});
    const std::string table = dir_.ReadFile("PLANTS.DBF");
    fs::permissions(dir_ / "PLANTS.DBF", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    StartWithoutFile();
    Open(dir_ / "PLANTS.DBF");
    ASSERT_TRUE(State().dataFile.IsOpen()) << S().Text();
    EXPECT_TRUE(State().dataFile.open->readOnly);
    EXPECT_TRUE(Has("PLANTS.DBF is read-only.")) << S().Text();
    S().Press(kbEnter);
    EXPECT_TRUE(fs::is_empty(temporaries_.Dir())) << "the index's folder went as soon as the index was open";
    ExpectOnlyReadingCommands();
    Command(session::cmShowAllNames);
    EXPECT_TRUE(Has("Ilex opaca"));
    Command(session::cmCloseFile);
    EXPECT_FALSE(State().dataFile.IsOpen());
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF"), table);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir_.Dir()), {}),
              std::vector<fs::path>{dir_ / "PLANTS.DBF"});
}

// A folder the user cannot write, holding a data file without its index: the file opens
// read-only with its index built in a temporary folder, which is gone again at once. So does
// a data file the user may write there, as the folder's mode says: nothing writes it.
TEST_F(ReadOnlyFile, AFileInAFolderThatCannotBeWrittenOpensReadOnly) {
    constexpr fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const fs::perms tableMode : {readable, readable | fs::perms::owner_write}) {
        const fs::path folder = dir_ / ("ro" + std::to_string(static_cast<int>(tableMode)));
        fs::create_directory(folder);
        WritePlantTable(folder / "PLANTS.DBF", {{"Ilex opaca"}, {"Acer rubrum"}});
        const std::string table = dir_.ReadFile((folder.filename() / "PLANTS.DBF").string());
        fs::permissions(folder / "PLANTS.DBF", tableMode);
        // Root checks access as nobody, who must own the table for its write bit to count.
        if (::geteuid() == 0 && ::chown((folder / "PLANTS.DBF").c_str(), kNobody, kNobody) != 0) {
            ADD_FAILURE() << "chown";
        }
        fs::permissions(folder, readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
        fs::permissions(dir_.Dir(), fs::perms::all);
        {
            AsAnotherUser user;
            if (!user.Active()) GTEST_SKIP() << "cannot run as another user";
            StartWithoutFile();
            Open(folder / "PLANTS.DBF");
            ASSERT_TRUE(State().dataFile.IsOpen()) << S().Text();
            EXPECT_TRUE(Has("PLANTS.DBF is read-only.")) << S().Text();
            EXPECT_TRUE(Has("Changes cannot be saved.")) << S().Text();
            S().Press(kbEnter);
            EXPECT_FALSE(Has("read-only")) << "said once";
            Command(session::cmShowAllNames);
            EXPECT_TRUE(Has("Acer rubrum"));
            EXPECT_TRUE(Has("Ilex opaca"));
            EXPECT_EQ(store::index::FIND("ILEX"), 0);
            EXPECT_TRUE(store::index::Found());
            EXPECT_TRUE(fs::is_empty(temporaries_.Dir())) << "the index's folder went as soon as the index was open";
            ExpectOnlyReadingCommands();
            if ((tableMode & fs::perms::owner_write) == fs::perms::none) {
                const store::ErrorHaltOff halt;  // halting would end the program on the refusal
                EXPECT_EQ(store::table::DeleteRec(), platform::kDosAccessDenied) << "writing is refused as before";
            }

            Command(session::cmCloseFile);
            EXPECT_FALSE(Has("Could not create")) << S().Text();
            EXPECT_FALSE(State().dataFile.IsOpen());
            S().Stop();
        }
        EXPECT_TRUE(fs::is_empty(temporaries_.Dir()));
        EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(folder), {}),
                  std::vector<fs::path>{folder / "PLANTS.DBF"});
        EXPECT_EQ(dir_.ReadFile((folder.filename() / "PLANTS.DBF").string()), table);
    }
}

TEST_F(Lifecycle, TheTemporariesOfAnInterruptedWriteGoWhenTheFileOpens) {
    WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer"}});
    const std::vector<std::string> stale = {"PLANTS.DBF.pack", "PLANTS.IND.$$$", "PLANTS.HST.$$$", "PLANTS.DBK.$$$",
                                            "PLANTS.PRN.$$$"};
    for (const std::string& name : stale) dir_.WriteFile(name, "left by a kill");
    dir_.WriteFile("OTHER.IND.$$$", "left by a kill");
    fs::remove(dir_ / "PLANTS.HST.$$$");
    fs::create_symlink(dir_ / "nowhere", dir_ / "PLANTS.HST.$$$");  // a dangling link planted there
    Start({"plants"});
    ASSERT_TRUE(State().dataFile.IsOpen());
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / name))) << name;
    EXPECT_TRUE(fs::exists(dir_ / "OTHER.IND.$$$")) << "another table's file is left alone";
    EXPECT_EQ(store::table::RecCount(), 1);
}

}  // namespace
}  // namespace store::testing
