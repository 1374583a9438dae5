// dovuza: the ORVA plant database. `dovuza [data file]` opens the data file named by
// the arguments (case-blind, ".DBF" added), or shows the About box and the Open dialog.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/fatal_handler.h"
#include "app/orva_app.h"
#include "app/program_files.h"
#include "app/termination.h"
#include "framework/drivers/terminal_driver.h"
#include "framework/msgbox.h"
#include "platform/system.h"

int main(int argc, char** argv) {
    app::CommandLine line = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case app::CommandLine::Action::Help:
        case app::CommandLine::Action::Version: std::fputs(line.message.c_str(), stdout); return 0;
        case app::CommandLine::Action::UsageError: std::fputs(line.message.c_str(), stderr); return app::kUsageExitCode;
        case app::CommandLine::Action::Run: break;
    }

    platform::SetUpHeapForLargeTables();
    app::InstallTerminationHandler();
    app::InstallFatalHandler();
    const app::ProgramFiles files = app::LocateProgramFiles(platform::ProgramPath());
    std::string resourceError;
    const auto resources = app::OpenResourceFile(files, &resourceError);
    if (!resources || !app::HasRequiredResources(*resources)) {
        app::ReportResourceFailure(app::ResourceFailureReason(files, resources ? "" : resourceError));
        return app::kResourceFailureExitCode;
    }

    std::string terminalFailure;
    auto driver = TTerminalDriver::Create(terminalFailure);
    if (!driver) {
        std::fprintf(stderr, "dovuza: %s\n", terminalFailure.c_str());
        return 1;
    }
    int exitCode = 0;
    std::string shutDownFailure;
    {
        app::TOrvaApp application(*driver, *resources, files, std::move(line.fileWords));
        if (application.QueueReady()) {
            application.Run();
        } else {
            messageBox("Not enough memory to build event queue.", mfError | mfOKButton);
            exitCode = 1;
        }
        IgnoreQuitSignals();  // the shut-down finishes whatever the terminal does meanwhile
        application.ShutDown();
        shutDownFailure = application.ShutDownFailure();
    }
    driver.reset();  // the user's terminal is back: the failure goes here too (a box may not have been seen)
    if (!shutDownFailure.empty()) {
        std::replace(shutDownFailure.begin(), shutDownFailure.end(), '\n', ' ');  // one line on the terminal
        std::fprintf(stderr, "dovuza: the choice lists were not saved. %s\n", shutDownFailure.c_str());
        exitCode = 1;
    }
    return exitCode;
}
