#include "platform/printer.h"

#include <cstdlib>
#include <filesystem>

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

TEST(Printer, ACommandThatFailsIsAnIoError) {
    PortSetting setting(3, "|false");
    PrinterPort port;
    ASSERT_EQ(port.Open(3), PrinterStatus::Ready);
    port.Write("x");
    EXPECT_EQ(port.Close(), PrinterStatus::IoError);
}

}  // namespace
}  // namespace platform
