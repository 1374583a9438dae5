/*
 * Gives the table layer an error handler that shows the report on the terminal and ends the
 * process. The handler and FatalReportScreenText both take their rows from ReportRows, so the two
 * agree.
 */
#include "app/fatal_handler.h"

#include <cstdlib>
#include <vector>

#include "framework/drivers/terminal_driver.h"

namespace app {
namespace {

constexpr std::uint8_t kYellowOnBlack = 0x0E;

std::vector<std::string> ReportRows(const store::table::FatalReport& report) {
    std::vector<std::string> rows = report.lines;
    rows.push_back(report.prompt);
    rows.push_back(report.rule);
    return rows;
}

void ShowFatalReport(store::table::TableCode code, std::string message) {
    // Must come first: the report belongs on the shell's screen, not on the framework's.
    RestoreTerminal();
    const store::table::FatalReport report = store::table::ComposeFatalReport(code, message);
    WriteReportScreen(ReportRows(report), report.windowRows, kYellowOnBlack);
    WaitForOneKey();
    // std::exit does not unwind the stack, so destructors of objects in the calling functions do
    // not run.
    std::exit(store::table::FatalExitCode(code));
}

}  // namespace

std::string FatalReportScreenText(const store::table::FatalReport& report) {
    return ReportScreenText(ReportRows(report), report.windowRows, kYellowOnBlack);
}

void InstallFatalHandler() { store::table::SetFatalHandler(ShowFatalReport); }

}  // namespace app
