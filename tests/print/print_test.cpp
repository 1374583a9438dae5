// Printing the Plant List through the real command table, headless: the progress dialog,
// Printer Setup, the page layout, FILE: with its append question, the printer ports and
// the failures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "framework/keys.h"
#include "platform/fault.h"
#include "print/printer_setup.h"
#include "store/index/index_commands.h"
#include "store/plant_fixture.h"
#include "store/table/table.h"
#include "support/app_fixture.h"

namespace print {
namespace {

using store::testing::PlantRow;

constexpr const char* kFormFeed = "\f";

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The lines of a printout between its form feeds, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

class Print : public AppFixture {
protected:
    void TearDown() override {
        for (int port = 1; port <= 3; ++port) ::unsetenv(("ORVA_LPT" + std::to_string(port)).c_str());
        AppFixture::TearDown();
    }
    void OpenAndList(int count) {
        std::vector<PlantRow> rows;
        for (int i = 0; i < count; ++i) rows.push_back({"Plant " + std::to_string(i), "", "", "Notes of plant"});
        store::testing::WritePlantTable(dir_ / "PLANTS.DBF", rows);
        StartWithoutFile();
        Open(dir_ / "PLANTS.DBF");
        ASSERT_TRUE(State().dataFile.IsOpen());
        Command(session::cmShowAllNames);
        ASSERT_EQ(State().dataFile.open->names.Count(), static_cast<std::size_t>(count));
    }
    // Print, Start, then in Printer Setup the style and port keys (none: the defaults) and OK.
    void StartPrint(std::vector<std::uint16_t> setupKeys) {
        Command(session::cmPrint);
        ASSERT_TRUE(Has("Print Plant List"));
        ASSERT_TRUE(Has("Ensure that the device is ready."));
        S().Press(kbAltS);
        ASSERT_TRUE(Has("Printer Setup"));
        for (std::uint16_t key : setupKeys) S().Press(key);
        S().Press(kbEnter);
    }
    void PrintToFile(std::vector<std::uint16_t> styleKeys = {}) {
        styleKeys.push_back(kbAltF);
        StartPrint(styleKeys);
    }
    // Lets the program run while it waits for a print command to end.
    void WaitUntilPrinted() {
        for (int i = 0; i < 500 && Has("Print Plant List"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            S().RunUntilIdle();
        }
        ASSERT_FALSE(Has("Print Plant List"));
    }
    std::string Printout() const { return dir_.ReadFile("PLANTS.PRN"); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
};

struct PageCase {
    int names;
    int pages;
};

class PrintPages : public Print, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PrintPages, HoldThreeBlocksEachAndEndWithAFormFeedButNoEmptyPage) {
    const PageCase c = GetParam();
    OpenAndList(c.names);
    PrintToFile();
    EXPECT_FALSE(Has("Print Plant List")) << "the dialog closes when the work is done";
    const std::string out = Printout();
    EXPECT_EQ(out.rfind("Page:1\r\n+=", 0), 0u);
    EXPECT_EQ(Count(out, "Page:"), static_cast<std::size_t>(c.pages));
    EXPECT_EQ(Count(out, kFormFeed), static_cast<std::size_t>(c.pages));
    EXPECT_EQ(Count(out, "| Plant "), static_cast<std::size_t>(c.names));
    EXPECT_EQ(out.substr(out.size() - 5), "=+\r\n\f") << "the last bottom border, a line end, a form feed";
    if (c.pages > 1) {
        EXPECT_NE(out.find("=+\r\n\fPage:2\r\n+="), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Print, PrintPages,
                         ::testing::Values(PageCase{1, 1}, PageCase{3, 1}, PageCase{4, 2}, PageCase{7, 3}));

TEST_F(Print, EveryBorderStyleKeepsTheBlockLayout) {
    struct Case {
        std::uint16_t key;
        std::string top;  // the block's first line
        std::string bar;
    };
    const Case cases[] = {
        {kbAltL, "\xD5" + std::string(76, '\xCD') + "\xB8", "\xB3"},
        {kbAltC, "+" + std::string(76, '=') + "+", "|"},
        {kbAltB, std::string(78, ' '), " "},
    };
    OpenAndList(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::filesystem::remove(dir_ / "PLANTS.PRN");
        PrintToFile({c.key});
        const std::vector<std::string> lines = Lines(Printout());
        ASSERT_EQ(lines.size(), 23u);  // "Page:1", 21 block lines, the form feed
        EXPECT_EQ(lines[0], "Page:1");
        EXPECT_EQ(lines[1], c.top);
        EXPECT_EQ(lines[2], c.bar + " Plant 0" + std::string(43, ' ') + lines[2].substr(52));
        for (std::size_t i = 2; i < 21; ++i) {
            EXPECT_EQ(lines[i].size(), 78u) << i;
            if (i != 4) {  // line 4 is the divider
                EXPECT_EQ(lines[i].substr(77), c.bar) << i;
            }
        }
        EXPECT_EQ(lines[22], "\f");
    }
}

TEST_F(Print, WithoutBordersAnEmptyLineSeparatesTheBlocks) {
    OpenAndList(2);
    PrintToFile({kbAltN});
    const std::vector<std::string> lines = Lines(Printout());
    // The page line, two blocks of 18 lines, each followed by its empty bottom line, the form feed.
    ASSERT_EQ(lines.size(), 1u + 18u + 1u + 18u + 1u + 1u);
    EXPECT_EQ(lines[0], "Page:1");
    EXPECT_EQ(lines[1].rfind(" Plant 0 ", 0), 0u);
    EXPECT_EQ(lines[19], "") << "the empty bottom line of the first block";
    EXPECT_EQ(lines[20].rfind(" Plant 1 ", 0), 0u);
    EXPECT_EQ(lines[38], "");
    EXPECT_EQ(lines.back(), "\f");
}

TEST_F(Print, AnExistingPrintFileIsAppendedToReplacedOrLeftAlone) {
    OpenAndList(2);
    PrintToFile();
    const std::string once = Printout();
    struct Step {
        std::uint16_t answer;
        std::string expected;
    };
    const Step steps[] = {{kbAltY, once + once}, {kbAltN, once}, {kbEsc, once}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.answer);
        PrintToFile();
        ASSERT_TRUE(Has("PLANTS.PRN exists!")) << S().Text();
        ASSERT_TRUE(Has("NO to replace file."));
        S().Press(step.answer);
        EXPECT_EQ(Printout(), step.expected);
        EXPECT_FALSE(Has("Print Plant List"));
    }
    EXPECT_FALSE(Exists("PLANTS.PRN.$$$"));
}

TEST_F(Print, CancelBeforeStartOrInPrinterSetupPrintsNothing) {
    OpenAndList(2);
    Command(session::cmPrint);
    S().Press(kbEsc);  // the progress dialog
    EXPECT_FALSE(Has("Print Plant List"));
    Command(session::cmPrint);
    S().Press(kbAltS);
    S().Press(kbEsc);  // Printer Setup
    EXPECT_FALSE(Has("Printer Setup"));
    EXPECT_FALSE(Has("Print Plant List"));
    EXPECT_FALSE(Exists("PLANTS.PRN"));
}

TEST_F(Print, PrinterSetupAlwaysOpensOnCharacterLinesAndLpt1) {
    ::setenv("ORVA_LPT1", (dir_ / "lpt1.out").c_str(), 1);
    OpenAndList(1);
    PrintToFile({kbAltL});  // another choice first: it is not remembered
    StartPrint({});
    EXPECT_EQ(dir_.ReadFile("lpt1.out").rfind("Page:1\r\n+===", 0), 0u);
}

TEST_F(Print, ARecordDeletedSinceItWasListedIsSkipped) {
    OpenAndList(3);
    {
        const store::ErrorHaltOff halt;
        ASSERT_EQ(store::index::FIND("PLANT 1"), 0);
        ASSERT_TRUE(store::index::Found());
        ASSERT_EQ(store::table::DeleteRec(), 0);
    }
    PrintToFile();
    const std::string out = Printout();
    EXPECT_EQ(Count(out, "| Plant "), 2u);
    EXPECT_EQ(out.find("| Plant 1 "), std::string::npos);
}

TEST_F(Print, APipePrinterGetsTheTextAsUtf8) {
    ::setenv("ORVA_LPT2", ("|cat > '" + (dir_ / "lpt2.out") + "'").c_str(), 1);
    OpenAndList(1);
    StartPrint({kbAltL, kbAlt2});
    WaitUntilPrinted();
    const std::string out = dir_.ReadFile("lpt2.out");
    EXPECT_EQ(out.rfind("Page:1\r\n\u2552\u2550\u2550", 0), 0u);
    EXPECT_EQ(out.substr(out.size() - 6), "\u255B\r\n\f");
    EXPECT_FALSE(Exists("PLANTS.PRN"));
}

TEST_F(Print, GivingUpOnAPrinterThatIsNotReadyLeavesItOff) {
    ::setenv("ORVA_LPT3", (dir_ / "no-such-dir/out").c_str(), 1);
    OpenAndList(1);
    StartPrint({kbAlt3});
    ASSERT_TRUE(Has("Printer not ready! Please put")) << S().Text();
    S().Press(kbEnter);  // OK: asks again
    ASSERT_TRUE(Has("Printer not ready! Please put"));
    S().Press(kbEsc);  // Cancel
    EXPECT_FALSE(Has("Print Plant List"));
    std::filesystem::create_directory(dir_ / "no-such-dir");
    PrintToFile();  // a later print to FILE: goes to the file only
    EXPECT_FALSE(Exists("no-such-dir/out"));
    EXPECT_EQ(Count(Printout(), "| Plant "), 1u);
}

TEST_F(Print, APrinterThatStopsShowsTheTopLineAndEscReportsError160) {
    ::setenv("ORVA_LPT3", "|sleep 30", 1);  // takes nothing: the pipe fills up
    OpenAndList(120);  // more than the pipe and the pending data hold
    StartPrint({kbAlt3});
    ASSERT_NE(S().Row(0).find("Printer busy. Waiting for printer.  Press <Esc> to abort."), std::string::npos)
        << S().RowUtf8(0);
    S().Press(kbEsc);
    EXPECT_TRUE(Has("DBFError:160 Device write fault"));
    EXPECT_TRUE(Has("Program Aborted by User"));
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Print Plant List"));
    EXPECT_EQ(S().Row(0).find("Waiting for printer"), std::string::npos) << "the top line is back";
}

// A print command that fails says why on its standard error: the top line shows that in
// place of the bare status, and so does the report when the user gives up.
TEST_F(Print, APrintCommandsOwnMessageIsShown) {
    ::setenv("ORVA_LPT3", "|echo 'lp: Error - No default destination.' >&2; exit 1", 1);
    OpenAndList(120);  // more than the pipe holds: the writes meet the ended command
    StartPrint({kbAlt3});
    const std::string said = "lp: Error - No default destination. Waiting for printer.  Press <Esc> to abort.";
    // The pipe may fill before the command has said anything: each wait shows what it has said.
    for (int wait = 0; wait < 250 && S().Row(0).find(said) == std::string::npos; ++wait) S().RunUntilIdle();
    ASSERT_NE(S().Row(0).find(said), std::string::npos) << S().RowUtf8(0);
    S().Press(kbEsc);
    EXPECT_TRUE(Has("DBFError:160 Device write fault")) << S().Text();
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Print Plant List"));
}

TEST_F(Print, AFullDiskLeavesTheOldPrintFileAndSaysSo) {
    OpenAndList(2);
    dir_.WriteFile("PLANTS.PRN", "old");
    PrintToFile();
    ASSERT_TRUE(Has("PLANTS.PRN exists!"));
    {
        platform::FaultPlan diskFull(
            3, 101, platform::FaultMode::FromThenOn);  // after opening the old and creating the new file
        S().Press(kbAltN);
    }
    EXPECT_TRUE(Has("DBFError:101"));
    EXPECT_TRUE(Has("Output error, alternate file: "));
    S().Press(kbEnter);
    EXPECT_EQ(Printout(), "old");
}

TEST_F(Print, AnEmptyListPrintsNothing) {
    OpenAndList(1);
    Command(session::cmClearList);
    Command(session::cmPrint);
    EXPECT_FALSE(Has("Print Plant List"));
}

// The demo plays until the screen shows text (the clock runs 60 ms a turn); false if it never does.
class DemoPrint : public Print {
protected:
    void OpenWithScript(const std::string& script, int names) {
        dir_.WriteFile("DAZUZUZA.SCR", script);
        OpenAndList(names);
        app_->StartDemo();
    }
    bool PlayUntil(const std::string& text) {
        for (int i = 0; i < 100 && !Has(text) && S().Row(0).find(text) == std::string::npos; ++i) {
            clock_ += 60;
            S().Post(TEvent{});
        }
        return Has(text) || S().Row(0).find(text) != std::string::npos;
    }
    // A key stops the demo: whatever work dialog it opened ends, and the desktop is back.
    void ExpectStoppedBackOnTheDesktop() {
        S().Press('x');
        for (int i = 0; i < 5; ++i) S().Post(TEvent{});
        EXPECT_FALSE(app_->DemoPlaying());
        EXPECT_FALSE(Has("Print Plant List")) << S().Text();
        EXPECT_FALSE(Has("Program Aborted by User")) << "the demo's boxes close with it";
        EXPECT_EQ(S().Row(0).find("Waiting for printer"), std::string::npos) << "the top line is back";
        EXPECT_EQ(app_->ModalView(), app_);
        EXPECT_FALSE(S().Finished());
    }
};

TEST_F(DemoPrint, AKeyThatStopsTheDemoEndsThePrintProgressDialog) {
    OpenWithScript("T 20\r\nK kbAltF\r\nK p\r\nW 60000\r\n", 2);
    ASSERT_TRUE(PlayUntil("Ensure that the device is ready.")) << S().Text();
    ExpectStoppedBackOnTheDesktop();
    EXPECT_FALSE(Exists("PLANTS.PRN"));
}

TEST_F(DemoPrint, AKeyThatStopsTheDemoEndsThePrinterWait) {
    ::setenv("ORVA_LPT3", "|sleep 30", 1);  // takes nothing: the pipe fills up
    OpenWithScript("T 20\r\nK kbAltF\r\nK p\r\nK kbAltS\r\nK kbAlt3\r\nK kbEnter\r\nW 60000\r\n", 120);
    ASSERT_TRUE(PlayUntil("Waiting for printer.")) << S().Text();
    ExpectStoppedBackOnTheDesktop();
}

}  // namespace
}  // namespace print
