// The real program, end to end, as a user waits for it: `dovuza` started in a terminal of
// 80 x 25 (a pseudo-terminal of this process whose output is read into a screen model, or
// tmux with BENCH_HARNESS=tmux: program_terminal.h) on a generated landscape data file of N
// records (default 10^6; 10^7 with BENCH_N=10000000 in make bench, about 8 GB of disk),
// driven by keys, each step timed from the keys sent to the screen showing the step's end
// (on the pseudo-terminal checked after every chunk of output, in tmux polled every few
// milliseconds; the harness's own cost of one step is a row of its own):
//   - start-up with the index rebuilt (no BENCH.IND) and with a valid index, until the
//     Plant List shows the record count;
//   - Show All Names (Edit menu), until the list counts every name;
//   - Search Notes for a word in 1% of the records (the list cleared first);
//   - Search Characteristics with one criterion (Medium in the first field), until the
//     list counts the matches, against the table layer's own scan of every record in
//     physical order in this process (which also counts the matches);
//   - Close (F4) until the Plant List is gone, and Alt-X until the program has ended.
// Every step is paired with `cat` of the table to /dev/null run in the same round; before
// each round the table is read once untimed, so that cat and the program find its pages
// cached alike. Each figure is min/median/max over the rounds, the ratio the median of the
// per-round ratios. Memory comes from /proc: the peak resident size (VmHWM) of the run that
// rebuilt the index, of the run that opened, listed and searched, its resident size after
// Close, and the resident size of a run that never opened a file (About box and Open
// dialog dismissed).
// Usage: bench_program [N ...]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/app/program_terminal.h"
#include "bench/common/bench_support.h"
#include "bench/common/plant_generator.h"
#include "platform/codepage.h"
#include "store/data_file_table.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace program_bench;
using benchgen::Samples;

struct Memory {
    long rebuildPeakKb = 0;
    long peakKb = 0;
    long afterCloseKb = 0;
    long neverOpenedKb = 0;
};

class ProgramBench {
public:
    ProgramBench(const std::string& program, std::uint64_t n, const fs::path& dir)
        : program_(program), n_(n), dir_(dir), table_((dir / "BENCH.DBF").string()), terminal_(MakeTerminal(dir)) {}

    void Run() {
        Generate();
        std::vector<Samples> s(12);
        for (int round = 0; round < benchgen::Rounds(); ++round) OneRound(&s);
        Report(s);
    }

private:
    // The table is on disk before the first round, so that its write-back (gigabytes at
    // 10^7) does not throttle that round's index writes alone.
    void Generate() {
        benchgen::WritePlantTable(table_, n_);
        ::sync();
    }

    std::string Count(const char* what, std::uint64_t count) {
        return std::string(what) + std::to_string(count);
    }

    double Start(const std::vector<std::string>& args, const std::function<bool(const std::string&)>& done) {
        return terminal_->Start(program_, args, done);
    }
    double Quit() { return terminal_->Quit("M-x"); }

    // The table layer's scan of every record in physical order, in this process, with the
    // test of the characteristics step's criterion (field 5 begins with MEDIUM in any case);
    // *matches is the number of records that pass it.
    double LayerScan(std::uint64_t* matches) {
        std::vector<std::uint8_t> buffer(store::kPlantBufferSize);
        Check(store::table::USE(table_, buffer.data(), buffer.size()) == 0, "USE");
        const store::table::FieldInfo& field = store::table::CurrentLayout().fields[4];
        const store::table::RecordNumber count = store::table::RecCount();
        *matches = 0;
        const double seconds = benchgen::Seconds([&] {
            for (store::table::RecordNumber n = 1; n <= count; ++n) {
                const std::uint8_t* raw = store::table::PeekRawRecord(n);
                Check(raw != nullptr, "PeekRawRecord");
                const std::string_view value(reinterpret_cast<const char*>(raw) + field.fileOffset, 6);
                if (platform::UpCaseText(value) == "MEDIUM") ++*matches;
            }
        });
        (void)store::table::USE("", nullptr, 0);
        return seconds;
    }

