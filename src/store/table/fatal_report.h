// The fatal report of the table layer: what the error handler shows when an error occurs
// while error halting is on, in its own wording (a table that differs from DBFError's).
// The default handler, used until the application installs its own, writes the report
// to standard error and ends the program with the code as exit code (codes above 255,
// which an exit status cannot carry, become 255).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/table/layer_state.h"

namespace store::table {

struct FatalReport {
    // An empty line, "Program halted.", "Error # nnn (text)", then the message's lines.
    std::vector<std::string> lines;
    std::string prompt = "Press any key to continue.";
    std::string rule = std::string(80, '-');
    // The report's rows: the message lines + 5 (empty line, halted, error, prompt, rule).
    int windowRows = 0;
};

std::string_view FatalReportText(TableCode code);  // "Undefined error" for unknown codes
FatalReport ComposeFatalReport(TableCode code, std::string_view message);
[[nodiscard]] int FatalExitCode(TableCode code);

[[noreturn]] void DefaultFatalHandler(TableCode code, std::string message);

}  // namespace store::table
