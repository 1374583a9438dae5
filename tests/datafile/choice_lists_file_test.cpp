/*
 * Checks that the lists of a THistoryBlock survive a save and a load, and that neither a bad file
 * nor a failed save does harm beyond what is agreed. The file is the block's image: a 16-bit
 * count, low byte first, and that many bytes. Saving goes through a temporary beside the file
 * which is renamed over it, so the tests look for both the old contents and a leftover temporary.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "datafile/choice_lists_file.h"
#include "platform/dos_error.h"
#include "platform/fault.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace datafile {
namespace {

using testing_support::TempDir;

// The count is given apart from the bytes so that a case can make the two disagree. The low byte
// comes first: 200 becomes C8 00, and 9000 (hex 2328) becomes 28 23.
std::string Image(std::uint16_t count, const std::string& bytes) {
    return std::string{static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)} + bytes;
}

TEST(ChoiceListsFile, SavedListsLoadBackWhole) {
    TempDir dir;
    THistoryBlock saved;
    saved.Add(119, "#1/ Below -50 F");
    saved.Add(200, "Aceraceae");
    saved.Add(100, "PLANTS.DBF");
    ASSERT_EQ(SaveChoiceLists(dir / "PLANTS.HST", saved), 0);
    EXPECT_EQ(dir.ReadFile("PLANTS.HST"), saved.Image());
    EXPECT_FALSE(std::filesystem::exists(platform::BesidePath(dir / "PLANTS.HST")));

    THistoryBlock loaded;
    // This entry must be gone after the load, which replaces the lists and does not add to them.
    loaded.Add(105, "replaced");
    EXPECT_EQ(LoadChoiceLists(dir / "plants.hst", loaded), ChoiceListsLoad::Loaded);  // case-blind
    EXPECT_EQ(loaded.Image(), saved.Image());
}

TEST(ChoiceListsFile, BadFilesEmptyTheListsAndMissingOnesKeepThem) {
    TempDir dir;
    // The lengths are given because a literal that starts with a zero byte would otherwise make an
    // empty string. The entry is 7 bytes long and belongs to list 119 (hex 77).
    const std::string entry = std::string("\0", 1) + std::string("\x77\x04", 2) + "Tree";
    struct Case {
        const char* what;
        std::string content;
        ChoiceListsLoad result;
    };
    // With the zero byte in front the entry makes 8 bytes, so a count of 8 is good, 200 asks for
    // more than the file has, and 6 cuts the entry off before the end of "Tree".
    const std::vector<Case> cases = {
        {"good", Image(8, std::string(1, '\0') + entry), ChoiceListsLoad::Loaded},
        {"count only half there", std::string(1, '\x05'), ChoiceListsLoad::Unreadable},
        {"fewer bytes than counted", Image(200, std::string(1, '\0') + entry), ChoiceListsLoad::Unreadable},
        {"count beyond the store", Image(9000, std::string(9000, '\0')), ChoiceListsLoad::Unreadable},
        {"entry running past the count", Image(6, std::string(1, '\0') + entry), ChoiceListsLoad::Unreadable},
        {"empty file", "", ChoiceListsLoad::Unreadable},
    };
    for (const Case& c : cases) {
        dir.WriteFile("T.HST", c.content);
        THistoryBlock block;
        block.Add(105, "old");
        EXPECT_EQ(LoadChoiceLists(dir / "T.HST", block), c.result) << c.what;
        if (c.result == ChoiceListsLoad::Loaded) {
            EXPECT_EQ(block.Entries(119), std::vector<std::string>{"Tree"}) << c.what;
        } else {
            EXPECT_TRUE(block.Entries(105).empty()) << c.what << ": the lists start empty";
        }
    }
    // One block goes through both loads: a missing file and a directory of that name each count as
    // no file, and neither may touch the lists.
    THistoryBlock kept;
    kept.Add(105, "old");
    EXPECT_EQ(LoadChoiceLists(dir / "NONE.HST", kept), ChoiceListsLoad::NoFile);
    std::filesystem::create_directory(dir / "DIR.HST");
    EXPECT_EQ(LoadChoiceLists(dir / "DIR.HST", kept), ChoiceListsLoad::NoFile);
    EXPECT_EQ(kept.Entries(105), std::vector<std::string>{"old"});
}

// T.HST saved with the lists `old` in a fresh folder, and the lists `changed` to save over it.
class SavedLists : public ::testing::Test {
protected:
    void SetUp() override {
        old.Add(105, "Tree");
        changed.Add(105, "Shrub");
        ASSERT_EQ(SaveChoiceLists(path, old), 0);
    }
    TempDir dir;
    // Must stay declared after `dir`, from which it is made, as members are initialised in the
    // order of their declaration.
    const std::string path = dir / "T.HST";
    THistoryBlock old;
    THistoryBlock changed;
};

TEST_F(SavedLists, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    // Create, write, commit, rename: fail each one in turn.
    for (std::uint64_t step = 1; step <= 4; ++step) {
        // Each step gets a new plan and starts from the same old file, since the step before it
        // had to leave that in place.
        platform::FaultPlan plan(step, 101);
        EXPECT_NE(SaveChoiceLists(path, changed), 0) << "step " << step;
        // Shows that the error came from the plan, and so that a save has at least four operations
        // to fail.
        EXPECT_TRUE(plan.Fired());
        EXPECT_EQ(dir.ReadFile("T.HST"), old.Image()) << "step " << step;
        EXPECT_FALSE(std::filesystem::exists(platform::BesidePath(path))) << "step " << step;
    }
}

TEST_F(SavedLists, TheFileKeepsItsPermissionsAndAReadOnlyOneIsNotReplaced) {
    namespace fs = std::filesystem;
    // The save puts a new file in the old one's place, so it has to carry the permissions over;
    // the group's read right shows that it does.
    const fs::perms readWrite = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, readWrite);
    ASSERT_EQ(SaveChoiceLists(path, changed), 0);
    EXPECT_EQ(dir.ReadFile("T.HST"), changed.Image());
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, readWrite);

    // A rename needs write permission on the folder, not on the file it replaces, so the system
    // alone would let this save through. The refusal has to come before the replacement.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(SaveChoiceLists(path, old), platform::kDosAccessDenied);
    EXPECT_EQ(dir.ReadFile("T.HST"), changed.Image());
    EXPECT_FALSE(fs::exists(platform::BesidePath(path)));
}

}  // namespace
}  // namespace datafile
