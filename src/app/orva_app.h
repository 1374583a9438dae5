// TOrvaApp: the ORVA application object, on the chain TApplication -> TQueuedApp (the
// playback queue) -> TDemoApp (the demo script) -> TOrvaApp.
//   Construction: the history block gets 8192 bytes, the framework builds the desktop,
//     the status line (STATUSLINE_1, on the last row) and the menu bar (MENUBAR_1), then
//     StartUp: the command states, the hint list, and either the data file named by the
//     command-line arguments or the About box, which the first time leads on to the Open
//     dialog. A named file that does not exist is reported in a box, and the start goes
//     on as one without a name (About, then Open).
//   GetEvent filters every event: Alt-F1 and cmHelp open help (not while help is shown),
//     a right click becomes cmClose for the window or dialog in front (not for a record
//     form, whose typing it would throw away: there it does nothing), and in the help
//     window every click counts as a double click.
//   HandleEvent: the framework first, then the program's command table (CommandTable, in
//     app/command_table.cpp): one action for each command of the registry in
//     session/commands.h, no more and no fewer (the build checks it). Before each action
//     the Plant List hears that a command begins, so that Undo reverts a command's
//     changes to the list as one.
//   Idle: the demo's step, then the Plant List's (a lapsed type-ahead text goes).
//   The application owns the program state (session/program_state.h) and lends it to the
//     commands; the data-file part is written only through its DataFileCommands.
//   ShutDown (also run by destruction, once is enough): an output file still set is
//     closed, an open data file is closed, the hint list freed and the memory report disarmed. A failure
//     to save the choice lists is kept in ShutDownFailure for the caller, who reports it once
//     the terminal is back (after a quit from outside, SIGTERM or SIGHUP, no box could be
//     seen) and ends with exit status 1.
// The resource file must hold MENUBAR_1, STATUSLINE_1 and HINT_1 (HasRequiredResources).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/program_files.h"
#include "datafile/data_file.h"
#include "demo/demo_app.h"
#include "framework/resource.h"
#include "platform/clock.h"
#include "print/output_device.h"
#include "search/characteristics_command.h"
#include "session/commands.h"
#include "session/program_state.h"

namespace app {

bool HasRequiredResources(const TResourceFile& resources);

// The file argument: the arguments before the first option ("-..."), joined with blanks.
std::string FileArgument(const std::vector<std::string>& args);

struct TOrvaAppOptions {
    demo::TDemoPlayer::Clock clock;           // time of day in ms; default the system clock
    std::function<platform::Date()> today;    // default the system date
};

class TOrvaApp : public demo::TDemoApp {
public:
    TOrvaApp(TScreenDriver& driver, const TResourceFile& resources, ProgramFiles files,
             std::vector<std::string> args, TOrvaAppOptions options = {});
    ~TOrvaApp() override;

    std::unique_ptr<TStatusLine> InitStatusLine(TRect bounds) override;
    std::unique_ptr<TMenuBar> InitMenuBar(TRect bounds) override;
    void GetEvent(TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    void Idle() override;
    void OutOfMemory() override;

    virtual void StartUp();
    virtual void ShutDown();
    const std::string& ShutDownFailure() const { return shutDownFailure_; }

    const TResourceFile& Resources() const { return resources_; }
    const ProgramFiles& Files() const { return files_; }
    const session::ProgramState& State() const { return state_; }

    struct CommandAction {
        std::uint16_t command;
        void (*run)(TOrvaApp& app);
    };
    static std::span<const CommandAction> CommandTable();

private:
    // Runs the command table's action for cmd; false when cmd is not in the table.
    bool RunCommand(std::uint16_t cmd);
    void About();
    // The box that says the start-up file was not found, once, before the first About box.
    void ReportMissingStartUpFile();
    void Demo();
    void SelectPalette(int palette);
    void ToggleVideoMode();
    // Video Mode is there while the terminal has at least 43 rows and colours; when it goes,
    // a choice of 25 rows goes with it.
    void JudgeVideoMode();
    void ScreenResized() override { JudgeVideoMode(); }

    const TResourceFile& resources_;
    ProgramFiles files_;
    std::vector<std::string> args_;
    std::function<platform::Date()> today_;
    session::ProgramState state_;
    datafile::DataFileCommands dataFiles_;
    print::OutputDevice output_;  // printing and the registration form
    search::LastCriteria lastCriteria_;  // the characteristics form opens with them
    std::string shutDownFailure_;
    std::string missingStartUpFile_;  // the name the command line gave, in CP437, until it is reported
};

}  // namespace app
