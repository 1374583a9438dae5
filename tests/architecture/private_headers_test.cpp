// The headers that src/README.md's ```private block keeps to their folders: an include of
// one from any other folder under src/ fails, naming file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "source_tree.h"

namespace {

namespace fs = std::filesystem;

using architecture::kSourceDir;

bool InFolder(const std::string& directory, const std::string& folder) {
    return directory == folder || directory.starts_with(folder + "/");
}

TEST(PrivateHeaders, AreIncludedOnlyInsideTheirFolders) {
    // header -> the folders (with their subfolders) whose files may include it
    const std::map<std::string, std::set<std::string>> keptTo = architecture::ReadReadmeBlock("private");
    ASSERT_FALSE(keptTo.empty()) << "src/README.md has no ```private block";
    for (const auto& [header, folders] : keptTo) {
        EXPECT_TRUE(fs::exists(kSourceDir / header)) << "src/README.md keeps " << header << ", which does not exist";
    }
    for (const fs::path& file : architecture::SourceFiles(std::regex(R"(.*\.(h|cpp))"))) {
        const std::string directory = architecture::DirectoryOf(file);
        const std::string shown = fs::relative(file, kSourceDir.parent_path()).generic_string();
        architecture::ForEachInclude(file, [&](int number, const std::string& included) {
            const auto kept = keptTo.find(included);
            if (kept == keptTo.end()) return;
            bool inside = false;
            for (const std::string& folder : kept->second) inside = inside || InFolder(directory, folder);
            EXPECT_TRUE(inside) << shown << ":" << number << " includes " << included
                                << ", which is private to its folder";
        });
    }
}

}  // namespace
