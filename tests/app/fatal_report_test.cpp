// The fatal report's screen layout, the memory report's text, the file argument.
#include <gtest/gtest.h>

#include "app/fatal_handler.h"
#include "app/orva_app.h"
#include "app/termination.h"

namespace {

TEST(FatalReport, LayoutOnTheScreen) {
    const auto report = store::table::ComposeFatalReport(101, "Writing PLANTS.DBF\nrecord 12\nfield NOTES");
    ASSERT_EQ(report.windowRows, 8);  // three message lines + 5
    const std::string text = app::FatalReportScreenText(report);
    EXPECT_EQ(text.rfind("\a\n", 0), 0u);  // a bell and a line end first
    EXPECT_NE(text.find("\x1b[0;1;33;40m"), std::string::npos);  // yellow on black
    const std::string expected[] = {"",
                                    "Program halted.",
                                    "Error # 101 (Disk write error (probable cause: Disk Full).)",
                                    "Writing PLANTS.DBF",
                                    "record 12",
                                    "field NOTES",
                                    "Press any key to continue.",
                                    std::string(80, '-')};
    for (int row = 1; row <= 8; ++row) {
        const std::string at = "\x1b[" + std::to_string(row) + ";1H\x1b[2K" + expected[row - 1];
        EXPECT_NE(text.find(at), std::string::npos) << row;
    }
    // The cursor ends in column 1 below the report, in normal colours.
    EXPECT_TRUE(text.ends_with("\x1b[0m\x1b[9;1H"));
    EXPECT_EQ(store::table::FatalExitCode(101), 101);
}

// A file name that holds an escape sequence (here one that sets the terminal's title) is
// shown with the screen's glyphs: no control byte of the message reaches the terminal.
TEST(FatalReport, ControlBytesOfTheMessageAreShownAsGlyphs) {
    const auto report = store::table::ComposeFatalReport(5, "File:  /tmp/\x1b]0;owned\x07\x82.DBF [OpenDbf]");
    const std::string text = app::FatalReportScreenText(report);
    EXPECT_NE(text.find("File:  /tmp/\u2190]0;owned\u2022\u00e9.DBF [OpenDbf]"), std::string::npos) << text;
    EXPECT_EQ(text.find("\x1b]"), std::string::npos);
    EXPECT_EQ(text.find('\x07', 1), std::string::npos);  // only the bell before the report
}

TEST(MemoryReport, Text) {
    EXPECT_EQ(app::MemoryReportText({0, 0}), "");
    EXPECT_EQ(app::MemoryReportText({1234, 56}), "MEMORY NOT RELEASED!  1234 bytes used, 56 bytes stuck\r\n");
}

TEST(FileArgument, JoinsArgumentsUpToTheFirstOption) {
    EXPECT_EQ(app::FileArgument({}), "");
    EXPECT_EQ(app::FileArgument({"plants"}), "plants");
    EXPECT_EQ(app::FileArgument({"my", "plants"}), "my plants");
    EXPECT_EQ(app::FileArgument({"plants", "-x", "more"}), "plants");
    EXPECT_EQ(app::FileArgument({"-x", "plants"}), "");
}

}  // namespace
