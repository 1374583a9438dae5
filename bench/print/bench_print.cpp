// Printing 10^4 listed names to FILE: on a generated landscape table of 10^4 records.
//   print      the print's own path, in process on the headless screen: the progress
//              dialog started with Start, its work procedure printing every name with the
//              check before each record (which polls the input and runs the idle work),
//              FIND for each name and its fields read as the print command reads them
//              (ListedRecords), the record block with character-line borders, and the
//              print file written beside the old one, committed and renamed over it.
//   one write  the same bytes (the printout just made) written to a new file with one
//              write() and one fdatasync(), so both reach the disk.
// The two run in turn in every round (BENCH_ROUNDS, default 3); the ratio is the median of
// the per-round ratios (target: at most 3). Two more rows show where the print's time goes:
// FIND of every name alone, and FIND with the record blocks built but written nowhere.
// A Pause or Cancel waits for its answer at most the longest gap between two checks of the
// progress dialog plus the time a check may go without looking at the input (target 100 ms).
// The headless driver stands for the terminal: its input poll costs no system call, the
// terminal's two; the check looks at the input on every 16th record (or after 2 ms).
// Usage: bench_print [N]   (default 10000)
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/bench_support.h"
#include "bench/common/plant_generator.h"
#include "framework/desktop.h"
#include "framework/drivers/headless_session.h"
#include "framework/keys.h"
#include "framework/program.h"
#include "platform/codepage.h"
#include "print/output_device.h"
#include "print/print_pages.h"
#include "print/print_source.h"
#include "print/printer_setup.h"
#include "print/work_dialog.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/table/table.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using benchgen::Check;
using benchgen::Samples;
using Clock = std::chrono::steady_clock;

std::array<std::uint8_t, store::kPlantBufferSize> buffer;

// Labels of the display's length ("MATURE HEIGHT: " and the like).
views::DisplayLabels Labels() {
    views::DisplayLabels labels;
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = "FIELD LABEL " + std::to_string(i + 1) + ": ";
    return labels;
}

bool FindName(const std::string& name) {
    return store::index::FIND(platform::UpCaseText(name)) == 0 && store::index::Found();
}

// The parts of the print's cost: FIND of every name alone, and the pages built without an
// output (FIND and the record blocks, no file, no dialog).
double FindEveryName(const std::vector<std::string>& names) {
    return benchgen::Seconds([&] {
        for (const std::string& name : names) Check(FindName(name), "FIND");
    });
}

double PagesWithoutOutput(const std::vector<std::string>& names) {
    print::OutputDevice nowhere;
    print::ListedRecords records;
    return benchgen::Seconds([&] {
        print::PrintPages(nowhere, print::PrintBorders(print::kCharacterLines), Labels(), names,
                          records.Source([] { return true; }));
    });
}

struct PrintRun {
    double seconds = 0;
    double longestCheckGap = 0;
};

// One print of all names to path through the progress dialog, from Start to the end.
PrintRun PrintThroughDialog(const std::vector<std::string>& names, const std::string& path) {
    PrintRun run;
    THeadlessSession session;
    session.Start([&] {
        TApplication app(session.Driver());
        app.Init();
        print::OutputDevice device;
        const views::DisplayLabels labels = Labels();
        const views::BorderSet borders = print::PrintBorders(print::kCharacterLines);
        auto work = [&] {
            const auto start = Clock::now();
            auto lastCheck = start;
            print::ListedRecords records;
            const auto check = [&] {
                const auto now = Clock::now();
                run.longestCheckGap =
                    std::max(run.longestCheckGap, std::chrono::duration<double>(now - lastCheck).count());
                lastCheck = now;
                return print::WorkDialogContinue();
            };
            Check(device.SetOutputFile(path) == 0, "SetOutputFile");
            device.FileOutput(true);
            Check(print::PrintPages(device, borders, labels, names, records.Source(check)), "PrintPages");
            Check(records.Failure() == 0, "no table or index error");
            device.FileOutput(false);
            Check(device.SetOutputFile("") == 0 && device.TakeFailure() == 0, "closing the print file");
            run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            return std::uint16_t{cmOK};
        };
        print::TStartPauseDialog dialog(TRect(20, 8, 60, 15), "Print Plant List", work, "\x03Ready", "\x03Printing...",
                                        "\x03Waiting to continue...");
        app.deskTop->ExecView(dialog);
    });
    session.Press(kbAltS);
    Check(session.Finished(), "the print ran to its end");
    return run;
}

// The reference: the bytes into a file that did not exist (the last round's copy goes
// before the clock starts, so no truncation of it is timed), one write, one fdatasync.
double WriteOnce(const std::string& bytes, const std::string& path) {
    std::filesystem::remove(path);
    return benchgen::Seconds([&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        Check(fd >= 0, "open for the one write");
        Check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "the one write");
        Check(::fdatasync(fd) == 0, "fdatasync");
        ::close(fd);
    });
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000;
    testing_support::TempDir dir;
    const std::string table = dir / "BENCH.DBF";
    benchgen::WritePlantTable(table, n);
    Check(store::OpenTableAndIndex(table, buffer, {}).code == 0, "OpenTableAndIndex");
    std::vector<std::string> names;
    for (std::uint64_t i = 0; i < n; ++i) names.push_back(benchgen::PlantName(i));
    std::sort(names.begin(), names.end());

    const std::string printFile = dir / "BENCH.PRN";
    const std::string peerFile = dir / "PEER.PRN";
    PrintThroughDialog(names, printFile);  // warms the table, the index and the page cache
    const std::string bytes = ReadAll(printFile);

    Samples print;
    Samples once;
    Samples finds;
    Samples pages;
    double longestGap = 0;
    for (int round = 0; round < benchgen::Rounds(); ++round) {
        const PrintRun run = PrintThroughDialog(names, printFile);
        print.push_back(run.seconds);
        longestGap = std::max(longestGap, run.longestCheckGap);
        once.push_back(WriteOnce(bytes, peerFile));
        finds.push_back(FindEveryName(names));
        pages.push_back(PagesWithoutOutput(names));
    }
    std::printf("Print to FILE:, N = %llu names, %zu bytes\n", static_cast<unsigned long long>(n), bytes.size());
    benchgen::PrintHeading();
    benchgen::PrintPair("print 10^4 names to FILE:", print, "one write", once, "3");
    benchgen::PrintPair("  of it: FIND of every name", finds, "one write", once, "");
    benchgen::PrintPair("  of it: FIND and blocks, no output", pages, "one write", once, "");
    const double lookInterval = std::chrono::duration<double>(print::TWorkDialog::kInputLookInterval).count();
    std::printf("  %-36s %7.3f ms  target 100 ms\n", "longest wait for Pause or Cancel",
                (longestGap + lookInterval) * 1000);
    Check(store::table::CloseDatabases() == 0, "close");
    return 0;
}
