// The crash loop: each trial starts the workload (crash_workload.cpp) on a fresh data file
// with the fault seam's durability journal armed, ends it, undoes every write that no commit
// made durable (what a crash of the machine loses, platform/fault.h), then opens the table
// and its index again and checks that
//   - the table passes its own open check; after an end between two operations the index
//     is the one on disk, not rebuilt;
//   - every operation the side file marks done is in the file and nothing else changed;
//     the operation in flight at the end is either absent or whole (Undelete may have
//     recalled some records and not others);
//   - every record not marked deleted is found through the index under its name;
//   - the independent reader (plant_reader.py, dbfread) reads the same records;
//   - the other files the workload writes (lists, exports, the print file, the backup, the
//     history file) are whole, and no temporary is left that nothing cleans up
//     (written_files_check.h).
// An import in flight may have appended all of its records or none.
// A kill inside an in-place rename, after the record is written and before the index has
// moved its key, leaves the old key: the index's open check compares every key with its
// record and rebuilds the index. "keep-names" leaves in-place renames out of the workload.
// Two ways to end the workload:
//   TRIALS         trials killed with SIGKILL at a random moment; the workload ending any
//                  other way than by that kill or by finishing is a failure.
//   each:N         a run of N operations is counted, then ended just before each of its
//                  file operations in turn (the seam's crash point), one trial each, so that
//                  every narrow window (after Pack's rename, between a record and its
//                  header count) is hit.
// At the end it says how many trials ended each kind of operation in flight.
//   crash_loop WORKLOAD READER TRIALS|each:N [SEED|random [keep-names]]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "platform/fault.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "table_image.h"
#include "workload_log.h"
#include "written_files_check.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStartRecords = 40;

std::array<std::uint8_t, store::kPlantBufferSize> buffer{};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh PLANTS.DBF with every fifth record deleted; its model.
crash::Model WriteStartTable(const fs::path& dir) {
    const std::string path = (dir / "PLANTS.DBF").string();
    crash::Model model;
    store::ErrorHaltOff halt;
    if (store::CreateDataTable(path, store::DataKind::Landscape) != 0 ||
        store::table::USE(path, buffer.data(), buffer.size()) != 0) {
        return model;
    }
    for (int i = 0; i < kStartRecords; ++i) {
        crash::ModelRecord record{"Start" + std::to_string(i), "common", i % 5 == 0};
        crash::FillRecord(store::table::CurrentRecord(), record);
        (void)store::table::Append();
        model.push_back(record);
    }
    store::table::CloseDatabases();
    return model;
}

// Undelete in flight: each record as before, or recalled.
bool PartlyRecalled(const crash::Model& image, const crash::Model& before) {
    if (image.size() != before.size()) return false;
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (image[i].name != before[i].name || image[i].common != before[i].common) return false;
        if (image[i].deleted && !before[i].deleted) return false;
    }
    return true;
}

// What the table may hold: the operations done, and the one in flight not begun or whole
// (an import all of its records or none); an Undelete may have recalled some records.
bool Acceptable(const crash::Model& image, const crash::Model& model, const crash::Operation* inFlight) {
    if (image == model) return true;
    if (!inFlight) return false;
    if (inFlight->verb == "UND") return PartlyRecalled(image, model);
    crash::Model whole = model;
    crash::Apply(*inFlight, whole);
    return image == whole;
}

std::string Unreachable(const crash::Model& image) {
    for (const crash::ModelRecord& r : image) {
        if (r.deleted) continue;
        if (store::index::FIND(platform::UpCaseText(r.name)) != 0 || !store::index::Found() ||
            crash::FieldValue(store::kNameField) != r.name) {
            return r.name;
        }
    }
    return {};
}

