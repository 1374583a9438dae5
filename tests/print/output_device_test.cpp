// The print output device: output file names, replace-when-complete and append with
// their failures, and the printer's wait-or-give-up.
#include "print/output_device.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/system.h"
#include "store/table/layer_state.h"
#include "support/temp_dir.h"

namespace print {
namespace {

using platform::PrinterPort;
using platform::PrinterStatus;
using testing_support::TempDir;

// Runs a test in a fresh directory with error halting off, as the print command does.
class OutputDeviceTest : public ::testing::Test {
protected:
    // The table layer's error state and the current directory belong to the whole process, so each
    // test starts from a reset layer and in its own directory. Relative names such as PLANTS.PRN
    // then land in dir_.
    void SetUp() override {
        store::table::ResetTableLayer();
        store::table::SetErrorHalt(false);
        saved_ = platform::CurrentDirectory();
        ASSERT_EQ(::chdir(dir_.Dir().c_str()), 0);
    }
    // Runs before the members are destroyed, so the process has left the directory by the time
    // dir_ goes away.
    void TearDown() override {
        ASSERT_EQ(::chdir(saved_.c_str()), 0);
        ::unsetenv("ORVA_LPT3");
        store::table::ResetTableLayer();
    }
    // Writes text to a new output file name and closes it; the code of the last step.
    store::table::TableCode WriteFile(OutputDevice& device, const std::string& name, const std::string& text,
                                      bool append = false) {
        // A name that cannot be opened ends the helper here, with nothing written. The result of
        // Write is not looked at; a caller that needs it has to make these calls itself.
        if (const auto code = device.SetOutputFile(name, append); code != 0) return code;
        device.FileOutput(true);
        device.Write(text);
        return device.SetOutputFile("");
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.Dir())) names.push_back(e.path().filename());
        // Directory iteration has no fixed order, so the names are sorted to compare as a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir_;
    std::string saved_;
};

// The name is the path as it stands: blanks inside it are its own (a folder "my  plants"
// with two blanks), and a word APPEND is part of the name, never a mode.
TEST_F(OutputDeviceTest, NamesAreUsedAsTheyStandExpandedAndGetTxt) {
    const struct {
        const char* name;
        const char* path;  // relative to the directory
    } cases[] = {{"PLANTS.PRN", "PLANTS.PRN"},
                 {"report", "report.TXT"},
                 {"my  list.prn", "my  list.prn"},
                 {"PLANTS.PRN APPEND", "PLANTS.PRN APPEND"},
                 {"APPEND", "APPEND.TXT"}};
    // The two parts are joined without a separator, so Dir() has to end in a slash. Only names
    // without an extension get .TXT: "PLANTS.PRN APPEND" already has a dot, "APPEND" has none.
    for (const auto& c : cases) EXPECT_EQ(OutputFilePath(c.name), dir_.Dir() + c.path) << c.name;
    EXPECT_TRUE(OutputFilePath("").empty());
}

TEST_F(OutputDeviceTest, AFolderWithTwoBlanksInARowGetsThePrintFile) {
    std::filesystem::create_directory(dir_ / "my  plants");
    // The twin folder with one blank catches a name whose blanks were squeezed together: the text
    // would then land in its file, which has to keep its own contents.
    std::filesystem::create_directory(dir_ / "my plants");
    dir_.WriteFile("my plants/PLANTS.PRN", "someone else's");
    // The first round makes the file and the second appends to it, which gives "pagepage".
    for (const bool append : {false, true}) {
        OutputDevice device;
        ASSERT_EQ(device.SetOutputFile(dir_ / "my  plants/PLANTS.PRN", append), 0);
        device.FileOutput(true);
        device.Write("page");
        ASSERT_EQ(device.SetOutputFile(""), 0);
    }
    EXPECT_EQ(dir_.ReadFile("my  plants/PLANTS.PRN"), "pagepage");
    EXPECT_EQ(dir_.ReadFile("my plants/PLANTS.PRN"), "someone else's");
}

TEST_F(OutputDeviceTest, ReplaceTakesEffectOnlyWhenTheFileIsClosed) {
    dir_.WriteFile("PLANTS.PRN", "old");
    OutputDevice device;
    ASSERT_EQ(device.SetOutputFile("PLANTS.PRN"), 0);
    device.FileOutput(true);
    EXPECT_TRUE(device.Write("new"));
    // The new text is not visible under the final name until the file is closed, so a reader still
    // sees the old contents here.
    EXPECT_EQ(dir_.ReadFile("PLANTS.PRN"), "old");
    EXPECT_EQ(device.SetOutputFile(""), 0);
    EXPECT_EQ(dir_.ReadFile("PLANTS.PRN"), "new");
    // No temporary file is left beside the finished one.
    EXPECT_EQ(Entries(), std::vector<std::string>{"PLANTS.PRN"});
}

TEST_F(OutputDeviceTest, AppendAddsToTheFile) {
    dir_.WriteFile("PLANTS.PRN", "old");
    OutputDevice device;
    EXPECT_EQ(WriteFile(device, "PLANTS.PRN", "+new", true), 0);
    EXPECT_EQ(dir_.ReadFile("PLANTS.PRN"), "old+new");
}

TEST_F(OutputDeviceTest, AWriteFailureLeavesTheOldFileAndIsReported) {
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append);
        dir_.WriteFile("PLANTS.PRN", "old");
        OutputDevice device;
        ASSERT_EQ(device.SetOutputFile("PLANTS.PRN", append), 0);
        device.FileOutput(true);
        device.Write("new");
        {
            // The plan starts after Write, when "new" is still buffered, so the first operation it
            // counts is the one at closing.
            platform::FaultPlan diskFull(1, 101);  // the write at closing
            // Closing returns 0 although the write fails. The failure is found in the table
            // layer's error code and message, so a caller that looks only at the result would miss
            // it.
            EXPECT_EQ(device.SetOutputFile(""), 0);
        }
        EXPECT_EQ(store::table::ErrorCode(), 101);
        EXPECT_EQ(store::table::TakeErrorMessage(), "Output error, alternate file: " + dir_.Dir() + "PLANTS.PRN");
        EXPECT_EQ(dir_.ReadFile("PLANTS.PRN"), "old");
        EXPECT_EQ(Entries(), std::vector<std::string>{"PLANTS.PRN"});
    }
}

