/*
 * Checks printer ports against real destinations: files, shell commands after a "|", and settings
 * that lead nowhere. Most tests put a destination into ORVA_LPTn, open a PrinterPort on that
 * number, write, close, and compare the returned statuses with the bytes that reached a temporary
 * directory. The setting has to be in the environment before Ready or Open is called. Pipe
 * destinations start real commands, so output is compared only after Close, and commands that
 * would run on are ended with Abandon.
 */
#include "platform/printer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "platform/system.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

// Sets ORVA_LPTn for the test and takes it away again.
class PortSetting {
public:
    // An existing value is overwritten, and the destructor removes the variable instead of
    // bringing that value back. Two settings for the same port must therefore not be nested.
    PortSetting(int port, const std::string& value) : name_("ORVA_LPT" + std::to_string(port)) {
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
    ~PortSetting() { ::unsetenv(name_.c_str()); }

private:
    std::string name_;
};

TEST(Printer, PathDestinationAppendsToTheFile) {
    TempDir dir;
    PortSetting setting(2, dir / "lpt2.out");
    EXPECT_EQ(PrinterPort::Ready(2), PrinterStatus::Ready);
    EXPECT_FALSE(std::filesystem::exists(dir / "lpt2.out"));  // asking creates nothing
    PrinterPort port;
    ASSERT_EQ(port.Open(2), PrinterStatus::Ready);
    EXPECT_EQ(port.Write("Page: 1\r\n"), PrinterStatus::Ready);
    EXPECT_EQ(port.Close(), PrinterStatus::Ready);
    EXPECT_EQ(dir.ReadFile("lpt2.out"), "Page: 1\r\n");
}

// A pipe destination is a command line that /bin/sh runs, assignments, pipes and subshells
// included.
TEST(Printer, PipeDestinationFeedsTheCommandLine) {
    TempDir dir;
    // The single quotes keep the path one word for the shell, whatever blanks it has; a quote in
    // the path itself would break the line.
    const std::string out = "'" + (dir / "piped.out") + "'";
    // In the second case the inner cat copies until its input ends and only then does echo run, so
    // "end" after the form feed shows that closing the port ended the command's input.
    const std::pair<std::string, std::string> cases[] = {
        {"|cat > " + out, "record\r\n\f"},
        {"|LC_ALL=C cat | (cat; echo end) > " + out, "record\r\n\fend\n"},
    };
    for (const auto& [line, printed] : cases) {
        PortSetting setting(3, line);
        ASSERT_EQ(PrinterPort::Ready(3), PrinterStatus::Ready) << line;
        PrinterPort port;
        ASSERT_EQ(port.Open(3), PrinterStatus::Ready) << line;
        EXPECT_EQ(port.Write("record\r\n\f"), PrinterStatus::Ready);
        // Close has to wait for the command: the file is read right after it, and a command still
        // running could leave it short.
        EXPECT_EQ(port.Close(), PrinterStatus::Ready);
        EXPECT_EQ(dir.ReadFile("piped.out"), printed) << line;
    }
}

TEST(Printer, MissingDestinationsAreNotSelected) {
    ::unsetenv("ORVA_LPT3");
    EXPECT_EQ(PrinterPort::Ready(3), PrinterStatus::NotSelected);
    {
        PortSetting setting(3, "|no-such-command-orva");
        EXPECT_EQ(PrinterPort::Ready(3), PrinterStatus::NotSelected);
    }
    {
        // The missing part is the directory, so the file could not be made on opening either; Open
        // gives the same answer as Ready.
        PortSetting setting(3, "/no/such/dir/out");
        EXPECT_EQ(PrinterPort::Ready(3), PrinterStatus::NotSelected);
        PrinterPort port;
        EXPECT_EQ(port.Open(3), PrinterStatus::NotSelected);
    }
    // The port itself does not turn 0 into LPT1. OutputDevice does that for numbers outside its
    // range.
    EXPECT_EQ(PrinterPort::Ready(0), PrinterStatus::NotSelected);
}

// A pipe destination is a shell command line: it is ready when the shell can start it,
// whatever its first word is, and not ready when the shell could not.
TEST(Printer, APipeIsReadyWhenTheShellCanStartItsLine) {
    // The lines come without the leading "|". The refused ones cover an unknown command, also
    // behind an assignment, a redirection without a target, an unclosed subshell, and nothing but
    // blanks.
    const struct {
        const char* line;
        bool ready;
    } cases[] = {
        {"cat > /dev/null", true},
        {"LC_ALL=C cat", true},
        {"(cat)", true},
        {"cat | cat > /dev/null", true},
        {"exec cat", true},
        {"A=1 B=2 cat", true},
        {"no-such-command-orva", false},
        {"LC_ALL=C no-such-orva", false},
        {"cat >", false},
        {"(cat", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ShellCanStart(c.line), c.ready) << "'" << c.line << "'";
}

// What a pipe's command says on its standard error is kept (its last line), also when it
// says much more than a pipe holds while it still reads.
TEST(Printer, WhatTheCommandSaysOnItsStandardErrorIsKept) {
    {
        // cat holds the command until Close ends its input, so the error text comes after
        // "starting" and replaces it as the last line. The exit code 1 is what turns Close into an
        // IoError.
        PortSetting setting(
            3, "|echo starting >&2; cat > /dev/null; echo 'lp: Error - No default destination.' >&2; exit 1");
        PrinterPort port;
        ASSERT_EQ(port.Open(3), PrinterStatus::Ready);
        EXPECT_EQ(port.Write("x"), PrinterStatus::Ready);
        EXPECT_EQ(port.Close(), PrinterStatus::IoError);
        EXPECT_EQ(port.CommandMessage(), "lp: Error - No default destination.");
    }
    {
        // Each line is 10 bytes with its line end, so 300000 bytes are 30000 whole lines and the
        // last one is not cut. The command reads its input only after writing all of them, so
        // unless its standard error is emptied meanwhile it blocks and Close would wait for good.
        PortSetting setting(3, "|yes 'a warning' | head -c 300000 >&2; cat > /dev/null");
        PrinterPort port;
        ASSERT_EQ(port.Open(3), PrinterStatus::Ready);
        EXPECT_EQ(port.Write("x"), PrinterStatus::Ready);
        EXPECT_EQ(port.Close(), PrinterStatus::Ready);
        EXPECT_EQ(port.CommandMessage(), "a warning");
        // The same port object is opened again, so a message left from the first command would
        // show here.
        ASSERT_EQ(port.Open(3), PrinterStatus::Ready);
        EXPECT_EQ(port.CommandMessage(), "") << "each command's own";
        port.Abandon();
    }
}

// Without a setting LPT1 is lp, asked for a page length and width that hold a page of the
// printout (up to 64 lines of 78 columns) on one Letter and one A4 sheet at the spooler's
// half-inch margins (a quarter inch at the sides).
TEST(Printer, TheDefaultPrintCommandFitsAPageOnOneSheet) {
    TempDir dir;
    dir.WriteFile("lp", "#!/bin/sh\necho \"$@\" > '" + (dir / "args") + "'\ncat > '" + (dir / "out") + "'\n");
    std::filesystem::permissions(dir / "lp", std::filesystem::perms::owner_all);
    const std::string oldPath = GetEnv("PATH").value_or("");
    ::setenv("PATH", (dir.Dir() + ":" + oldPath).c_str(), 1);
    ::unsetenv("ORVA_LPT1");
    EXPECT_EQ(PrinterDestination(1), kDefaultPrintCommand);
    {
        PrinterPort port;
        ASSERT_EQ(port.Open(1), PrinterStatus::Ready);
        EXPECT_EQ(port.Write("Page:1\r\n\f"), PrinterStatus::Ready);
        EXPECT_EQ(port.Close(), PrinterStatus::Ready);
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(dir.ReadFile("out"), "Page:1\r\n\f");
    const std::string args = dir.ReadFile("args");
    // Reads the number after "-o name=". The 4 skips "-o " and "=", which surround the name. An
    // option that is not there gives 0, which fails the checks below.
    const auto option = [&](const std::string& name) {
        const std::size_t at = args.find("-o " + name + "=");
        return at == std::string::npos ? 0.0 : std::stod(args.substr(at + name.size() + 4));
    };
    const double lpi = option("lpi");
    const double cpi = option("cpi");
    // A point is 1/72 inch; 72 and 36 take off both margins. Letter leaves (792 - 72) / 72 = 10
    // inches of height, so 64 lines need at least 6.4 lpi. A4 leaves (595 - 36) / 72 = 7.76 inches
    // of width, so 78 columns need about 10.05 cpi. The cast drops a line or column that fits only
    // in part.
    for (const auto& [width, height] : {std::pair{612.0, 792.0}, std::pair{595.0, 842.0}}) {  // points
        EXPECT_GE(static_cast<int>((height - 72) / 72 * lpi), 64) << args;
        EXPECT_GE(static_cast<int>((width - 36) / 72 * cpi), 78) << args;
    }
}

TEST(Printer, APipeGetsUtf8AndAPathCp437UnlessTheSettingSaysOtherwise) {
    struct Case {
        const char* setting;  // ORVA_LPT_ENCODING, or null
        PrinterEncoding pipe;
        PrinterEncoding path;
    };
    const Case cases[] = {
        {nullptr, PrinterEncoding::Utf8, PrinterEncoding::Cp437},
        {"cp437", PrinterEncoding::Cp437, PrinterEncoding::Cp437},
        {"UTF-8", PrinterEncoding::Utf8, PrinterEncoding::Utf8},
        {"utf8", PrinterEncoding::Utf8, PrinterEncoding::Utf8},
        {"latin1", PrinterEncoding::Utf8, PrinterEncoding::Cp437},  // not a choice: the default stands
    };
    for (const Case& c : cases) {
        if (c.setting) ::setenv("ORVA_LPT_ENCODING", c.setting, 1);
        // Only the form of the destination counts here: a leading "|" makes it a pipe, and neither
        // the printer nor the device has to exist.
        EXPECT_EQ(EncodingFor("|lp -d office"), c.pipe) << (c.setting ? c.setting : "unset");
        EXPECT_EQ(EncodingFor("/dev/usb/lp0"), c.path) << (c.setting ? c.setting : "unset");
        ::unsetenv("ORVA_LPT_ENCODING");
    }
}

TEST(Printer, LineGraphicsReachAPipeAsUtf8AndAPathAsCp437) {
    TempDir dir;
    PortSetting pipe(2, "|cat > '" + (dir / "piped.out") + "'");
    PortSetting path(3, dir / "lpt3.out");
    for (int n : {2, 3}) {
        PrinterPort port;
        ASSERT_EQ(port.Open(n), PrinterStatus::Ready);
        // Both ports are given the same CP437 bytes, a double line between two corners. Only the
        // pipe changes them; the path gets them untouched, and line ends and form feed stay the
        // same on both.
        EXPECT_EQ(port.Write("\xD5\xCD\xB8\r\n\f"), PrinterStatus::Ready);
        EXPECT_EQ(port.Drain(), PrinterStatus::Ready);
        EXPECT_EQ(port.Close(), PrinterStatus::Ready);
    }
    EXPECT_EQ(dir.ReadFile("piped.out"), "\u2552\u2550\u2555\r\n\f");
    EXPECT_EQ(dir.ReadFile("lpt3.out"), "\xD5\xCD\xB8\r\n\f");
}

TEST(Printer, AFullPipeKeepsTheDataPendingInsteadOfBlocking) {
    PortSetting setting(3, "|sleep 30");  // never reads
    PrinterPort port;
    ASSERT_EQ(port.Open(3), PrinterStatus::Ready);
    const std::string chunk(std::size_t{16} * 1024, 'x');
    PrinterStatus status = PrinterStatus::Ready;
    // The loop stops at the first status other than Ready. Its limit of 64 chunks of 16 KiB, 1 MiB
    // in all, keeps the test finite if Write never reports Busy.
    for (int i = 0; i < 64 && status == PrinterStatus::Ready; ++i) status = port.Write(chunk);
    EXPECT_EQ(status, PrinterStatus::Busy);
    EXPECT_EQ(port.Drain(), PrinterStatus::Busy);
    EXPECT_TRUE(port.HasPending());
    port.Abandon();  // ends the command rather than waiting for it
    EXPECT_FALSE(port.IsOpen());
}

TEST(Printer, APipeWhoseCommandHasExitedIsAnIoError) {
    PortSetting setting(3, "|true");
    PrinterPort port;
    ASSERT_EQ(port.Open(3), PrinterStatus::Ready);
    PrinterStatus status = PrinterStatus::Ready;
    // The first writes may still succeed, because the command can take a moment to exit. Up to 500
    // tries with 2 ms between them give it about a second. The broken pipe must arrive as a
    // status, since an unhandled SIGPIPE would end the test program.
    for (int i = 0; i < 500 && status == PrinterStatus::Ready; ++i) {
        status = port.Write(std::string(1024, 'x'));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(status, PrinterStatus::IoError);
}

TEST(Printer, ACommandThatFailsIsAnIoError) {
    PortSetting setting(3, "|false");
    PrinterPort port;
    ASSERT_EQ(port.Open(3), PrinterStatus::Ready);
    // The result is left unchecked: whether the command has already exited at this point is a
    // matter of timing. Close must report the failing exit code either way.
    port.Write("x");
    EXPECT_EQ(port.Close(), PrinterStatus::IoError);
}

}  // namespace
}  // namespace platform
