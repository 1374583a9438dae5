/*
 * Starts the application, filters its events, runs its commands and shuts it down. The constructor
 * has the framework build the screen from the resource file, then StartUp opens the named data
 * file or queues the About command. From then on GetEvent takes out the help keys and right
 * clicks, and HandleEvent offers a command to the framework first and to RunCommand second. The
 * commands share state_, and ShutDown closes what they left open.
 */
#include "app/orva_app.h"

#include "about/about_dialog.h"
#include "app/help.h"
#include "app/orva_status_line.h"
#include "app/termination.h"
#include "editing/record_dialog.h"
#include "framework/controls.h"
#include "framework/history_block.h"
#include "framework/keys.h"
#include "framework/menu.h"
#include "framework/msgbox.h"
#include "platform/paths.h"
#include "session/command_states.h"
#include "session/commands.h"
#include "session/exec_dialog.h"
#include "session/help_contexts.h"
#include "store/table/layer_state.h"
#include "views/window_messages.h"

namespace app {
namespace {

constexpr const char* kMenuBarName = "MENUBAR_1";
constexpr const char* kStatusLineName = "STATUSLINE_1";
constexpr const char* kHintListName = "HINT_1";
constexpr int kVideoModeMinRows = 43;

}  // namespace

// Loads the three resources only to see that they exist and discards them. InitStatusLine and
// InitMenuBar load theirs again and fall back to an empty line or menu.
bool HasRequiredResources(const TResourceFile& resources) {
    return resources.LoadMenu(kMenuBarName) && resources.LoadStatusLine(kStatusLineName) &&
           resources.LoadStringList(kHintListName);
}

std::string FileArgument(const std::vector<std::string>& args) {
    std::string joined;
    for (const std::string& arg : args) {
        // Stops at the first option instead of skipping it: "my", "plants", "-x", "y" gives "my
        // plants".
        if (!arg.empty() && arg[0] == '-') break;
        if (!joined.empty()) joined += ' ';
        joined += arg;
    }
    return joined;
}

TOrvaApp::TOrvaApp(TScreenDriver& driver, const TResourceFile& resources, ProgramFiles files,
                   std::vector<std::string> args, TOrvaAppOptions options)
    : demo::TDemoApp(driver, options.clock),
      resources_(resources),
      files_(std::move(files)),
      args_(std::move(args)),
      today_(options.today ? std::move(options.today) : std::function<platform::Date()>(platform::Today)),
      dataFiles_(state_.dataFile, state_.recordBuffer, resources_, options.clock) {
    // Init is called here and not in a base constructor, because only now do virtual calls reach
    // this class's InitStatusLine and InitMenuBar. StartUp needs the finished screen and so comes
    // last.
    ArmMemoryReport();
    SetHistorySize(session::kHistorySize);
    Init();
    StartUp();
}

TOrvaApp::~TOrvaApp() { ShutDown(); }

std::unique_ptr<TStatusLine> TOrvaApp::InitStatusLine(TRect bounds) {
    auto defs = resources_.LoadStatusLine(kStatusLineName);
    return std::make_unique<TOrvaStatusLine>(bounds, defs ? std::move(*defs) : std::vector<TStatusDef>{}, resources_,
                                             files_.programBaseName);
}

std::unique_ptr<TMenuBar> TOrvaApp::InitMenuBar(TRect bounds) {
    auto menu = resources_.LoadMenu(kMenuBarName);
    return std::make_unique<TMenuBar>(bounds, menu ? std::move(menu) : std::make_unique<TMenu>());
}

void TOrvaApp::StartUp() {
    JudgeVideoMode();
    // Set for "no file open" before the start-up file is tried, so that it cannot undo the states
    // that an opened file brings.
    session::SetFileCommandStates(false);
    store::table::SetWriteThrough(true);  // every record a command writes reaches the disk before it returns
    if (!DemoAvailable()) DisableCommand(session::cmDemo);
    state_.hintList = resources_.LoadStringList(kHintListName);

    const std::string argument = FileArgument(args_);
    if (!argument.empty()) {
        if (dataFiles_.OpenStartUpFile(argument)) return;
        // The argument is spelled as on disk; the box shows the program's text.
        missingStartUpFile_ = platform::DiskNameToText(state_.dataFile.path.empty() ? argument : state_.dataFile.path);
    }
    // Only queued, because the constructor is still running; the About box appears once events are
    // being handled.
    PutEvent(TEvent::Command(session::cmAbout));
}

void TOrvaApp::ShutDown() {
    output_.SetOutputFile("");
    // On a second run the file is no longer open, so the failure text kept by the first run is not
    // overwritten.
    if (state_.dataFile.IsOpen()) {
        std::string failure = dataFiles_.CloseDataFile();
        shutDownFailure_ = std::move(failure);
        HistoryBlock().Clear();
    }
    state_.hintList.reset();
    DisarmMemoryReport();
}

void TOrvaApp::GetEvent(TEvent& event) {
    demo::TDemoApp::GetEvent(event);
    if (event.what == evKeyDown && event.keyCode == kbAltF1 && !state_.inHelp) {
        // Cleared before the modal help runs, so that the caller gets no event left to pass on
        // afterwards.
        ClearEvent(event);
        ShowHelp(files_.helpFileName, true, state_.inHelp);
    } else if (event.what == evCommand && event.command == cmHelp && !state_.inHelp) {
        ClearEvent(event);
        ShowHelp(files_.helpFileName, false, state_.inHelp);
    } else if (event.what == evMouseDown && event.mouse.buttons == mbRightButton) {
        ClearEvent(event);
        // A right click closes what is in front, but never a record form: its typing would go.
        if (!dynamic_cast<const editing::TRecordDialog*>(ModalView())) message(this, evCommand, cmClose, nullptr);
    } else if (event.what == evMouseDown && GetHelpCtx() == session::hcHelpWindow) {
        // A right click does not get this far: the branch above has already taken it.
        event.mouse.doubleClick = true;
    }
}

void TOrvaApp::HandleEvent(TEvent& event) {
    demo::TDemoApp::HandleEvent(event);
    if (event.what == evCommand && RunCommand(event.command)) ClearEvent(event);
}

void TOrvaApp::Idle() {
    demo::TDemoApp::Idle();
    views::ListIdle(state_.dataFile);
}

void TOrvaApp::OutOfMemory() {
    messageBox("There is not enough memory available to complete operation.", mfError | mfOKButton);
}

bool TOrvaApp::RunCommand(std::uint16_t cmd) {
    // A refused command counts as handled: true makes HandleEvent clear the event, and no action
    // runs.
    if (dataFiles_.RefuseWriting(cmd)) return true;
    for (const CommandAction& action : CommandTable()) {
        if (action.command == cmd) {
            // A disabled command that arrives all the same (put in the queue before it was
            // disabled) does nothing: a file open for reading only must not be written.
            if (!CommandEnabled(cmd)) return true;
            // Comes after the check for disabled commands, so that a command that does nothing
            // does not begin a new step for Undo.
            views::BeginListCommand(state_.dataFile);
            action.run(*this);
            return true;
        }
    }
    return false;
}

void TOrvaApp::ReportMissingStartUpFile() {
    if (missingStartUpFile_.empty()) return;
    messageBox(Centred(missingStartUpFile_) + "\n" + Centred("was not found."), mfWarning | mfOKButton);
    missingStartUpFile_.clear();
}

void TOrvaApp::About() {
    ReportMissingStartUpFile();
    session::ExecDialog(about::MakeAboutDialog(state_.hintList.value_or(TStringList()), today_()));
    // firstAbout is dropped only when Open is queued, so an About box shown over an open data file
    // leaves it set.
    if (state_.firstAbout && !state_.dataFile.IsOpen()) {
        PutEvent(TEvent::Command(session::cmOpen));
        state_.firstAbout = false;
    }
}

void TOrvaApp::Demo() {
    if (messageBox("Start the self-running demo?", mfInformation | mfYesButton | mfNoButton) == cmYes) StartDemo();
}

void TOrvaApp::SelectPalette(int palette) {
    appPalette = palette;
    Redraw();
}

void TOrvaApp::JudgeVideoMode() {
    const bool available = Driver().Size().y >= kVideoModeMinRows && Driver().HasColors();
    SetCommandState(session::cmVideoMode, available);
    // Without Video Mode there is no way back from 25 rows: the screen follows the terminal again.
    if (!available && !(screenMode & smFont8x8)) ToggleVideoMode();
}

void TOrvaApp::ToggleVideoMode() {
    // The exclusive or flips the font bit alone and keeps the other mode bits. From a mode with
    // the bit set, the first call clears it and makes shadows 2 columns wide; the next sets it and
    // makes them 1 wide.
    const auto mode = static_cast<std::uint16_t>(screenMode ^ smFont8x8);
    shadowSize.x = (mode & smFont8x8) ? 1 : 2;
    SetScreenMode(mode);
}

}  // namespace app