// Every file operation of writing a print file, failing once or from then on: the file
// holds either its old contents or the complete new output, never a part of it. After a
// single failure the clean-up works too: the old contents and no temporary.
TEST_F(OutputDeviceTest, NoFailingFileOperationLeavesAHalfWrittenFile) {
    const std::string text(1500000, 'n');  // more than the 1 MiB buffer holds: two writes
    for (const bool append : {false, true}) {
        for (const auto faultMode : {platform::FaultMode::Once, platform::FaultMode::FromThenOn}) {
            // Each round makes the k-th file operation fail. The loop ends at the first k that is
            // never reached: with 6 operations, k = 7 fires nothing and is the last round. The
            // test thus follows the number of operations without knowing it.
            for (std::uint64_t k = 1;; ++k) {
                SCOPED_TRACE(std::string(append ? "append" : "replace") + " k=" + std::to_string(k));
                dir_.WriteFile("PLANTS.PRN", "old");
                bool fired = false;
                {
                    // The device is declared before the plan and so destroyed after it: whatever
                    // its destructor still does runs without faults.
                    OutputDevice device;
                    platform::FaultPlan plan(k, 101, faultMode);
                    WriteFile(device, "PLANTS.PRN", text, append);
                    fired = plan.Fired();
                }
                store::table::TakeErrorMessage();
                const std::string after = dir_.ReadFile("PLANTS.PRN");
                const std::string complete = append ? "old" + text : text;
                EXPECT_TRUE(after == "old" || after == complete) << after.size();
                // When every later operation fails as well, removing the temporary can fail too,
                // so a leftover is allowed in that mode and only the contents are checked.
                if (faultMode == platform::FaultMode::Once) {  // the clean-up after the failure works
                    // A single fault at any step must give the old contents, and only a run
                    // without one the complete text.
                    EXPECT_EQ(after == complete, !fired);
                    EXPECT_EQ(Entries(), std::vector<std::string>{"PLANTS.PRN"});
                }
                if (!fired) break;
            }
        }
    }
}

