// The manual page doc/dovuza.1 passes mandoc's lint, names every environment variable that
// the program reads and every exit status that the program's code names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "source_tree.h"

namespace {

namespace fs = std::filesystem;

using architecture::kSourceDir;
using architecture::ReadText;

// Holds the manual to the code in one direction: names found in the sources must stand in the
// page, while extra entries in the page pass. One test runs mandoc through a shell; the other
// gathers names by regex from the joined sources and looks them up in the page's sections.
const fs::path kManualPage = kSourceDir.parent_path() / "doc/dovuza.1";

// The text of the section .SH NAME up to the next .SH.
std::string Section(const std::string& page, const std::string& name) {
    const std::size_t start = page.find("\n.SH " + name + "\n");
    if (start == std::string::npos) return "";
    // Searching from start + 1 steps past this heading's own newline; from start, the same heading
    // would match again and the section come out empty. The last section runs to the end of the
    // page.
    const std::size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Every source file under src/, each read once.
std::string AllSources() {
    std::string all;
    for (const auto& entry : fs::recursive_directory_iterator(kSourceDir)) {
        const fs::path& p = entry.path();
        if (p.extension() == ".cpp" || p.extension() == ".h") all += ReadText(p);
    }
    return all;
}

TEST(ManualPage, PassesMandocLint) {
    const std::string command = "mandoc -Tlint -W style " + kManualPage.string() + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> out(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_TRUE(out);
    std::string said;
    char chunk[512];
    while (std::fgets(chunk, sizeof chunk, out.get())) said += chunk;
    // release() gives up ownership, so the deleter does not close the stream a second time. The
    // output is read to its end first, and it explains a nonzero status.
    EXPECT_EQ(::pclose(out.release()), 0) << said;
    EXPECT_EQ(said, "");
}

TEST(ManualPage, NamesEveryEnvironmentVariableAndExitStatus) {
    const std::string page = ReadText(kManualPage);
    const std::string sources = AllSources();
    const std::string environment = Section(page, "ENVIRONMENT");
    ASSERT_FALSE(environment.empty());
    std::set<std::string> variables;
    const std::regex read(R"re((?:GetEnv|getenv)\("([A-Z][A-Z0-9_]*)"\))re");
    for (std::sregex_iterator m(sources.begin(), sources.end(), read), end; m != end; ++m) variables.insert((*m)[1]);
    // The pattern above needs a closing parenthesis right after the literal, so a name built with
    // + escapes it and its three forms are added by hand.
    if (sources.find("GetEnv(\"ORVA_LPT\" +") != std::string::npos)
        variables.insert({"ORVA_LPT1", "ORVA_LPT2", "ORVA_LPT3"});
    // A name known to be read: if the pattern stopped matching, the loop below would otherwise
    // pass on too few names.
    EXPECT_TRUE(variables.count("ORVA_LPT_ENCODING"));
    for (const std::string& name : variables) {
        EXPECT_TRUE(std::regex_search(environment, std::regex("\\b" + name + "\\b")))
            << name << " is not in ENVIRONMENT";
    }

    const std::string statuses = Section(page, "EXIT STATUS");
    const std::regex named(R"(ExitCode = (\d+);)");
    int count = 0;
    for (std::sregex_iterator m(sources.begin(), sources.end(), named), end; m != end; ++m, ++count) {
        EXPECT_NE(statuses.find("\n.B " + (*m)[1].str() + "\n"), std::string::npos) << "exit status " << (*m)[1];
    }
    EXPECT_GE(count, 2);
    EXPECT_NE(statuses.find("\n.B 0\n"), std::string::npos);
}

}  // namespace
