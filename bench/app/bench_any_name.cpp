// Find by any name on a generated landscape data file of N records (default 10^6):
//   - the real program, `dovuza` in a terminal of 80 x 25 (a pseudo-terminal with a screen
//     model, or tmux with BENCH_HARNESS=tmux: program_terminal.h): every key of a set of
//     typed words timed from sending it to the screen showing the dialog's result for the
//     text now typed (the input line shows it, the status tells what was found and no
//     longer says "Searching..."), on the pseudo-terminal checked after every chunk of
//     output, in tmux polled every few milliseconds. Beside it, in the same round, the
//     same keys typed into the Search Notes input box: what a key costs through the
//     terminal when nothing is searched.
//     Figures: the 99th percentile of the per-key times of a round (target <= 50 ms), and
//     min/median/max of those over the rounds; the first opening of the dialog until the
//     names are read, beside `cat` of the table; the resident size before the first
//     opening and once the names are read (target: at most 100 MB more).
//   - in-process, the search alone: Find on the catalogue read from the same table, for the
//     same keys, its 99th percentile per round; and the catalogue's own bytes.
// Usage: bench_any_name [N ...]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/app/program_terminal.h"
#include "bench/common/bench_support.h"
#include "bench/common/plant_generator.h"
#include "platform/parallel_read.h"
#include "store/name_catalogue.h"
#include "store/table/layer_state.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace program_bench;
using benchgen::Samples;

// Words as a user types them: a genus (a twenty-fourth of the plants begin with it), a
// suffix every family contains, the start every common name has, a genus and an epithet,
// and a text nothing contains.
const std::vector<std::string> kWords = {"acer", "aceae", "common ri", "magnolia gra", "thuja", "zzq"};

double Percentile99(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(samples.size()))) - 1;
    return samples[std::min(at, samples.size() - 1)];
}

bool ShowsTyped(const std::string& screen, const std::string& typed) {
    return screen.find(" " + typed + " ") != std::string::npos;
}

class AnyNameBench {
public:
    AnyNameBench(const std::string& program, std::uint64_t n, const fs::path& dir)
        : program_(program), n_(n), dir_(dir), table_((dir / "BENCH.DBF").string()), terminal_(MakeTerminal(dir)) {}

    void Run() {
        benchgen::WritePlantTable(table_, n_);
        Cat(table_);  // warm
        const std::vector<Samples> s = benchgen::PairedTimings({
            [this] { return benchgen::Seconds([this] { Cat(table_); }); },
            [this] { return ProgramRound(); },
            [this] { return InProcessRound(); },
        });
        Report(s);
    }

private:
    // One run of the program: the first opening and the per-key times; gives the opening's
    // seconds and keeps the 99th percentiles.
    double ProgramRound() {
        terminal_->Start(program_, {"BENCH"}, Shows("Plant Record File Count: " + std::to_string(n_)));
        const int pid = terminal_->Pid();
        rssBeforeKb_ = std::max(rssBeforeKb_, StatusKb(pid, "VmRSS"));
        const double opening = terminal_->Timed("M-s a", Shows("Type any part of a plant name"));
        rssAfterKb_ = std::max(rssAfterKb_, StatusKb(pid, "VmRSS"));
        keys_.push_back(Percentile99(TypeWords(
            [](const std::string& screen, const std::string& typed) {
                return ShowsTyped(screen, typed) && screen.find(" found") != std::string::npos &&
                       screen.find("Searching...") == std::string::npos;
            },
            [this] { terminal_->WaitFor("Type any part of a plant name"); })));
        terminal_->Keys("Escape");
        terminal_->WaitUntil(Hides("Find By Any Name"));

        terminal_->Keys("M-s n");
        terminal_->WaitFor("Search Notes");
        echo_.push_back(Percentile99(TypeWords(ShowsTyped, [this] {
            terminal_->WaitUntil([](const std::string& screen) { return screen.find("key:") != std::string::npos; });
        })));
        terminal_->Keys("Escape");
        terminal_->WaitUntil(Hides("Search Notes"));
        terminal_->Quit("M-x");
        return opening;
    }

    // Every key of every word, timed until done(screen, text typed so far); after a word its
    // keys are taken back with Backspace and cleared() waits for the empty field.
    std::vector<double> TypeWords(const std::function<bool(const std::string&, const std::string&)>& done,
                                  const std::function<void()>& cleared) {
        std::vector<double> times;
        for (const std::string& word : kWords) {
            for (std::size_t i = 1; i <= word.size(); ++i) {
                const std::string typed = word.substr(0, i);
                const auto start = Clock::now();
                terminal_->Type(word.substr(i - 1, 1));
                terminal_->WaitUntil([&](const std::string& screen) { return done(screen, typed); });
                times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            }
            for (std::size_t i = 0; i < word.size(); ++i) terminal_->Keys("BSpace");
            cleared();
        }
        return times;
    }

    double InProcessRound() {
        store::NameCatalogue catalogue;
        platform::File file;
        Check(file.Open(table_, platform::OpenMode::Read) == 0, "open the table");
        platform::DosCode code = 0;
        const double reading = benchgen::Seconds([&] {
            Check(store::ReadNameCatalogue(std::move(file), {}, &catalogue, &code) == store::CatalogueEnd::Complete,
                  "read the catalogue");
        });
        catalogueBytes_ = catalogue.Bytes();
        std::vector<double> times;
        for (const std::string& word : kWords) {
            for (std::size_t i = 1; i <= word.size(); ++i) {
                const std::string folded = store::FoldText(word.substr(0, i));
                times.push_back(benchgen::Seconds([&] { catalogue.Find(folded, 100, platform::PassThreads()); }));
            }
        }
        findKeys_.push_back(Percentile99(times));
        return reading;
    }

    void Report(const std::vector<Samples>& s) {
        std::printf(
            "N = %llu records, %llu bytes; %zu keys a round (%zu words)\n", static_cast<unsigned long long>(n_),
            static_cast<unsigned long long>(fs::file_size(table_)),
            [] {
                std::size_t k = 0;
                for (const auto& w : kWords) k += w.size();
                return k;
            }(),
            kWords.size());
        benchgen::PrintHeading();
        benchgen::PrintPair("key to result, 99th percentile", keys_, "key echo (p99)", echo_, "<= 0.050 s");
        benchgen::PrintPair("first opening until names read", s[1], "cat", s[0], "");
        benchgen::PrintPair("in-process: reading the names", s[2], "cat", s[0], "");
        benchgen::PrintAlone("in-process: Find a key, 99th percentile", findKeys_);
        std::printf("  catalogue held                              %7.1f MB  (target <= 100)\n",
                    static_cast<double>(catalogueBytes_) / (1024 * 1024));
        std::printf("  resident before / after reading the names   %7.1f / %.1f MB\n",
                    static_cast<double>(rssBeforeKb_) / 1024, static_cast<double>(rssAfterKb_) / 1024);
        RemoveBenchDataFile(dir_);
    }

    std::string program_;
    std::uint64_t n_;
    fs::path dir_;
    std::string table_;
    std::unique_ptr<Terminal> terminal_;
    Samples keys_;
    Samples echo_;
    Samples findKeys_;
    std::size_t catalogueBytes_ = 0;
    long rssBeforeKb_ = 0;
    long rssAfterKb_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint64_t> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::strtoull(argv[i], nullptr, 10));
    if (sizes.empty()) sizes = {1000000};
    return RunForSizes(sizes, [](std::uint64_t n, const fs::path& dir) { AnyNameBench(ORVA_PROGRAM, n, dir).Run(); });
}