TEST_F(OutputDeviceTest, AReadOnlyFileIsNeitherReplacedNorAppendedTo) {
    dir_.WriteFile("PLANTS.PRN", "old");
    std::filesystem::permissions(dir_ / "PLANTS.PRN", std::filesystem::perms::owner_read);
    for (const bool append : {false, true}) {
        OutputDevice device;
        // The refusal comes when the file is set, before any text is taken, and leaves the device
        // without an output file.
        EXPECT_EQ(device.SetOutputFile("PLANTS.PRN", append), 5) << append;
        EXPECT_FALSE(device.HasOutputFile());
        EXPECT_EQ(store::table::TakeErrorMessage(), "Error creating alternate file: " + dir_.Dir() + "PLANTS.PRN");
    }
    EXPECT_EQ(dir_.ReadFile("PLANTS.PRN"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"PLANTS.PRN"});
}

TEST_F(OutputDeviceTest, TheDeviceClosesItsFileWhenItEnds) {
    {
        OutputDevice device;
        ASSERT_EQ(device.SetOutputFile("DOVUZA.FRM"), 0);
        device.FileOutput(true);
        device.Write("form");
    }
    // The file was never closed by an empty name; leaving the block destroyed the device, and that
    // alone completed the file.
    EXPECT_EQ(dir_.ReadFile("DOVUZA.FRM"), "form");
}

TEST_F(OutputDeviceTest, AFileThatCannotBeMadeIsReportedAndNotSet) {
    OutputDevice device;
    const auto code = device.SetOutputFile("no-such-dir/PLANTS.PRN");
    EXPECT_NE(code, 0);
    EXPECT_EQ(store::table::TakeErrorMessage(),
              "Error creating alternate file: " + dir_.Dir() + "no-such-dir/PLANTS.PRN");
    EXPECT_FALSE(device.HasOutputFile());
    device.FileOutput(true);
    // With no file set there is nothing to fail: the text is dropped and Write still returns true.
    EXPECT_TRUE(device.Write("nowhere"));
}

TEST_F(OutputDeviceTest, APrinterThatIsNotFineIsWaitedForUntilTheUserGivesUp) {
    std::vector<PrinterStatus> shown;
    int patience = 3;
    // The handler is asked at each wait; true means try again and false means give up. With
    // patience 3 the countdown gives 2, 1 and 0, so the third call gives up and three statuses are
    // recorded.
    OutputDevice device([&](PrinterStatus status, const std::string&) {
        shown.push_back(status);
        return --patience > 0;
    });
    ::setenv("ORVA_LPT3", (dir_ / "missing-dir/out").c_str(), 1);
    device.SelectPrinter(3);
    device.PrinterOutput(true);
    ASSERT_EQ(device.SetOutputFile("PLANTS.PRN"), 0);
    device.FileOutput(true);
    // False tells that the user gave up on the printer. The file output is not affected: "page" is
    // in the file at the end.
    EXPECT_FALSE(device.Write("page"));
    EXPECT_EQ(shown, std::vector<PrinterStatus>(3, PrinterStatus::NotSelected));
    EXPECT_EQ(store::table::ErrorCode(), kPrinterAborted);
    EXPECT_EQ(store::table::TakeErrorMessage(), "Program Aborted by User due to Printer Error.");
    // The printer output is off now: the rest goes to the file only, without waiting.
    EXPECT_TRUE(device.Write(" two"));
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(device.SetOutputFile(""), 0);
    EXPECT_EQ(dir_.ReadFile("PLANTS.PRN"), "page two");
}

TEST_F(OutputDeviceTest, APrinterThatBecomesReadyGetsEverything) {
    ::setenv("ORVA_LPT3", (dir_ / "later/out").c_str(), 1);
    // The first attempt finds no directory, the handler makes it, and its true has the device try
    // again with the same text, so nothing is lost.
    OutputDevice device([&](PrinterStatus, const std::string&) {
        std::filesystem::create_directory(dir_ / "later");  // the user puts the printer online
        return true;
    });
    device.SelectPrinter(3);
    device.PrinterOutput(true);
    EXPECT_TRUE(device.Write("Page:1"));
    // Switching the printer output off closes the port, so the file is complete before it is read.
    device.PrinterOutput(false);
    EXPECT_EQ(dir_.ReadFile("later/out"), "Page:1");
}

