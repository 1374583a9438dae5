#include "app/orva_app.h"

#include "about/about_dialog.h"
#include "session/command_states.h"
#include "session/commands.h"
#include "session/exec_dialog.h"
#include "app/help.h"
#include "app/orva_status_line.h"
#include "session/program_state.h"
#include "app/termination.h"
#include "framework/chdir_dialog.h"
#include "framework/history_block.h"
#include "framework/keys.h"
#include "framework/menu.h"
#include "framework/msgbox.h"
#include "platform/paths.h"
#include "search/text_search.h"
#include "datafile/data_file.h"
#include "store/data_file_table.h"

namespace app {
namespace {

constexpr const char* kMenuBarName = "MENUBAR_1";
constexpr const char* kStatusLineName = "STATUSLINE_1";
constexpr const char* kHintListName = "HINT_1";
constexpr int kVideoModeMinRows = 43;

}  // namespace

bool HasRequiredResources(const TResourceFile& resources) {
    return resources.LoadMenu(kMenuBarName) && resources.LoadStatusLine(kStatusLineName) &&
           resources.LoadStringList(kHintListName);
}

std::string FileArgument(const std::vector<std::string>& args) {
    std::string joined;
    for (const std::string& arg : args) {
        if (!arg.empty() && arg[0] == '-') break;
        if (!joined.empty()) joined += ' ';
        joined += arg;
    }
    return joined;
}

TOrvaApp::TOrvaApp(TScreenDriver& driver, const TResourceFile& resources, ProgramFiles files,
                   std::vector<std::string> args, TOrvaAppOptions options)
    : TDemoApp(driver, std::move(options.clock)),
      resources_(resources),
      files_(std::move(files)),
      args_(std::move(args)),
      today_(options.today ? std::move(options.today) : std::function<platform::Date()>(platform::Today)) {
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
    if (Driver().Size().y < kVideoModeMinRows || !Driver().HasColors()) DisableCommand(session::cmVideoMode);
    session::SetFileCommandStates(false);
    if (!DemoAvailable()) DisableCommand(session::cmDemo);
    session::HintList = resources_.LoadStringList(kHintListName);

    session::DataFilePath = FileArgument(args_);
    if (session::DataFilePath.empty()) {
        PutEvent(TEvent::Command(session::cmAbout));
        return;
    }
    platform::PathParts parts = platform::SplitPath(session::DataFilePath);
    if (parts.ext != ".DBF") parts.ext = ".DBF";
    session::DataDir = parts.dir;
    session::DataName = parts.name;
    session::DataExt = parts.ext;
    session::DataFilePath = parts.dir + parts.name + parts.ext;
    if (const auto found = platform::ResolveExisting(session::DataFilePath); found && store::FileExists(*found)) {
        session::DataFilePath = *found;
        datafile::OpenDataFile(resources_, session::DataFilePath);
    }
}

void TOrvaApp::ShutDown() {
    if (session::DataFileOpen) {
        datafile::CloseDataFile();
        HistoryBlock().Clear();
    }
    session::HintList.reset();
    DisarmMemoryReport();
}

void TOrvaApp::GetEvent(TEvent& event) {
    TDemoApp::GetEvent(event);
    if (event.what == evKeyDown && event.keyCode == kbAltF1 && !session::InHelp) {
        ClearEvent(event);
        ShowHelp(files_.helpFileName, true);
    } else if (event.what == evCommand && event.command == cmHelp && !session::InHelp) {
        ClearEvent(event);
        ShowHelp(files_.helpFileName, false);
    } else if (event.what == evMouseDown && event.mouse.buttons == mbRightButton) {
        ClearEvent(event);
        message(this, evCommand, cmClose, nullptr);
    } else if (event.what == evMouseDown && GetHelpCtx() == session::hcHelpWindow) {
        event.mouse.doubleClick = true;
    }
}

void TOrvaApp::HandleEvent(TEvent& event) {
    TDemoApp::HandleEvent(event);
    if (event.what == evCommand && RunCommand(event.command)) ClearEvent(event);
}

void TOrvaApp::OutOfMemory() {
    messageBox("There is not enough memory available to complete operation.", mfError | mfOKButton);
}

bool TOrvaApp::RunCommand(std::uint16_t cmd) {
    switch (cmd) {
        case session::cmNew: datafile::NewDataFile(resources_); return true;
        case session::cmOpen: datafile::OpenDataFileCommand(resources_); return true;
        case session::cmCloseFile: datafile::CloseDataFile(); return true;
        case session::cmSearchPlantName: search::SearchPlantName(); return true;
        case session::cmSearchCommonName: search::SearchCommonName(); return true;
        case session::cmSearchFamily: search::SearchFamily(); return true;
        case session::cmSearchNotes: search::SearchNotes(); return true;
        case session::cmShowAllNames: search::ShowAllNames(); return true;
        case session::cmCutName: search::CutName(); return true;
        case session::cmClearList: search::ClearList(); return true;
        case session::cmChangeDir: session::ExecDialog(std::make_unique<TChDirDialog>(0, 0)); return true;
        case session::cmAbout: About(); return true;
        case session::cmDemo: Demo(); return true;
        case session::cmColor: SelectPalette(apColor); return true;
        case session::cmBlackWhite: SelectPalette(apBlackWhite); return true;
        case session::cmMonochrome: SelectPalette(apMonochrome); return true;
        case session::cmVideoMode: ToggleVideoMode(); return true;
        // The commands of record editing, searching, lists, printing, interchange,
        // maintenance and the information dialog are served by their own modules as
        // they are added; until then they do nothing.
        case session::cmAddRecord: case session::cmModifyRecord: case session::cmDeleteRecord:
        case session::cmSearchCharacteristics: case session::cmLoadList: case session::cmSaveList:
        case session::cmPrint: case session::cmExport: case session::cmImport: case session::cmInformation:
        case session::cmRebuildIndex: case session::cmUndelete: case session::cmPack: case session::cmUpdateFieldLists:
            return true;
        default:
            return false;
    }
}

void TOrvaApp::About() {
    session::ExecDialog(about::MakeAboutDialog(session::HintList ? *session::HintList : TStringList(), today_()));
    if (session::FirstAbout && !session::DataFileOpen) {
        PutEvent(TEvent::Command(session::cmOpen));
        session::FirstAbout = false;
    }
}

void TOrvaApp::Demo() {
    if (messageBox("Start the self-running demo?", mfInformation | mfYesButton | mfNoButton) == cmYes) StartDemo();
}

void TOrvaApp::SelectPalette(int palette) {
    appPalette = palette;
    Redraw();
}

void TOrvaApp::ToggleVideoMode() {
    const auto mode = static_cast<std::uint16_t>(screenMode ^ smFont8x8);
    shadowSize.x = (mode & smFont8x8) ? 1 : 2;
    SetScreenMode(mode);
}

}  // namespace app
