// The standard dialogs headless: the input box, the file dialog (by typing, by list,
// wildcards and directories) and the change-directory dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "app_fixture.h"
#include "framework/chdir_dialog.h"
#include "framework/data_string.h"
#include "framework/desktop.h"
#include "framework/file_dialog.h"
#include "framework/history_block.h"
#include "framework/input_box.h"
#include "framework/keys.h"
#include "support/temp_dir.h"

namespace {

// Drives the input box, the file dialog and the change-directory dialog with keys and clicks, and
// checks the screen text and the results. Each test starts in a temporary directory with three
// files and SUB, made the current directory so that the dialogs list known names. A dialog runs
// inside the callback given to the session and hands its outcome over through fixture members or
// captured locals. The tests read these right after Press or Click, so they rely on the input
// having been handled by then. TearDown stops the session before it restores the old current
// directory.
class Dialogs : public AppTest {
protected:
    void SetUp() override {
        saved_ = std::filesystem::current_path();
        dir_.WriteFile("PLANTS.DBF", "x");
        dir_.WriteFile("TREES.DBF", "x");
        dir_.WriteFile("NOTES.TXT", "x");
        std::filesystem::create_directory(dir_ / "SUB");
        dir_.WriteFile("SUB/DEEP.DBF", "x");
        std::filesystem::current_path(dir_.Dir());
    }
    void TearDown() override {
        session_.Stop();
        std::filesystem::current_path(saved_);
    }
    // Runs a file dialog; result_ and chosen_ hold what it gave.
    void RunFileDialog(std::uint16_t options = fdOpenButton | fdHelpButton) {
        Run([this, options](TApplication& app) {
            TFileDialog d("*.DBF", "Open file", "~N~ame", options, 100);
            // Points at a local of the callback, so it may be used only while the callback is
            // still running.
            dialog_ = &d;
            result_ = app.deskTop->ExecView(d);
            TDataString<255> data;
            d.GetData(&data);
            chosen_ = data.Str();
            done_ = true;
            // Keeps the callback, and with it d, alive after the dialog has closed, until the
            // application quits. A test can still read dialog_ in the meantime.
            while (!app.Quitting()) {
                TEvent e;
                app.GetEvent(e);
            }
        });
    }
    testing_support::TempDir dir_;
    std::filesystem::path saved_;
    TFileDialog* dialog_ = nullptr;
    std::uint16_t result_ = 0;
    std::string chosen_;
    bool done_ = false;
};

// Makes two spellings of one path comparable by resolving links and dot parts. The weak form is
// needed because a typed trees.dbf need not exist in that case on disk, and canonical throws on a
// missing path.
std::string Real(const std::string& path) { return std::filesystem::weakly_canonical(path).string(); }

TEST_F(Dialogs, InputBoxReturnsTheText) {
    std::string text = "acer";
    std::uint16_t result = 0;
    Run([&](TApplication&) { result = inputBox("Search By Plant Name", "Enter a search key:", text, 50); });
    EXPECT_TRUE(session_.Contains("Search By Plant Name"));
    EXPECT_TRUE(session_.Contains("Enter a search key:"));
    // End goes behind the preset text first, so the typed part is added to it: acer and -rubrum
    // give acer-rubrum.
    session_.Press(kbEnd);
    session_.Type("-rubrum");
    session_.Press(kbEnter);
    EXPECT_EQ(result, cmOK);
    EXPECT_EQ(text, "acer-rubrum");
}

TEST_F(Dialogs, InputBoxCancelKeepsTheText) {
    std::string text = "acer-rubrum";
    std::uint16_t result = 0;
    Run([&](TApplication&) { result = inputBox("T", "L", text, 50); });
    session_.Type("changed");
    session_.Press(kbEsc);
    EXPECT_EQ(result, cmCancel);
    EXPECT_EQ(text, "acer-rubrum");
}

TEST_F(Dialogs, FileDialogListsAndPicksByTyping) {
    // The history outlives a single dialog, so it must start empty for Entry(100, 0) below to be
    // sure to come from this test.
    HistoryBlock().Clear();
    RunFileDialog();
    EXPECT_TRUE(session_.Contains("Open file"));
    EXPECT_TRUE(session_.Contains("PLANTS.DBF"));
    EXPECT_TRUE(session_.Contains("TREES.DBF"));
    // The wildcard filters files only: NOTES.TXT does not match *.DBF and is left out, while the
    // directory SUB is listed although it does not match either.
    EXPECT_FALSE(session_.Contains("NOTES.TXT"));
    EXPECT_TRUE(session_.Contains("SUB"));
    EXPECT_TRUE(session_.Contains("Help"));
    session_.Type("trees.dbf");
    session_.Press(kbEnter);
    ASSERT_TRUE(done_);
    // With fdOpenButton the dialog ends in cmFileOpen; the next test passes fdOKButton and gets
    // cmOK.
    EXPECT_EQ(result_, cmFileOpen);
    EXPECT_EQ(Real(chosen_), Real(dir_ / "trees.dbf"));
    EXPECT_EQ(HistoryBlock().Entry(100, 0), "trees.dbf");
    HistoryBlock().Clear();
}

TEST_F(Dialogs, FileDialogPicksFromTheList) {
    RunFileDialog(fdOKButton);
    session_.Press(kbAltF);  // the file list
    // The list is expected in name order, so one Down moves from PLANTS.DBF to TREES.DBF.
    session_.Press(kbDown);
    EXPECT_EQ(dialog_->Directory().empty(), false);
    session_.Press(kbEnter);
    ASSERT_TRUE(done_);
    EXPECT_EQ(result_, cmOK);
    EXPECT_EQ(Real(chosen_), Real(dir_ / "TREES.DBF"));
}

TEST_F(Dialogs, FileDialogDoubleClickOnAFile) {
    RunFileDialog();
    const int row = session_.FindRow("PLANTS.DBF");
    ASSERT_GT(row, 0);
    // The offset in the row's text serves as the screen column, which holds only while a row has
    // one byte per cell.
    const int x = static_cast<int>(session_.Row(row).find("PLANTS.DBF"));
    session_.Click(x, row, mbLeftButton, true);
    ASSERT_TRUE(done_);
    EXPECT_EQ(Real(chosen_), Real(dir_ / "PLANTS.DBF"));
}

TEST_F(Dialogs, FileDialogWildcardsAndDirectories) {
    RunFileDialog();
    session_.Type("*.TXT");
    session_.Press(kbEnter);
    // Enter on a wildcard filters the list again and leaves the dialog open.
    EXPECT_FALSE(done_);
    EXPECT_EQ(dialog_->WildCard(), "*.TXT");
    EXPECT_TRUE(session_.Contains("NOTES.TXT"));
    EXPECT_FALSE(session_.Contains("PLANTS.DBF"));
    // A typed directory with a wildcard enters it.
    session_.Type("SUB/*.DBF");
    // The earlier *.TXT was not erased, so this step counts on typing to replace the line's old
    // content.
    session_.Press(kbEnter);
    EXPECT_FALSE(done_);
    EXPECT_TRUE(session_.Contains("DEEP.DBF"));
    // Enter on ".." in the directory list goes back up.
    session_.Press(kbAltD);
    session_.Press(kbEnter);
    EXPECT_TRUE(session_.Contains("PLANTS.DBF"));
    EXPECT_EQ(Real(dialog_->Directory()), Real(dir_.Dir()));
    session_.Press(kbEsc);
    EXPECT_EQ(result_, cmCancel);
}

// Hidden entries (names beginning with a dot) are left out of the file and folder lists.
TEST_F(Dialogs, HiddenEntriesAreLeftOut) {
    dir_.WriteFile(".HIDDEN.DBF", "x");
    std::filesystem::create_directory(dir_ / ".cache");
    RunFileDialog();
    EXPECT_TRUE(session_.Contains("PLANTS.DBF"));
    EXPECT_TRUE(session_.Contains("SUB"));
    EXPECT_FALSE(session_.Contains(".HIDDEN.DBF"));
    EXPECT_FALSE(session_.Contains(".cache"));
    session_.Press(kbEsc);
    // The first application ends before the second starts. TearDown calls Stop once more, so Stop
    // has to bear being repeated.
    session_.Stop();
    THeadlessSession chdir;
    chdir.Start([&] {
        TApplication app(chdir.Driver());
        app.Init();
        TChDirDialog d(0, 0);
        app.deskTop->ExecView(d);
    });
    EXPECT_TRUE(chdir.Contains("SUB"));
    EXPECT_FALSE(chdir.Contains(".cache"));
    chdir.Stop();
}

// Names on disk are UTF-8: the lists show them in CP437, and a name taken from the list
// (or typed in CP437) still reaches the entry on disk.
TEST_F(Dialogs, NamesOnDiskShowInCp437) {
    dir_.WriteFile("GR\u00dcN.DBF", "x");
    std::filesystem::create_directory(dir_ / "B\u00fccher");
    dir_.WriteFile("B\u00fccher/ROS\u00c9.DBF", "x");
    RunFileDialog();
    EXPECT_TRUE(session_.Contains("GR\x9AN.DBF")) << session_.Text();
    // The literal is split because \x takes every hex digit that follows, and the c of "cher" is
    // one.
    EXPECT_TRUE(session_.Contains("B\x81" "cher"));
    // The small b differs from the name on disk, so the match must ignore case; the folder line
    // checked below shows the spelling from disk.
    session_.Type("b\x81" "cher/*.DBF");
    session_.Press(kbEnter);
    EXPECT_FALSE(done_);
    EXPECT_TRUE(session_.Contains("ROS\x90.DBF")) << session_.Text();
    EXPECT_TRUE(session_.Contains("B\x81" "cher/*.DBF"));  // the folder line
    session_.Press(kbEsc);
    session_.Stop();
    std::uint16_t result = 0;
    THeadlessSession chdir;
    chdir.Start([&] {
        TApplication app(chdir.Driver());
        app.Init();
        TChDirDialog d(0, 0);
        result = app.deskTop->ExecView(d);
    });
    EXPECT_TRUE(chdir.Contains("  B\x81" "cher"));
    chdir.Type("B\x81" "cher");
    // OK changes the current directory of the whole process, which is why the fixture saves and
    // restores it.
    chdir.Press(kbAltK);
    EXPECT_EQ(result, cmOK);
    EXPECT_EQ(Real(std::filesystem::current_path().string()), Real(dir_ / "B\u00fccher"));
    chdir.Stop();
}

TEST_F(Dialogs, ChangeDirectoryDialog) {
    std::uint16_t result = 0;
    Run([&](TApplication& app) {
        TChDirDialog d(0, 0);
        result = app.deskTop->ExecView(d);
    });
    EXPECT_TRUE(session_.Contains("Change Directory"));
    EXPECT_TRUE(session_.Contains("SUB"));
    // A path that is no directory is refused and the dialog stays.
    session_.Type("NOWHERE");
    session_.Press(kbEnter);
    EXPECT_TRUE(session_.Contains("Invalid directory"));
    // This Enter closes the message box; the dialog under it is still open.
    session_.Press(kbEnter);
    // The tree: Down from the current directory reaches SUB; Enter shows it; OK changes to it.
    session_.Press(kbAltT);
    session_.Press(kbDown);
    session_.Press(kbEnter);
    EXPECT_TRUE(session_.Contains("  SUB"));
    session_.Press(kbAltK);
    EXPECT_EQ(result, cmOK);
    EXPECT_EQ(Real(std::filesystem::current_path().string()), Real(dir_ / "SUB"));
}

}  // namespace