    // Samples: 0 cat, 1 start rebuilt, 2 start valid, 3 Show All Names, 4 notes search,
    // 5 close, 6 quit after close, 7 quit with the file open, 8 cat at the end of the
    // round, 9 characteristics search, 10 layer scan, 11 the harness's own step.
    void OneRound(std::vector<Samples>* s) {
        const auto catTime = [this] { return benchgen::Seconds([this] { Cat(table_); }); };
        const std::string opened = Count("Plant Record File Count: ", n_);
        Cat(table_);  // untimed: every figure of the round finds the table's pages cached alike
        (*s)[0].push_back(catTime());
        std::uint64_t matches = 0;
        (*s)[10].push_back(LayerScan(&matches));
        fs::remove(store::IndexPathFor(table_));
        (*s)[1].push_back(Start({"BENCH"}, Shows(opened)));
        memory_.rebuildPeakKb = std::max(memory_.rebuildPeakKb, StatusKb(terminal_->Pid(), "VmHWM"));
        (*s)[7].push_back(Quit());

        (*s)[2].push_back(Start({"BENCH"}, Shows(opened)));
        (*s)[3].push_back(terminal_->Timed("M-e s", Shows(Count("Plant Name List Count: ", n_))));
        terminal_->Keys("M-e l");
        terminal_->WaitFor("Plant Name List Count: 0");
        terminal_->Keys("M-s n");
        terminal_->WaitFor("Search Notes");
        terminal_->Type(std::string(benchgen::kMarkerWord));
        const std::string found = Count("Plant Name List Count: ", (n_ + 99) / 100);
        (*s)[4].push_back(terminal_->Timed("Enter", [&found](const std::string& screen) {
            return Shows(found)(screen) && Hides("Scanning Notes")(screen);
        }));
        terminal_->Keys("M-e l");
        terminal_->WaitFor("Plant Name List Count: 0");
        terminal_->Keys("M-s h");
        terminal_->WaitFor("Search By Characteristics");
        terminal_->Type("Medium");
        const std::string matched = Count("Plant Name List Count: ", matches);
        (*s)[9].push_back(terminal_->Timed("M-d", [&matched](const std::string& screen) {
            return Shows(matched)(screen) && Hides("Scanning Plant Records")(screen);
        }));
        (*s)[11].push_back(terminal_->Timed("", [](const std::string&) { return true; }));
        const int pid = terminal_->Pid();
        memory_.peakKb = std::max(memory_.peakKb, StatusKb(pid, "VmHWM"));
        (*s)[5].push_back(terminal_->Timed("F4", Hides("Plant List")));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // let the heap settle
        memory_.afterCloseKb = std::max(memory_.afterCloseKb, StatusKb(pid, "VmRSS"));
        (*s)[6].push_back(Quit());
        (*s)[8].push_back(catTime());

        Start({}, Shows("About"));
        terminal_->Keys("Enter");
        terminal_->WaitFor("Open");
        terminal_->Keys("Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        memory_.neverOpenedKb = std::max(memory_.neverOpenedKb, StatusKb(terminal_->Pid(), "VmRSS"));
        Quit();
    }

    void Report(const std::vector<Samples>& s) {
        std::printf("N = %llu records, %llu bytes\n", static_cast<unsigned long long>(n_),
                    static_cast<unsigned long long>(fs::file_size(table_)));
        benchgen::PrintHeading();
        benchgen::PrintAlone("cat of the table (warm), first", s[0]);
        benchgen::PrintAlone("cat of the table (warm), last", s[8]);
        // In milliseconds: the pseudo-terminal's step is a few microseconds.
        const benchgen::Spread ownStep = benchgen::SpreadOf(s[11]);
        const std::string ownStepName = std::string("harness's own step: ") + terminal_->OwnStep();
        std::printf("  %-36s %s\n", ownStepName.c_str(),
                    benchgen::SpreadText({ownStep.min * 1000, ownStep.median * 1000, ownStep.max * 1000}, " ms").c_str());
        benchgen::PrintPair("start-up, index rebuilt", s[1], "cat", s[0], "<= 3");
        benchgen::PrintPair("start-up, valid index", s[2], "cat", s[0], "<= 1.5");
        benchgen::PrintPair("Show All Names", s[3], "cat", s[0], "<= 3 (<= 4 on 2 cores)");
        benchgen::PrintPair("Search Notes (1% match)", s[4], "cat", s[0], "<= 1");
        benchgen::PrintPair("layer scan, physical order", s[10], "cat", s[0], "");
        benchgen::PrintPair("Search Characteristics (1 criterion)", s[9], "layer scan", s[10], "<= 2");
        benchgen::PrintPair("Close (F4)", s[5], "cat", s[8], "");
        benchgen::PrintPair("Quit (Alt-X) after Close", s[6], "cat", s[8], "");
        Samples closeAndQuit;
        for (std::size_t i = 0; i < s[5].size(); ++i) closeAndQuit.push_back(s[5][i] + s[6][i]);
        benchgen::PrintPair("Close and quit", closeAndQuit, "cat", s[8], "<= 0.5");
        benchgen::PrintPair("Quit (Alt-X) with the file open", s[7], "cat", s[0], "");
        const double targetMb = n_ >= 10000000 ? 1024 : 200;
        std::printf("  peak resident, start-up with the rebuild         %7.1f MB  (target <= %.0f)\n",
                    static_cast<double>(memory_.rebuildPeakKb) / 1024, targetMb);
        std::printf("  peak resident, opened + all names + searches     %7.1f MB  (target <= %.0f)\n",
                    static_cast<double>(memory_.peakKb) / 1024, targetMb);
        std::printf("  resident after Close                             %7.1f MB\n",
                    static_cast<double>(memory_.afterCloseKb) / 1024);
        std::printf("  resident, a run that never opened a file         %7.1f MB  (after Close: target <= +20)\n",
                    static_cast<double>(memory_.neverOpenedKb) / 1024);
        RemoveBenchDataFile(dir_);
    }

    std::string program_;
    std::uint64_t n_;
    fs::path dir_;
    std::string table_;
    std::unique_ptr<Terminal> terminal_;
    Memory memory_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint64_t> sizes = benchgen::SizesFromArguments(argc, argv);
    if (argc < 2) sizes = {1000000};
    return RunForSizes(sizes, [](std::uint64_t n, const fs::path& dir) { ProgramBench(ORVA_PROGRAM, n, dir).Run(); });
}
