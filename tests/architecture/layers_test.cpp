// The layer table of src/README.md holds: every include line under src/ and every link line
// of the folders' CMakeLists.txt goes along an allowed arrow, and the arrows have no cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "source_tree.h"

namespace {

namespace fs = std::filesystem;

using architecture::kSourceDir;
using architecture::ReadText;

// folder -> the folders it may use directly, from the ```layers block of src/README.md.
using Arrows = std::map<std::string, std::set<std::string>>;

Arrows ReadArrows() { return architecture::ReadReadmeBlock("layers"); }

// Everything a folder may use: the arrows followed to their ends. A folder met again on
// the way it is being expanded is a cycle.
std::set<std::string> Reachable(const Arrows& arrows, const std::string& from, std::vector<std::string>& path) {
    std::set<std::string> reached;
    path.push_back(from);
    // A folder without a line of its own counts as one that uses nothing; SetUp reports it
    // separately.
    const auto it = arrows.find(from);
    if (it != arrows.end()) {
        for (const std::string& next : it->second) {
            // path holds only the chain now being expanded, not every folder visited. With a -> b
            // -> d and a -> c -> d, d is met twice without being a cycle. Skipping the repeated
            // folder is also what ends the recursion when there is a cycle.
            if (std::find(path.begin(), path.end(), next) != path.end()) {
                std::string cycle;
                for (const std::string& f : path) cycle += f + " -> ";
                ADD_FAILURE() << "the layer table has a cycle: " << cycle << next;
                continue;
            }
            reached.insert(next);
            const std::set<std::string> further = Reachable(arrows, next, path);
            reached.insert(further.begin(), further.end());
        }
    }
    // Undoes the push above, so that the caller's next neighbour is expanded with the caller's own
    // chain.
    path.pop_back();
    return reached;
}

// The folder of the table that a path under src/ belongs to: the longest folder name that
// is a prefix of its directory ("main" for the files at the top of src/).
std::string FolderOf(const Arrows& arrows, const std::string& directory) {
    // An empty result means that no folder of the table holds the directory; callers have to test
    // for it.
    std::string best = directory.empty() ? "main" : "";
    for (const auto& [folder, uses] : arrows) {
        // The added slash keeps a folder "store" from claiming "storefront/x". With both "store"
        // and "store/table" in the table, "store/table/x" goes to the longer one and "store/index"
        // to "store".
        if ((directory == folder || directory.starts_with(folder + "/")) && folder.size() > best.size()) best = folder;
    }
    return best;
}

class Layers : public ::testing::Test {
protected:
    void SetUp() override {
        arrows = ReadArrows();
        ASSERT_FALSE(arrows.empty()) << "src/README.md has no ```layers block";
        for (const auto& [folder, uses] : arrows) {
            for (const std::string& used : uses) {
                EXPECT_TRUE(arrows.contains(used)) << folder << " uses " << used << ", which has no line of its own";
            }
            std::vector<std::string> path;
            allowed[folder] = Reachable(arrows, folder, path);
        }
    }
    bool MayUse(const std::string& from, const std::string& to) const {
        return from == to || (allowed.contains(from) && allowed.at(from).contains(to));
    }

    Arrows arrows;
    // Folder -> all it may use, directly or through others; filled by SetUp from arrows.
    std::map<std::string, std::set<std::string>> allowed;
};

TEST_F(Layers, EveryIncludeGoesAlongAnArrow) {
    for (const fs::path& file : architecture::SourceFiles(std::regex(R"(.*\.(h|cpp))"))) {
        const std::string from = FolderOf(arrows, architecture::DirectoryOf(file));
        const std::string shown = fs::relative(file, kSourceDir.parent_path()).generic_string();
        ASSERT_FALSE(from.empty()) << shown << " is in a folder that the layer table does not name";
        architecture::ForEachInclude(file, [&](int number, const std::string& included) {
            const std::string to = FolderOf(arrows, fs::path(included).parent_path().generic_string());
            EXPECT_FALSE(to.empty()) << shown << ":" << number << " includes " << included << " from outside the table";
            if (!to.empty()) {
                EXPECT_TRUE(MayUse(from, to))
                    << shown << ":" << number << " includes " << included << ": " << from << " may not use " << to;
            }
        });
    }
}

TEST_F(Layers, EveryLinkGoesAlongAnArrow) {
    // The library each folder builds, then the libraries each one links.
    std::map<std::string, std::string> folderOfLibrary{{"dovuza", "main"}};
    const std::regex library(R"((?:add_library|add_executable)\((orva_\w+|dovuza)\b)");
    const std::regex link(R"(target_link_libraries\((\w+)([^)]*)\))");
    const std::regex linked(R"(\borva_\w+)");
    std::vector<fs::path> lists = architecture::SourceFiles(std::regex("CMakeLists.txt"));
    for (const fs::path& list : lists) {
        const std::string text = ReadText(list);
        for (std::sregex_iterator m(text.begin(), text.end(), library), end; m != end; ++m) {
            if ((*m)[1] != "dovuza") folderOfLibrary[(*m)[1]] = FolderOf(arrows, architecture::DirectoryOf(list));
        }
    }
    for (const fs::path& list : lists) {
        const std::string text = ReadText(list);
        const std::string shown = fs::relative(list, kSourceDir.parent_path()).generic_string();
        for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m) {
            const std::string from = folderOfLibrary[(*m)[1]];
            const std::string libs = (*m)[2];
            for (std::sregex_iterator l(libs.begin(), libs.end(), linked); l != end; ++l) {
                const std::string to = folderOfLibrary[l->str()];
                EXPECT_TRUE(MayUse(from, to)) << shown << ": " << (*m)[1] << " links " << l->str() << ": " << from
                                              << " may not use " << to;
            }
        }
    }
}

}  // namespace
