// The checked-out tree as the architecture tests read it: the src/ folder, a whole text
// file, a named block of src/README.md, its source files and their include lines.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace architecture {

inline const std::filesystem::path kSourceDir = ORVA_SOURCE_DIR;

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines "name: word word ..." of the block that src/README.md opens with ```<block>,
// as name -> its words; a line without a colon fails the calling test.
inline std::map<std::string, std::set<std::string>> ReadReadmeBlock(const std::string& block) {
    std::map<std::string, std::set<std::string>> lines;
    std::istringstream text(ReadText(kSourceDir / "README.md"));
    std::string line;
    bool inBlock = false;
    while (std::getline(text, line)) {
        if (line.starts_with("```")) {
            if (inBlock) break;
            inBlock = line == "```" + block;
            continue;
        }
        if (!inBlock || line.empty()) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) {
            ADD_FAILURE() << "src/README.md: a line of the " << block << " block without a colon: " << line;
            continue;
        }
        std::set<std::string>& words = lines[line.substr(0, colon)];
        std::istringstream rest(line.substr(colon + 1));
        for (std::string word; rest >> word;) words.insert(word);
    }
    return lines;
}

// The files under src/ whose names match, sorted.
inline std::vector<std::filesystem::path> SourceFiles(const std::regex& name) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceDir)) {
        if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), name)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The directory of a file under src/, relative to src/ ("" at its top).
inline std::string DirectoryOf(const std::filesystem::path& file) {
    const std::string directory = std::filesystem::relative(file.parent_path(), kSourceDir).generic_string();
    return directory == "." ? std::string() : directory;
}

// Calls found(line number, included path) for every #include "..." line of file.
inline void ForEachInclude(const std::filesystem::path& file,
                           const std::function<void(int number, const std::string& included)>& found) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::istringstream lines(ReadText(file));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        if (std::regex_search(line, m, include)) found(number, m[1].str());
    }
}

}  // namespace architecture