TEST_F(OutputDeviceTest, ASlowPrintCommandIsWaitedForWithoutTheWaitShown) {
    ::setenv("ORVA_LPT3", ("|sleep 0.3; cat > " + (dir_ / "slow.out")).c_str(), 1);
    int waits = 0;
    // The handler would let the device go on; it only counts. No delay is given to the
    // constructor, so the default one has to cover the 0.3 seconds for the count to stay 0.
    OutputDevice device([&](PrinterStatus, const std::string&) { return ++waits > 0; });
    device.SelectPrinter(3);
    device.PrinterOutput(true);
    EXPECT_TRUE(device.Write(std::string(PrinterPort::kMaxPending * 4, 'x')));  // more than a pipe holds
    // This waits for the command to end. Without that, slow.out could still be growing when its
    // size is checked.
    device.PrinterOutput(false);
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(device.TakeFailure(), 0);
    EXPECT_EQ(dir_.ReadFile("slow.out").size(), PrinterPort::kMaxPending * 4);
}

TEST_F(OutputDeviceTest, APrintCommandThatDoesNotEndIsWaitedForAndCanBeGivenUp) {
    ::setenv("ORVA_LPT3", "|sleep 30", 1);  // takes the few bytes, then does not end
    int waits = 0;
    // With a delay of 0 the wait reaches the handler at once. It answers true twice and gives up
    // on the third call.
    OutputDevice device(
        [&](PrinterStatus status, const std::string&) {
            EXPECT_EQ(status, PrinterStatus::Busy);
            return ++waits < 3;
        },
        std::chrono::milliseconds(0));
    device.SelectPrinter(3);
    device.PrinterOutput(true);
    // The few bytes fit in the pipe, so Write succeeds although nobody reads them; the wait begins
    // only when the output is switched off.
    EXPECT_TRUE(device.Write("Page:1"));
    const auto start = std::chrono::steady_clock::now();
    device.PrinterOutput(false);
    // The command sleeps for 30 seconds, so finishing within 5 shows that giving up does not wait
    // for it to end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(waits, 3);
    // The failure came while switching off, not from a Write, so it is picked up with TakeFailure.
    EXPECT_EQ(device.TakeFailure(), kPrinterAborted);
}

TEST_F(OutputDeviceTest, APrintCommandThatFailsIsReported) {
    for (const bool says : {false, true}) {
        ::setenv("ORVA_LPT3",
                 says ? "|cat > /dev/null; echo 'lp: Error - No default destination.' >&2; exit 3"
                      : "|cat > /dev/null; exit 3",
                 1);
        // The handler always answers true, yet the failure is reported: a command that has ended
        // with an error cannot be waited for. cat takes all the input first, so Write succeeds and
        // the error shows only at closing.
        OutputDevice device([](PrinterStatus, const std::string&) { return true; });
        device.SelectPrinter(3);
        device.PrinterOutput(true);
        EXPECT_TRUE(device.Write("Page:1"));
        device.PrinterOutput(false);
        EXPECT_EQ(device.TakeFailure(), kPrinterAborted);
        EXPECT_EQ(store::table::TakeErrorMessage(),
                  says ? "The command of printer LPT3: ended with an error. lp: Error - No default destination."
                       : "The command of printer LPT3: ended with an error.");
    }
}

TEST_F(OutputDeviceTest, PortNumbersOutsideOneToThreeMeanLpt1) {
    ::setenv("ORVA_LPT1", (dir_ / "lpt1").c_str(), 1);
    // Each port number gets a device of its own, and a path destination is appended to, so three
    // rounds through LPT1 leave "xxx".
    for (int port : {0, 4, 9}) {
        OutputDevice device;
        device.SelectPrinter(port);
        device.PrinterOutput(true);
        EXPECT_TRUE(device.Write("x"));
        device.PrinterOutput(false);
        // PrinterReady has to map the number in the same way as SelectPrinter, or it would answer
        // for a different port than the one printed to.
        EXPECT_TRUE(OutputDevice::PrinterReady(port));
    }
    ::unsetenv("ORVA_LPT1");
    EXPECT_EQ(dir_.ReadFile("lpt1"), "xxx");
}

}  // namespace
}  // namespace print
