// The crash loop: each trial starts the workload (crash_workload.cpp) on a fresh data file,
// kills it with SIGKILL at a random moment, then opens the table and its index again (the
// index may be rebuilt) and checks that
//   - the table passes its own open check;
//   - every operation the side file marks done is in the file and nothing else changed;
//     the operation in flight at the kill is either absent or whole (Undelete may have
//     recalled some records and not others);
//   - every record not marked deleted is found through the index under its name;
//   - the independent reader (plant_reader.py, dbfread) reads the same records;
//   - the other files the workload writes (lists, exports, the print file, the backup, the
//     history file) are whole, and no temporary is left that nothing cleans up
//     (written_files_check.h).
// An import in flight may have appended any first part of its records.
// A kill inside an in-place rename, after the record is written and before the index has
// moved its key, leaves the old key: the index's open check compares every key with its
// record and rebuilds the index. "keep-names" leaves in-place renames out of the workload.
// At the end it says how many trials killed each kind of operation in flight.
//   crash_loop WORKLOAD READER TRIALS [SEED|random [keep-names]]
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

// The model with the first `count` records of an import.
crash::Model WithImported(crash::Model model, const crash::Operation& import, std::size_t count) {
    const crash::Model imported = crash::ImportedRecords(import);
    model.insert(model.end(), imported.begin(), imported.begin() + static_cast<std::ptrdiff_t>(count));
    return model;
}

// What the table may hold: the operations done, and the one in flight not begun or whole;
// an Undelete may have recalled some records, an import appended a first part of its own.
bool Acceptable(const crash::Model& image, const crash::Model& model, const crash::Operation* inFlight) {
    if (image == model) return true;
    if (!inFlight) return false;
    if (inFlight->verb == "UND") return PartlyRecalled(image, model);
    if (inFlight->verb.starts_with("IMP")) {
        const std::size_t most = crash::ImportedRecords(*inFlight).size();
        return image.size() > model.size() && image.size() - model.size() <= most &&
               image == WithImported(model, *inFlight, image.size() - model.size());
    }
    crash::Model whole = model;
    crash::Apply(*inFlight, whole);
    return image == whole;
}

// What the independent reader may see beside the table's image: a record that the
// operation in flight appended before the header counted it is read by the reader and
// not by the table layer, which goes by the header's count (for an import, any of its
// records after those counted).
bool ReaderAgrees(const std::string& seen, const crash::Model& image, const crash::Model& model,
                  const crash::Operation* inFlight) {
    if (seen == crash::ExpectedReaderView(image)) return true;
    if (!inFlight) return false;
    if (inFlight->verb.starts_with("IMP")) {
        const std::size_t counted = image.size() - model.size();
        for (std::size_t n = counted + 1; n <= crash::ImportedRecords(*inFlight).size(); ++n) {
            if (seen == crash::ExpectedReaderView(WithImported(model, *inFlight, n))) return true;
        }
        return false;
    }
    crash::Model whole = model;
    crash::Apply(*inFlight, whole);
    return seen == crash::ExpectedReaderView(whole);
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

// The data file opened again (the index may be rebuilt): its records, their index keys and
// what the independent reader sees. model: the operations done.
std::string CheckDataFile(const fs::path& dir, const std::string& reader, const crash::Model& model,
                          const crash::Operation* inFlight) {
    const std::string inFlightText = inFlight ? ", in flight " + inFlight->verb : std::string();
    const store::OpenedTable opened = store::OpenTableAndIndex((dir / "PLANTS.DBF").string(), buffer, {});
    if (opened.code != 0) return "the table does not open: " + store::table::TakeErrorMessage();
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
    return ReaderAgrees(seen, image, model, inFlight) ? "" : "the independent reader sees otherwise:\n" + seen;
}

struct Trial {
    std::string workload;
    std::string reader;
    unsigned seed;
    std::mt19937& random;
    bool keepNames;
};

// Runs the workload until the kill; false when it ended by itself with a failure.
bool RunAndKill(const Trial& t, const fs::path& dir, const fs::path& side) {
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string seed = std::to_string(t.seed);
        const char* keep = t.keepNames ? "keep-names" : nullptr;
        ::execl(t.workload.c_str(), t.workload.c_str(), dir.c_str(), seed.c_str(), side.c_str(), keep, nullptr);
        std::_Exit(127);
    }
    const int delayMs = std::uniform_int_distribution<int>(5, 400)(t.random);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

struct TrialResult {
    std::string failure;  // empty when every check holds
    // The verb of the operation in flight at the kill; "(open)" while the workload opened
    // the table, "(none)" between two operations.
    std::string inFlight;
    std::vector<std::string> strays;  // the writers that left a temporary no open removes
};

TrialResult RunTrial(const Trial& t) {
    const fs::path dir =
        fs::temp_directory_path() / ("orva-crash-" + std::to_string(::getpid()) + "-" + std::to_string(t.seed));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path side = dir / "side.log";
    crash::Model model = WriteStartTable(dir);
    if (model.size() != kStartRecords) return {"cannot write the start table", {}, {}};
    if (!RunAndKill(t, dir, side)) return {"the workload failed by itself", {}, {}};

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
    if (result.failure.empty()) result.failure = CheckDataFile(dir, t.reader, model, inFlight);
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
        std::fprintf(stderr, "usage: crash_loop WORKLOAD READER TRIALS [SEED [keep-names]]\n");
        return 2;
    }
    const int trials = std::atoi(argv[3]);
    const bool seeded = argc > 4 && std::string(argv[4]) != "random";
    const unsigned first = seeded ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10))
                                  : static_cast<unsigned>(std::random_device{}());
    const bool keepNames = argc > 5 && std::string(argv[5]) == "keep-names";
    std::mt19937 random(first);
    int failures = 0;
    std::map<std::string, int> inFlight;
    std::map<std::string, int> strays;
    for (int i = 0; i < trials; ++i) {
        const Trial trial{argv[1], argv[2], first + static_cast<unsigned>(i), random, keepNames};
        const TrialResult result = RunTrial(trial);
        ++inFlight[result.inFlight];
        for (const std::string& verb : result.strays) ++strays[verb];
        if (!result.failure.empty()) {
            ++failures;
            std::fprintf(stderr, "trial %d (seed %u): %s\n", i + 1, trial.seed, result.failure.c_str());
        }
    }
    PrintSummary(inFlight, strays);
    std::printf("%d trials from seed %u, %d failed\n", trials, first, failures);
    return failures == 0 ? 0 : 1;
}