// The data file opened again: its records, their index keys and what the independent
// reader sees (records past the header's count are cut off by the open, so the reader must
// see exactly the table's records). model: the operations done. The index may be rebuilt
// only while an operation was in flight.
std::string CheckDataFile(const fs::path& dir, const std::string& reader, const crash::Model& model,
                          const crash::Operation* inFlight, bool betweenOperations) {
    const std::string inFlightText = inFlight ? ", in flight " + inFlight->verb : std::string();
    const store::OpenedTable opened = store::OpenTableAndIndex((dir / "PLANTS.DBF").string(), buffer, {});
    if (opened.code != 0) return "the table does not open: " + store::table::TakeErrorMessage();
    if (opened.indexRebuilt && betweenOperations) {
        store::table::CloseDatabases();
        return "the index on disk did not open after an end between two operations (it was rebuilt)";
    }
    store::ErrorHaltOff checking;  // what the checks meet is reported here, not by the layer's handler
    const crash::Model image = crash::ReadImage();
    std::string failure;
    if (!image.empty() && image.back().name.starts_with(crash::kUnreadable)) {
        failure = "a record cannot be read " + image.back().name + inFlightText;
    } else if (!Acceptable(image, model, inFlight)) {
        failure = "the records differ from the operations done (" + std::to_string(image.size()) + " records, " +
                  std::to_string(model.size()) + " expected" + inFlightText + ")";
    } else if (const std::string name = Unreachable(image); !name.empty()) {
        failure = name + " is not reachable through the index";
    }
    store::table::CloseDatabases();
    if (!failure.empty()) return failure;
    const std::string seen = crash::ReaderView(reader, dir / "PLANTS.DBF");
    return seen == crash::ExpectedReaderView(image) ? "" : "the independent reader sees otherwise:\n" + seen;
}

struct Trial {
    std::string workload;
    std::string reader;
    unsigned seed;
    std::mt19937& random;
    bool keepNames;
    int operations = 0;  // 0: the workload's own number
    std::uint64_t stopAt = 0;  // 0: killed at a random moment; else ended before this file operation
};

// The workload's command line; stopAt as the trial's, or given (0 counts the operations).
std::vector<std::string> WorkloadArguments(const Trial& t, const fs::path& dir, const fs::path& side,
                                           const fs::path& journal, std::uint64_t stopAt) {
    std::vector<std::string> args = {t.workload, dir.string(), std::to_string(t.seed), side.string()};
    if (t.keepNames) args.emplace_back("keep-names");
    args.insert(args.end(), {"--journal", journal.string()});
    if (t.operations > 0) args.insert(args.end(), {"--operations", std::to_string(t.operations)});
    if (stopAt > 0 || t.operations > 0) args.insert(args.end(), {"--stop-at", std::to_string(stopAt)});
    return args;
}

// Starts the workload with its standard output going to output; its process id.
pid_t StartWorkload(const std::vector<std::string>& args, const fs::path& output) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) ::dup2(out, STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    return child;
}

