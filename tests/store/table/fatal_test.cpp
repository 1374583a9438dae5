// Error halting: the fatal handler, the default handler and the report it writes.
#include "platform/fault.h"
#include "store/table/fatal_report.h"
#include "table_fixture.h"

namespace store::table::testing {
namespace {

using FatalTest = TableTest;

TEST_F(FatalTest, WithHaltingOnEveryErrorGoesToTheHandlerWithItsMessage) {
    std::vector<std::pair<TableCode, std::string>> calls;
    // This handler returns instead of ending the process, so GoTop carries on and still hands its
    // code to the caller.
    SetFatalHandler([&](TableCode code, std::string message) { calls.emplace_back(code, std::move(message)); });
    SetErrorHalt(true);
    EXPECT_EQ(GoTop(), kNoTable);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, kNoTable);
    EXPECT_EQ(calls[0].second, "No database in use [GoTop]  WorkArea = 1");
    EXPECT_EQ(ErrorMessage(), "");  // taken by the report
    // With halting off the same error is only returned; the handler must not be called a second
    // time.
    SetErrorHalt(false);
    EXPECT_EQ(GoTop(), kNoTable);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(FatalTest, TheDefaultHandlerReportsAndExitsWithTheCode) {
    MakeSmallTable("t", {"a"});
    SetErrorHalt(true);
    // Makes Append write at once. Otherwise the record could wait in memory and the planned fault
    // would not be met inside Append.
    SetWriteThrough(true);
    // The statement runs in a child process, so the exit and the fault plan do not touch this one.
    EXPECT_EXIT(
        {
            platform::FaultPlan plan(1, platform::kDosWriteFault, platform::FaultMode::FromThenOn);
            (void)Append();  // fails, and the handler ends the process
        },
        ::testing::ExitedWithCode(101),
        "\a\n\nProgram halted\\.\nError # 101 \\(Disk write error \\(probable cause: Disk Full\\)\\.\\)\nFile:  .*t\\.DBF "
        "\\[Replace/Append/PutDbfRecord\\]\n-{80}\n");
    // An exit status has room for 0 to 255, so 1050 is cut to 255 while the report still shows the
    // full number.
    EXPECT_EXIT(ReportError(1050, "memo"), ::testing::ExitedWithCode(255), "Error # 1050 \\(Undefined error\\)");
}

TEST(FatalReport, ComposesTheLinesAndTheWindowHeight) {
    // The code is padded to three places, and each line of the message becomes a line of the
    // report.
    const FatalReport report = ComposeFatalReport(7, "first\nsecond\nthird");
    EXPECT_EQ(report.lines, (std::vector<std::string>{"", "Program halted.", "Error #   7 (Undefined error)", "first",
                                                      "second", "third"}));
    // Six lines of text plus two more rows make 8. With an empty message the window is still 6
    // rows high.
    EXPECT_EQ(report.windowRows, 8);
    EXPECT_EQ(ComposeFatalReport(kBadRecordPosition, "").windowRows, 6);
    EXPECT_EQ(report.prompt, "Press any key to continue.");
}

TEST(FatalReport, ItsOwnWording) {
    // Codes without a text of their own, such as 244 and 1050, fall back to the undefined wording.
    const std::pair<TableCode, const char*> cases[] = {
        {14, "Unknown unit"}, {20, "Unknown unit"}, {101, "Disk write error (probable cause: Disk Full)."},
        {227, "Insufficient disk space "}, {1050, "Undefined error"}, {1250, "Network Error"},
        {1200, "Record not locked"}, {1300, "File format not supported"}, {244, "Undefined error"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(FatalReportText(code), text) << code;
    // Codes that fit the exit status pass through unchanged; larger ones become 255.
    EXPECT_EQ(FatalExitCode(1300), 255);
    EXPECT_EQ(FatalExitCode(kNoTable), kNoTable);
}

}  // namespace
}  // namespace store::table::testing
