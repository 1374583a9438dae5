// Every package, library and program that the CMake files look for is installed by
// scripts/install-deps: those of the program's build (src/, tools/, data/, the top file) by its
// run list, those of tests/ and bench/ by its test list. A fresh machine then builds with the
// script alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "source_tree.h"

namespace {

namespace fs = std::filesystem;

using architecture::ReadText;

const fs::path kTreeDir = fs::path(ORVA_SOURCE_DIR).parent_path();

// What CMake looks for, by the name it looks for, and the Debian packages that bring it
// (none: the C library and the compiler bring it). GTest's targets include GTest::gmock,
// which Debian packages on its own.
const std::map<std::string, std::vector<std::string>> kPackagesOf = {
    {"Threads", {}},
    {"PkgConfig", {"pkg-config"}},
    {"ncursesw", {"libncurses-dev"}},
    {"GTest", {"libgtest-dev", "libgmock-dev"}},
    {"benchmark", {"libbenchmark-dev"}},
    {"SQLite3", {"libsqlite3-dev"}},
    {"shp", {"libshp-dev"}},
    {"tmux", {"tmux"}},
};

std::set<std::string> Listed(const std::string& list) {
    const std::string command = "sh " + (kTreeDir / "scripts/install-deps").string() + " --list " + list;
    std::unique_ptr<FILE, int (*)(FILE*)> out(::popen(command.c_str(), "r"), ::pclose);
    std::set<std::string> packages;
    if (!out) return packages;
    char line[256];
    while (std::fgets(line, sizeof line, out.get())) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
        packages.insert(name);
    }
    return packages;
}

struct Lookup {
    std::string name;
    std::string where;  // file:line
    bool forTests;
};

// find_package(NAME, pkg_check_modules(VAR [options] MODULE, find_program(VAR NAME and
// find_library(VAR NAME in every CMake file of the tree outside the build folders.
std::vector<Lookup> Lookups() {
    const std::regex lookup(
        R"(\b(?:find_package\(\s*(\w+)|pkg_check_modules\(\s*\w+(?:\s+(?:REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL))*\s+([\w.+-]+)|find_(?:program|library)\(\s*\w+\s+([\w.+-]+)))");
    std::vector<Lookup> found;
    for (const fs::path top : {"CMakeLists.txt", "src", "tools", "data", "tests", "bench"}) {
        const fs::path root = kTreeDir / top;
        std::vector<fs::path> files;
        if (fs::is_regular_file(root)) files.push_back(root);
        if (fs::is_directory(root)) {
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                const fs::path& p = entry.path();
                if (p.filename() == "CMakeLists.txt" || p.extension() == ".cmake") files.push_back(p);
            }
        }
        const bool forTests = top == "tests" || top == "bench";
        for (const fs::path& file : files) {
            std::istringstream text(ReadText(file));
            int number = 0;
            for (std::string line; std::getline(text, line);) {
                ++number;
                if (line.find('#') != std::string::npos) line.erase(line.find('#'));
                for (std::sregex_iterator m(line.begin(), line.end(), lookup), end; m != end; ++m) {
                    std::string name = (*m)[1].matched ? (*m)[1] : (*m)[2].matched ? (*m)[2] : (*m)[3];
                    found.push_back(
                        {name, fs::relative(file, kTreeDir).string() + ":" + std::to_string(number), forTests});
                }
            }
        }
    }
    return found;
}

TEST(BuildPackages, EveryLookupOfTheCMakeFilesIsInstalledByTheRightList) {
    const std::set<std::string> run = Listed("run");
    const std::set<std::string> test = Listed("test");
    ASSERT_TRUE(run.count("cmake")) << "scripts/install-deps --list run printed no cmake";
    for (const std::string& p : run) EXPECT_TRUE(test.count(p)) << p << ": the test list must hold the run list";

    const std::vector<Lookup> lookups = Lookups();
    ASSERT_GT(lookups.size(), 3U);
    for (const Lookup& l : lookups) {
        const auto known = kPackagesOf.find(l.name);
        if (known == kPackagesOf.end()) {
            ADD_FAILURE() << l.where << ": " << l.name
                          << " is looked for; name its package here and list it in scripts/install-deps";
            continue;
        }
        const std::set<std::string>& list = l.forTests ? test : run;
        for (const std::string& package : known->second) {
            EXPECT_TRUE(list.count(package)) << l.where << ": " << l.name << " needs " << package << " in the "
                                             << (l.forTests ? "test" : "run") << " list of scripts/install-deps";
        }
    }
}

}  // namespace
