// The checked-out tree as the architecture tests read it: the src/ folder and a whole
// text file.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace architecture {

inline const std::filesystem::path kSourceDir = ORVA_SOURCE_DIR;

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace architecture
