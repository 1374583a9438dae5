#include "app/orva_app.h"

#include "about/about_dialog.h"
#include "app/command_states.h"
#include "app/commands.h"
#include "app/exec_dialog.h"
#include "app/help.h"
#include "app/orva_status_line.h"
#include "app/program_state.h"
#include "app/termination.h"
#include "framework/chdir_dialog.h"
#include "framework/history_block.h"
#include "framework/keys.h"
#include "framework/menu.h"
#include "framework/msgbox.h"
#include "platform/paths.h"
#include "search/text_search.h"
#include "store/data_file.h"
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
    SetHistorySize(kHistorySize);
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
    if (Driver().Size().y < kVideoModeMinRows || !Driver().HasColors()) DisableCommand(cmVideoMode);
    SetFileCommandStates(false);
    if (!DemoAvailable()) DisableCommand(cmDemo);
    HintList = resources_.LoadStringList(kHintListName);

    DataFilePath = FileArgument(args_);
    if (DataFilePath.empty()) {
        PutEvent(TEvent::Command(cmAbout));
        return;
    }
    platform::PathParts parts = platform::SplitPath(DataFilePath);
    if (parts.ext != ".DBF") parts.ext = ".DBF";
    DataDir = parts.dir;
    DataName = parts.name;
    DataExt = parts.ext;
    DataFilePath = parts.dir + parts.name + parts.ext;
    if (const auto found = platform::ResolveExisting(DataFilePath); found && store::FileExists(*found)) {
        DataFilePath = *found;
        store::OpenDataFile(resources_, DataFilePath);
    }
}

void TOrvaApp::ShutDown() {
    if (DataFileOpen) {
        store::CloseDataFile();
        HistoryBlock().Clear();
    }
    HintList.reset();
    DisarmMemoryReport();
}

void TOrvaApp::GetEvent(TEvent& event) {
    TDemoApp::GetEvent(event);
    if (event.what == evKeyDown && event.keyCode == kbAltF1 && !InHelp) {
        ClearEvent(event);
        ShowHelp(files_.helpFileName, true);
    } else if (event.what == evCommand && event.command == cmHelp && !InHelp) {
        ClearEvent(event);
        ShowHelp(files_.helpFileName, false);
    } else if (event.what == evMouseDown && event.mouse.buttons == mbRightButton) {
        ClearEvent(event);
        message(this, evCommand, cmClose, nullptr);
    } else if (event.what == evMouseDown && GetHelpCtx() == hcHelpWindow) {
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
        case cmNew: store::NewDataFile(resources_); return true;
        case cmOpen: store::OpenDataFileCommand(resources_); return true;
        case cmCloseFile: store::CloseDataFile(); return true;
        case cmSearchPlantName: search::SearchPlantName(); return true;
        case cmSearchCommonName: search::SearchCommonName(); return true;
        case cmSearchFamily: search::SearchFamily(); return true;
        case cmSearchNotes: search::SearchNotes(); return true;
        case cmShowAllNames: search::ShowAllNames(); return true;
        case cmCutName: search::CutName(); return true;
        case cmClearList: search::ClearList(); return true;
        case cmChangeDir: ExecDialog(std::make_unique<TChDirDialog>(0, 0)); return true;
        case cmAbout: About(); return true;
        case cmDemo: Demo(); return true;
        case cmColor: SelectPalette(apColor); return true;
        case cmBlackWhite: SelectPalette(apBlackWhite); return true;
        case cmMonochrome: SelectPalette(apMonochrome); return true;
        case cmVideoMode: ToggleVideoMode(); return true;
        // The commands of record editing, searching, lists, printing, interchange,
        // maintenance and the information dialog are served by their own modules as
        // they are added; until then they do nothing.
        case cmAddRecord: case cmModifyRecord: case cmDeleteRecord:
        case cmSearchCharacteristics: case cmLoadList: case cmSaveList:
        case cmPrint: case cmExport: case cmImport: case cmInformation:
        case cmRebuildIndex: case cmUndelete: case cmPack: case cmUpdateFieldLists:
            return true;
        default:
            return false;
    }
}

void TOrvaApp::About() {
    ExecDialog(about::MakeAboutDialog(HintList ? *HintList : TStringList(), today_()));
    if (FirstAbout && !DataFileOpen) {
        PutEvent(TEvent::Command(cmOpen));
        FirstAbout = false;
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
