// TOrvaApp: the ORVA application object, on the chain TApplication -> TQueuedApp (the
// playback queue) -> TDemoApp (the demo script) -> TOrvaApp.
//   Construction: the history block gets 8192 bytes, the framework builds the desktop,
//     the status line (STATUSLINE_1, on the last row) and the menu bar (MENUBAR_1), then
//     StartUp: the command states, the hint list, and either the data file named by the
//     command-line arguments (never a message when it does not exist) or the About box,
//     which the first time leads on to the Open dialog.
//   GetEvent filters every event: Alt-F1 and cmHelp open help (not while help is shown),
//     a right click becomes cmClose for the window or dialog in front, and in the help
//     window every click counts as a double click.
//   HandleEvent: the framework first, then the program's command table.
//   Destruction: ShutDown (an open data file is closed, the hint list freed and the
//     memory report disarmed), then the demo and framework layers.
// The resource file must hold MENUBAR_1, STATUSLINE_1 and HINT_1 (HasRequiredResources).
#pragma once

#include <string>
#include <vector>

#include "app/program_files.h"
#include "demo/demo_app.h"
#include "framework/resource.h"
#include "platform/clock.h"

namespace app {

bool HasRequiredResources(const TResourceFile& resources);

// The file argument: the arguments before the first option ("-..."), joined with blanks.
std::string FileArgument(const std::vector<std::string>& args);

struct TOrvaAppOptions {
    demo::TDemoPlayer::Clock clock;           // time of day in ms; default the system clock
    std::function<platform::Date()> today;    // default the system date
};

class TOrvaApp : public TDemoApp {
public:
    TOrvaApp(TScreenDriver& driver, const TResourceFile& resources, ProgramFiles files,
             std::vector<std::string> args, TOrvaAppOptions options = {});
    ~TOrvaApp() override;

    std::unique_ptr<TStatusLine> InitStatusLine(TRect bounds) override;
    std::unique_ptr<TMenuBar> InitMenuBar(TRect bounds) override;
    void GetEvent(TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    void OutOfMemory() override;

    virtual void StartUp();
    virtual void ShutDown();

    const TResourceFile& Resources() const { return resources_; }
    const ProgramFiles& Files() const { return files_; }

private:
    // Runs the command table's action for cmd; false when cmd is not in the table.
    bool RunCommand(std::uint16_t cmd);
    void About();
    void Demo();
    void SelectPalette(int palette);
    void ToggleVideoMode();

    const TResourceFile& resources_;
    ProgramFiles files_;
    std::vector<std::string> args_;
    std::function<platform::Date()> today_;
};

}  // namespace app