std::string HowItEnded(int status) {
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// Runs the workload until its end: the loop's SIGKILL at a random moment, or its crash
// point. Empty when it ended that way (or finished); else how it ended instead.
std::string RunToTheEnd(const Trial& t, const fs::path& dir, const fs::path& side, const fs::path& journal) {
    const pid_t child = StartWorkload(WorkloadArguments(t, dir, side, journal, t.stopAt), dir / "out.txt");
    bool killed = false;
    if (t.stopAt == 0) {
        const int delayMs = std::uniform_int_distribution<int>(5, 400)(t.random);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        killed = ::kill(child, SIGKILL) == 0;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool ended = t.stopAt == 0 ? killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                                     : WIFEXITED(status) && WEXITSTATUS(status) == platform::kCrashPointExit;
    return ended || finished ? std::string() : "the workload ended by itself (" + HowItEnded(status) + ")";
}

struct TrialResult {
    std::string failure;  // empty when every check holds
    // The verb of the operation in flight at the kill; "(open)" while the workload opened
    // the table, "(none)" between two operations.
    std::string inFlight;
    std::vector<std::string> strays;  // the writers that left a temporary no open removes
};

TrialResult RunTrial(const Trial& t) {
    const fs::path dir = fs::temp_directory_path() / ("orva-crash-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(t.seed) + "-" + std::to_string(t.stopAt));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path side = dir / "side.log";
    const fs::path journal = dir.string() + ".journal";
    crash::Model model = WriteStartTable(dir);
    if (model.size() != kStartRecords) return {"cannot write the start table", {}, {}};
    if (std::string ended = RunToTheEnd(t, dir, side, journal); !ended.empty()) {
        fs::remove_all(dir);  // its own message on standard error says what went wrong
        fs::remove(journal);
        return {ended, {}, {}};
    }
    fs::remove(dir / "out.txt");
    std::string undo;
    if (!platform::DiscardUnsyncedWrites(journal.string(), dir.string(), &undo)) return {undo, {}, {}};
    fs::remove(journal);

    const std::vector<crash::Operation> ops = crash::ParseLog(ReadAll(side));
    std::vector<crash::Model> before;  // the model when each operation began
    const crash::Operation* inFlight = nullptr;
    for (const crash::Operation& op : ops) {
        before.push_back(model);
        if (op.done) {
            crash::Apply(op, model);
        } else {
            inFlight = &op;
        }
    }
    TrialResult result{{}, inFlight ? inFlight->verb : ops.empty() ? "(open)" : "(none)", {}};
    result.failure = crash::CheckLeftovers(dir, ops, &result.strays);
    if (result.failure.empty()) {
        result.failure = CheckDataFile(dir, t.reader, model, inFlight, !inFlight && !ops.empty());
    }
    if (result.failure.empty()) {
        const fs::path scratch = dir.string() + "-print.PRN";
        result.failure = crash::CheckWrittenFiles(dir, ops, before, t.reader, scratch);
    }
    if (result.failure.empty()) {
        fs::remove_all(dir);
    } else {
        result.failure += " [kept in " + dir.string() + "]";
    }
    return result;
}

// The file operations of a whole run of the trial's workload, counted by its crash point.
std::uint64_t CountFileOperations(const Trial& t) {
    const fs::path dir = fs::temp_directory_path() / ("orva-crash-count-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::uint64_t count = 0;
    if (WriteStartTable(dir).size() == kStartRecords) {
        const pid_t child =
            StartWorkload(WorkloadArguments(t, dir, dir / "side.log", dir / "journal", 0), dir / "out.txt");
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string out = ReadAll(dir / "out.txt");
        if (const std::size_t at = out.find("file operations: "); at != std::string::npos) {
            count = std::strtoull(out.c_str() + at + 17, nullptr, 10);
        }
    }
    fs::remove_all(dir);
    return count;
}

// How many trials killed each kind of operation in flight, and how many left a temporary
// that no open removes, by the writer that left it.
void PrintSummary(const std::map<std::string, int>& inFlight, const std::map<std::string, int>& strays) {
    std::printf("in flight at the kill:");
    for (const auto& [verb, count] : inFlight) std::printf(" %s %d", verb.c_str(), count);
    std::printf("\n");
    if (strays.empty()) return;
    std::printf("temporaries left that no open of the data file removes (the writer's next run replaces them):");
    for (const auto& [verb, count] : strays) std::printf(" %s %d", verb.c_str(), count);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: crash_loop WORKLOAD READER TRIALS|each:N [SEED|random [keep-names]]\n");
        return 2;
    }
    const std::string trialsArgument = argv[3];
    const bool eachOperation = trialsArgument.starts_with("each:");
    const bool seeded = argc > 4 && std::string(argv[4]) != "random";
    const unsigned first = seeded ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10))
                                  : static_cast<unsigned>(std::random_device{}());
    const bool keepNames = argc > 5 && std::string(argv[5]) == "keep-names";
    std::mt19937 random(first);
    const Trial counted{argv[1], argv[2], first, random, keepNames, eachOperation ? std::atoi(argv[3] + 5) : 0, 0};
    const std::uint64_t trials = eachOperation ? CountFileOperations(counted) : std::strtoull(argv[3], nullptr, 10);
    if (eachOperation && trials == 0) {
        std::fprintf(stderr, "the counting run of the workload gave no file operations\n");
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    int failures = 0;
    std::map<std::string, int> inFlight;
    std::map<std::string, int> strays;
    for (std::uint64_t i = 0; i < trials; ++i) {
        Trial trial = counted;
        if (eachOperation) {
            trial.stopAt = i + 1;
        } else {
            trial.seed = first + static_cast<unsigned>(i);
        }
        const TrialResult result = RunTrial(trial);
        ++inFlight[result.inFlight];
        for (const std::string& verb : result.strays) ++strays[verb];
        if (!result.failure.empty()) {
            ++failures;
            std::fprintf(
                stderr, "trial %llu (seed %u, %s): %s\n", static_cast<unsigned long long>(i + 1), trial.seed,
                eachOperation ? ("ended before file operation " + std::to_string(trial.stopAt)).c_str() : "killed",
                result.failure.c_str());
        }
    }
    PrintSummary(inFlight, strays);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu trials (%s) from seed %u with unsynced writes discarded, %d failed, %.0f s\n",
                static_cast<unsigned long long>(trials),
                eachOperation
                    ? ("ended before each file operation of " + trialsArgument.substr(5) + " operations").c_str()
                    : "killed at random moments",
                first, failures, seconds);
    return failures == 0 ? 0 : 1;
}
