/*
 * Takes a data file from the user's choice through to an open table with its two windows, and back
 * again. The New and Open commands settle a path and, where needed, a kind, create the table, and
 * then both go through OpenDataFile. That function builds up the shared app state in order of
 * dependence: table, kind list, choice lists, name list, windows. CloseDataFile saves the choice
 * lists and takes the rest down, windows before the lists they refer to.
 */
#include "store/data_file.h"

#include <array>
#include <memory>

#include "app/command_states.h"
#include "app/dbf_error_box.h"
#include "app/exec_dialog.h"
#include "app/kind_lists.h"
#include "app/program_state.h"
#include "framework/data_string.h"
#include "framework/desktop.h"
#include "framework/file_dialog.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "platform/paths.h"
#include "store/choice_lists_file.h"
#include "store/data_file_table.h"
#include "store/data_kind_dialog.h"
#include "store/table/table.h"
#include "views/notice_windows.h"
#include "views/plant_list_window.h"
#include "views/record_display_window.h"

namespace store {
namespace {

constexpr std::uint8_t kFileNameHistory = 100;
constexpr std::uint16_t hcOpenFileDialog = 1129;

// The program's one record buffer, lent to the table layer for the open data file.
std::array<std::uint8_t, kPlantBufferSize> recordBuffer;

// Sets the path and its three parts together, so that they stay in agreement.
void SetDataFilePath(const std::string& path) {
    const platform::PathParts parts = platform::SplitPath(path);
    app::DataFilePath = path;
    app::DataDir = parts.dir;
    app::DataName = parts.name;
    app::DataExt = parts.ext;
}

// The name chosen in a file dialog, with the extension ".DBF"; empty when the name part
// is empty.
std::string DataFileSpec(const std::string& chosen) {
    // The shared path changes here, before it is known whether a file will be opened or created.
    SetDataFilePath(chosen);
    if (app::DataName.empty()) return {};
    // The comparison is exact, so "oak.dbf" becomes "oak.DBF" and "oak.txt" does too.
    if (app::DataExt != ".DBF") app::DataExt = ".DBF";
    app::DataFilePath = app::DataDir + app::DataName + app::DataExt;
    return app::DataFilePath;
}

std::string ChooseFile(std::string_view title, std::uint16_t buttons, std::uint16_t help) {
    auto dialog = std::make_unique<TFileDialog>("*.DBF", title, "~N~ame", buttons, kFileNameHistory);
    dialog->helpCtx = help;
    TDataString<255> name;
    name.Set("*.DBF");
    if (app::ExecDialog(std::move(dialog), &name) == cmCancel) return {};
    return name.Str();
}

void LoadOrSetUpChoiceLists(const std::string& historyPath, DataKind kind) {
    if (RegularFileExists(historyPath)) {
        ChoiceListsLoad loaded;
        {
            views::MessageNotice notice("Please wait... Loading Lists.");
            loaded = LoadChoiceLists(historyPath, HistoryBlock());
        }
        // The file exists but gave no lists. The initial choices are not set up in its place; they
        // are only for a data file without a list file.
        if (loaded == ChoiceListsLoad::Unreadable) {
            messageBox("\x03" "Damaged list file\n\x03" + historyPath + "\n\x03The choice lists start empty.",
                       mfError | mfOKButton);
        }
        return;
    }
    views::MessageNotice notice("Please wait... Setting up lists.");
    // Reads KindList, so OpenDataFile must have filled it before this call.
    app::SetUpChoiceLists(kind, *app::KindList, HistoryBlock());
}

template <class Window>
TWindow* InsertWindow(std::unique_ptr<Window> window) {
    // The desktop takes ownership; the pointer returned is only for reference and for RemoveWindow
    // later.
    return TProgram::application->deskTop->Insert(std::move(window));
}

// Takes the pointer by reference and clears it, so the shared variable does not keep the address
// of a destroyed window. A null pointer is accepted.
void RemoveWindow(TWindow*& window) {
    if (window && window->owner) window->owner->Destroy(window);
    window = nullptr;
}

}  // namespace

bool CreateDataFile(std::string_view path, DataKind kind) { return !app::DBFError(CreateDataTable(path, kind)); }

void NewDataFile(const TResourceFile& resources) {
    const std::optional<DataKind> kind = ChooseDataKind();
    if (!kind) return;
    const std::string chosen = ChooseFile("Save file as ...", fdOKButton, hcNoContext);
    if (chosen.empty()) return;
    const std::string spec = DataFileSpec(chosen);
    if (spec.empty()) return;
    // An existing file is refused here, before CreateDataFile is reached.
    if (FileExists(spec)) {
        messageBox(app::DataName + app::DataExt + " already exists.  Try another name.", mfWarning | mfOKButton);
        return;
    }
    if (CreateDataFile(spec, *kind)) OpenDataFile(resources, spec);
}

void OpenDataFileCommand(const TResourceFile& resources) {
    const std::string chosen = ChooseFile("Open file", fdOpenButton | fdHelpButton, hcOpenFileDialog);
    if (chosen.empty()) return;
    const std::string spec = DataFileSpec(chosen);
    if (spec.empty()) return;
    if (FileExists(spec)) {
        OpenDataFile(resources, spec);
        return;
    }
    const std::string question =
        app::DataDir + app::DataName + "\n does not exist.\nDo you want to create a new file?";
    if (messageBox(question, mfConfirmation | mfYesButton | mfNoButton) != cmYes) return;
    // The kind is asked for only after the user agrees to a new file; an existing one tells its
    // own kind when opened.
    const std::optional<DataKind> kind = ChooseDataKind();
    if (kind && CreateDataFile(spec, *kind)) OpenDataFile(resources, spec);
}

bool OpenDataFile(const TResourceFile& resources, std::string_view path) {
    TWindow* rebuildNotice = nullptr;
    // Called with true before a rebuild and with false after it. The window pointer lives outside
    // the lambda so that the second call can close what the first one opened.
    const OpenedTable opened = OpenTableAndIndex(path, recordBuffer, [&rebuildNotice](bool starting) {
        if (starting) {
            rebuildNotice = views::OpenMessageWindow("Please wait...Creating new index");
        } else {
            views::CloseMessageWindow(rebuildNotice);
        }
    });
    // OpenTableAndIndex has already closed the tables, so only the report is left to do.
    if (opened.code != 0) {
        app::DBFError(opened.code);
        app::DataFileOpen = false;
        return false;
    }
    // From here on the table layer's own name for the file counts, not the path passed in.
    SetDataFilePath(dbf::DbfName());
    app::DataKind = opened.kind;
    app::KindList = resources.LoadStringList(opened.kind == DataKind::Herbaceous ? app::kHerbaceousKindList
                                                                                 : app::kLandscapeKindList);
    // A string list that cannot be loaded is replaced by an empty one, because the code below
    // dereferences KindList.
    if (!app::KindList) app::KindList.emplace();
    LoadOrSetUpChoiceLists(HistoryPathFor(dbf::DbfName()), opened.kind);

    // The Plant List window is given a reference to this collection, so it must exist first.
    app::NameList.emplace();
    // Built before the Plant List window, which receives its pointer.
    app::RecordDisplayWindow =
        InsertWindow(std::make_unique<views::TRecordDisplayWindow>(app::DataName, opened.kind, *app::KindList));
    app::PlantListWindow =
        InsertWindow(std::make_unique<views::TPlantListWindow>(opened.kind, *app::NameList, app::RecordDisplayWindow));
    app::SetFileCommandStates(true);
    SetDataFilePath(dbf::DbfName());
    app::DataFileOpen = true;
    return true;
}

void CloseDataFile() {
    if (!app::DataFileOpen) return;
    SetDataFilePath(dbf::DbfName());
    const std::string historyPath = HistoryPathFor(app::DataFilePath);
    // A failed save is reported but does not stop the close.
    if (SaveChoiceLists(historyPath, HistoryBlock()) != 0) {
        messageBox("\x03" "Could not create\n" + historyPath, mfError | mfOKButton);
    }
    dbf::CloseDatabases();
    // The windows go before NameList and KindList are reset, since they hold references to them.
    // The Plant List goes first because it was given the other window's pointer.
    RemoveWindow(app::PlantListWindow);
    RemoveWindow(app::RecordDisplayWindow);
    app::NameList.reset();
    app::KindList.reset();
    app::SetFileCommandStates(false);
    app::DataFileOpen = false;
}

}  // namespace store
