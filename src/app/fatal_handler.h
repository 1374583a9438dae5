// The table layer's fatal report on the real terminal. InstallFatalHandler makes the
// layer's error handler (called for an error while error halting is on) leave the
// framework's screen, write the report at the top of the shell screen in yellow on
// black (a bell, then the rows: an empty line, "Program halted.", "Error # nnn (text)",
// the layer's message lines, "Press any key to continue." and 80 "-"), discard any keys
// typed before, wait for one key, put the cursor below the report and end the program
// with the code as exit code. The application's shut-down does not run.
#pragma once

#include <string>

#include "store/table/fatal_report.h"

namespace app {

// The report as the bytes that go to the terminal (escape sequences included).
std::string FatalReportScreenText(const store::table::FatalReport& report);
void InstallFatalHandler();

}  // namespace app
