// The help contexts that the code names (src/session/help_contexts.h) and those of the menu
// bar (resources/menus.txt) have a hint in HINT_1 (resources/hints.txt) and a help topic
// (resources/help/), and no other source file defines a help context of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "source_tree.h"

namespace {

namespace fs = std::filesystem;

using architecture::kSourceDir;
using architecture::ReadText;

const fs::path kResourceDir = ORVA_RESOURCE_DIR;

// Collects the first capture group of each match, split at commas, so "12,15" gives 12 and 15 and
// a single number passes through as a list of one. Pattern authors must let only digits and commas
// into that group, since std::stoi throws on anything that does not begin as a number.
std::set<int> Numbers(const std::string& text, const std::regex& pattern) {
    std::set<int> numbers;
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m) {
        std::istringstream list((*m)[1].str());
        for (std::string n; std::getline(list, n, ',');) numbers.insert(std::stoi(n));
    }
    return numbers;
}

// The keys of HINT_1 and the contexts that the help texts give topics.
std::set<int> Hints() { return Numbers(ReadText(kResourceDir / "hints.txt"), std::regex(R"((?:^|\n)\s+(\d+)\s+")")); }

std::set<int> Topics() {
    std::set<int> topics;
    for (const auto& entry : fs::directory_iterator(kResourceDir / "help")) {
        if (entry.path().extension() != ".txt") continue;
        const std::set<int> more = Numbers(ReadText(entry.path()), std::regex(R"((?:^|\n)\.topic ([0-9,]+))"));
        topics.insert(more.begin(), more.end());
    }
    return topics;
}

void ExpectHintAndTopic(const std::vector<std::pair<std::string, int>>& contexts) {
    const std::set<int> hints = Hints();
    const std::set<int> topics = Topics();
    for (const auto& [name, context] : contexts) {
        EXPECT_TRUE(hints.contains(context)) << name << " = " << context << " has no hint in resources/hints.txt";
        EXPECT_TRUE(topics.contains(context)) << name << " = " << context << " has no topic in resources/help";
    }
}

TEST(HelpContexts, EachNamedContextHasAHintAndATopic) {
    const std::string header = ReadText(kSourceDir / "session/help_contexts.h");
    std::vector<std::pair<std::string, int>> named;
    const std::regex definition(R"((hc\w+) = (\d+);)");
    for (std::sregex_iterator m(header.begin(), header.end(), definition), end; m != end; ++m) {
        named.emplace_back((*m)[1], std::stoi((*m)[2]));
    }
    ASSERT_FALSE(named.empty());
    ExpectHintAndTopic(named);
}

// Every item and submenu of the menu bar carries its context as "help N".
TEST(HelpContexts, EachMenuContextHasAHintAndATopic) {
    const std::string menus = ReadText(kResourceDir / "menus.txt");
    std::vector<std::pair<std::string, int>> contexts;
    const std::regex entry(R"(((?:item|submenu) "[^"]*")[^\n]* help (\d+))");
    for (std::sregex_iterator m(menus.begin(), menus.end(), entry), end; m != end; ++m) {
        contexts.emplace_back((*m)[1], std::stoi((*m)[2]));
    }
    ASSERT_FALSE(contexts.empty());
    ExpectHintAndTopic(contexts);
}

TEST(HelpContexts, NoOtherSourceDefinesOne) {
    // The framework's own two (no context, dragging) live with its commands.
    const std::set<fs::path> homes = {kSourceDir / "session/help_contexts.h", kSourceDir / "framework/commands.h"};
    // Looser about spaces than the pattern above, but a digit must follow the equals sign: hcName
    // = 5 matches, hcName == 5 and hcName = hcOther do not.
    const std::regex definition(R"(\bhc[A-Z]\w*\s*=\s*\d)");
    for (const auto& entry : fs::recursive_directory_iterator(kSourceDir)) {
        const fs::path& file = entry.path();
        if (!entry.is_regular_file() || homes.contains(file)) continue;
        if (file.extension() != ".h" && file.extension() != ".cpp") continue;
        std::istringstream lines(ReadText(file));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            EXPECT_FALSE(std::regex_search(line, definition))
                << fs::relative(file, kSourceDir.parent_path()).generic_string() << ":" << number << ": " << line;
        }
    }
}

}  // namespace
