// The crash loop: each trial starts the workload (crash_workload.cpp) on a fresh data file,
// kills it with SIGKILL at a random moment, then opens the table and its index again (the
// index may be rebuilt) and checks that
//   - the table passes its own open check;
//   - every operation the side file marks done is in the file and nothing else changed;
//     the operation in flight at the kill is either absent or whole (Undelete may have
//     recalled some records and not others);
//   - every record not marked deleted is found through the index under its name;
//   - the independent reader (plant_reader.py, dbfread) reads the same records.
// A kill inside an in-place rename, after the record is written and before the index has
// moved its key, leaves the old key: the index's open check compares every key with its
// record and rebuilds the index. "keep-names" leaves in-place renames out of the workload.
//   crash_loop WORKLOAD READER TRIALS [SEED|random [keep-names]]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "platform/codepage.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "store/table/index_hooks.h"
#include "store/table/table.h"
#include "support/run_command.h"
#include "workload_log.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStartRecords = 40;
const std::string kUnreadable = "(unreadable: ";

std::array<std::uint8_t, store::kPlantBufferSize> buffer{};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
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
        (void)store::table::ClearRecord();
        store::table::CurrentRecord().SetFieldText(store::kNameField, record.name);
        store::table::CurrentRecord().SetFieldText(store::kCommonNameField, record.common);
        (void)store::table::Append();
        if (record.deleted) (void)store::table::DeleteRec();
        model.push_back(record);
    }
    store::table::CloseDatabases();
    return model;
}

crash::Model ReadImage() {
    crash::Model image;
    store::table::SetDeleted(false);
    for (store::table::RecordNumber n = 1; n <= store::table::RecCount(); ++n) {
        if (store::table::GO(n) != 0) {
            image.push_back({kUnreadable + store::table::TakeErrorMessage() + ")", "", false});
            break;
        }
        image.push_back({Trimmed(store::table::FieldText(store::kNameField)),
                         Trimmed(store::table::FieldText(store::kCommonNameField)), store::table::Deleted()});
    }
    store::table::SetDeleted(true);
    return image;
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

std::string Unreachable(const crash::Model& image) {
    for (const crash::ModelRecord& r : image) {
        if (r.deleted) continue;
        if (store::index::FIND(platform::UpCaseText(r.name)) != 0 || !store::index::Found() ||
            Trimmed(store::table::FieldText(store::kNameField)) != r.name) {
            return r.name;
        }
    }
    return {};
}

std::string ReaderView(const std::string& reader, const fs::path& table) {
    return testing_support::RunCommand("/usr/bin/python3 '" + reader + "' '" + table.string() + "' 2>&1");
}

std::string ExpectedReaderView(const crash::Model& image) {
    std::vector<std::string> lines;
    for (const crash::ModelRecord& r : image) {
        lines.push_back(std::string(r.deleted ? "1" : "0") + "|" + r.name + "|" + r.common);
    }
    std::sort(lines.begin(), lines.end());
    std::string out = std::to_string(image.size()) + "\n";
    for (const std::string& line : lines) out += line + "\n";
    return out;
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

// One trial; an empty text when every check holds, else what failed.
std::string RunTrial(const Trial& t) {
    const fs::path dir =
        fs::temp_directory_path() / ("orva-crash-" + std::to_string(::getpid()) + "-" + std::to_string(t.seed));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path side = dir / "side.log";
    crash::Model model = WriteStartTable(dir);
    if (model.size() != kStartRecords) return "cannot write the start table";
    if (!RunAndKill(t, dir, side)) return "the workload failed by itself";

    const std::vector<crash::Operation> ops = crash::ParseLog(ReadAll(side));
    const crash::Operation* inFlight = nullptr;
    for (const crash::Operation& op : ops) {
        if (op.done) {
            crash::Apply(op, model);
        } else {
            inFlight = &op;
        }
    }
    crash::Model withInFlight = model;
    if (inFlight) crash::Apply(*inFlight, withInFlight);

    const store::OpenedTable opened = store::OpenTableAndIndex((dir / "PLANTS.DBF").string(), buffer, {});
    if (opened.code != 0) return "the table does not open: " + store::table::TakeErrorMessage();
    store::ErrorHaltOff checking;  // what the checks meet is reported here, not by the layer's handler
    const crash::Model image = ReadImage();
    std::string failure;
    const bool inFlightUndelete = inFlight && inFlight->verb == "UND";
    if (!image.empty() && image.back().name.starts_with(kUnreadable)) {
        failure = "a record cannot be read " + image.back().name + (inFlight ? ", in flight " + inFlight->verb : "");
    } else if (image != model && image != withInFlight && !(inFlightUndelete && PartlyRecalled(image, model))) {
        failure = "the records differ from the operations done (" + std::to_string(ops.size()) + " logged, " +
                  std::to_string(image.size()) + " records, " + std::to_string(model.size()) + " expected" +
                  (inFlight ? ", in flight " + inFlight->verb : std::string()) + ")";
    } else if (const std::string name = Unreachable(image); !name.empty()) {
        failure = name + " is not reachable through the index";
    }
    store::table::CloseDatabases();
    if (failure.empty()) {
        // A record appended by the operation in flight before the header counted it is read
        // by the reader and not by the table layer, which goes by the header's count.
        const std::string seen = ReaderView(t.reader, dir / "PLANTS.DBF");
        if (seen != ExpectedReaderView(image) && seen != ExpectedReaderView(withInFlight)) {
            failure = "the independent reader sees otherwise:\n" + seen;
        }
    }
    if (failure.empty()) fs::remove_all(dir);
    return failure.empty() ? failure : failure + " [kept in " + dir.string() + "]";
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
    for (int i = 0; i < trials; ++i) {
        const Trial trial{argv[1], argv[2], first + static_cast<unsigned>(i), random, keepNames};
        const std::string failure = RunTrial(trial);
        if (!failure.empty()) {
            ++failures;
            std::fprintf(stderr, "trial %d (seed %u): %s\n", i + 1, trial.seed, failure.c_str());
        }
    }
    std::printf("%d trials from seed %u, %d failed\n", trials, first, failures);
    return failures == 0 ? 0 : 1;
}
