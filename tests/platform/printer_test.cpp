#include "platform/printer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

// Sets ORVA_LPTn for the test and takes it away again.
class PortSetting {
public:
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

TEST(Printer, PipeDestinationFeedsTheCommand) {
    TempDir dir;
    PortSetting setting(3, "|cat > '" + (dir / "piped.out") + "'");
    PrinterPort port;
    ASSERT_EQ(port.Open(3), PrinterStatus::Ready);
    EXPECT_EQ(port.Write("record\r\n\f"), PrinterStatus::Ready);
    EXPECT_EQ(port.Close(), PrinterStatus::Ready);
    EXPECT_EQ(dir.ReadFile("piped.out"), "record\r\n\f");
}

TEST(Printer, MissingDestinationsAreNotSelected) {
    ::unsetenv("ORVA_LPT3");
    EXPECT_EQ(PrinterPort::Ready(3), PrinterStatus::NotSelected);
    {
        PortSetting setting(3, "|no-such-command-orva");
        EXPECT_EQ(PrinterPort::Ready(3), PrinterStatus::NotSelected);
    }
    {
        PortSetting setting(3, "/no/such/dir/out");
        EXPECT_EQ(PrinterPort::Ready(3), PrinterStatus::NotSelected);
        PrinterPort port;
        EXPECT_EQ(port.Open(3), PrinterStatus::NotSelected);
    }
    EXPECT_EQ(PrinterPort::Ready(0), PrinterStatus::NotSelected);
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
    for (int i = 0; i < 64 && status == PrinterStatus::Ready; ++i) status = port.Write(chunk);
    EXPECT_EQ(status, PrinterStatus::NotSelected);
    EXPECT_EQ(port.Drain(), PrinterStatus::NotSelected);
    EXPECT_TRUE(port.HasPending());
    port.Abandon();  // ends the command rather than waiting for it
    EXPECT_FALSE(port.IsOpen());
}

TEST(Printer, APipeWhoseCommandHasExitedIsAnIoError) {
    PortSetting setting(3, "|true");
    PrinterPort port;
    ASSERT_EQ(port.Open(3), PrinterStatus::Ready);
    PrinterStatus status = PrinterStatus::Ready;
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
    port.Write("x");
    EXPECT_EQ(port.Close(), PrinterStatus::IoError);
}

}  // namespace
}  // namespace platform
