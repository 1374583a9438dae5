#include "datafile/data_file.h"

#include <array>
#include <memory>

#include "session/command_states.h"
#include "session/dbf_error_box.h"
#include "session/exec_dialog.h"
#include "session/kind_lists.h"
#include "session/program_state.h"
#include "framework/data_string.h"
#include "framework/desktop.h"
#include "framework/file_dialog.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "platform/paths.h"
#include "datafile/choice_lists_file.h"
#include "store/data_file_table.h"
#include "datafile/data_kind_dialog.h"
#include "store/table/table.h"
#include "views/notice_windows.h"
#include "views/plant_list_window.h"
#include "views/record_display_window.h"

namespace datafile {
namespace {

constexpr std::uint8_t kFileNameHistory = 100;
constexpr std::uint16_t hcOpenFileDialog = 1129;

// The program's one record buffer, lent to the table layer for the open data file.
std::array<std::uint8_t, store::kPlantBufferSize> recordBuffer;

void SetDataFilePath(const std::string& path) {
    const platform::PathParts parts = platform::SplitPath(path);
    session::DataFilePath = path;
    session::DataDir = parts.dir;
    session::DataName = parts.name;
    session::DataExt = parts.ext;
}

// The name chosen in a file dialog, with the extension ".DBF"; empty when the name part
// is empty.
std::string DataFileSpec(const std::string& chosen) {
    SetDataFilePath(chosen);
    if (session::DataName.empty()) return {};
    if (session::DataExt != ".DBF") session::DataExt = ".DBF";
    session::DataFilePath = session::DataDir + session::DataName + session::DataExt;
    return session::DataFilePath;
}

std::string ChooseFile(std::string_view title, std::uint16_t buttons, std::uint16_t help) {
    auto dialog = std::make_unique<TFileDialog>("*.DBF", title, "~N~ame", buttons, kFileNameHistory);
    dialog->helpCtx = help;
    TDataString<255> name;
    name.Set("*.DBF");
    if (session::ExecDialog(std::move(dialog), &name) == cmCancel) return {};
    return name.Str();
}

void LoadOrSetUpChoiceLists(const std::string& historyPath, store::DataKind kind) {
    if (store::RegularFileExists(historyPath)) {
        ChoiceListsLoad loaded;
        {
            views::MessageNotice notice("Please wait... Loading Lists.");
            loaded = LoadChoiceLists(historyPath, HistoryBlock());
        }
        if (loaded == ChoiceListsLoad::Unreadable) {
            messageBox("\x03" "Damaged list file\n\x03" + historyPath + "\n\x03The choice lists start empty.",
                       mfError | mfOKButton);
        }
        return;
    }
    views::MessageNotice notice("Please wait... Setting up lists.");
    session::SetUpChoiceLists(kind, *session::KindList, HistoryBlock());
}

template <class Window>
TWindow* InsertWindow(std::unique_ptr<Window> window) {
    return TProgram::application->deskTop->Insert(std::move(window));
}

void RemoveWindow(TWindow*& window) {
    if (window && window->owner) window->owner->Destroy(window);
    window = nullptr;
}

}  // namespace

bool CreateDataFile(std::string_view path, store::DataKind kind) { return !session::DBFError(store::CreateDataTable(path, kind)); }

void NewDataFile(const TResourceFile& resources) {
    const std::optional<store::DataKind> kind = ChooseDataKind();
    if (!kind) return;
    const std::string chosen = ChooseFile("Save file as ...", fdOKButton, hcNoContext);
    if (chosen.empty()) return;
    const std::string spec = DataFileSpec(chosen);
    if (spec.empty()) return;
    if (store::FileExists(spec)) {
        messageBox(session::DataName + session::DataExt + " already exists.  Try another name.", mfWarning | mfOKButton);
        return;
    }
    if (CreateDataFile(spec, *kind)) OpenDataFile(resources, spec);
}

void OpenDataFileCommand(const TResourceFile& resources) {
    const std::string chosen = ChooseFile("Open file", fdOpenButton | fdHelpButton, hcOpenFileDialog);
    if (chosen.empty()) return;
    const std::string spec = DataFileSpec(chosen);
    if (spec.empty()) return;
    if (store::FileExists(spec)) {
        OpenDataFile(resources, spec);
        return;
    }
    const std::string question =
        session::DataDir + session::DataName + "\n does not exist.\nDo you want to create a new file?";
    if (messageBox(question, mfConfirmation | mfYesButton | mfNoButton) != cmYes) return;
    const std::optional<store::DataKind> kind = ChooseDataKind();
    if (kind && CreateDataFile(spec, *kind)) OpenDataFile(resources, spec);
}

bool OpenDataFile(const TResourceFile& resources, std::string_view path) {
    TWindow* rebuildNotice = nullptr;
    const store::OpenedTable opened = store::OpenTableAndIndex(path, recordBuffer, [&rebuildNotice](bool starting) {
        if (starting) {
            rebuildNotice = views::OpenMessageWindow("Please wait...Creating new index");
        } else {
            views::CloseMessageWindow(rebuildNotice);
        }
    });
    if (opened.code != 0) {
        session::DBFError(opened.code);
        session::DataFileOpen = false;
        return false;
    }
    SetDataFilePath(store::table::DbfName());
    session::DataKind = opened.kind;
    session::KindList = resources.LoadStringList(opened.kind == store::DataKind::Herbaceous ? session::kHerbaceousKindList
                                                                                 : session::kLandscapeKindList);
    if (!session::KindList) session::KindList.emplace();
    LoadOrSetUpChoiceLists(store::HistoryPathFor(store::table::DbfName()), opened.kind);

    session::NameList.emplace();
    session::RecordDisplayWindow =
        InsertWindow(std::make_unique<views::TRecordDisplayWindow>(session::DataName, opened.kind, *session::KindList));
    session::PlantListWindow =
        InsertWindow(std::make_unique<views::TPlantListWindow>(opened.kind, *session::NameList, session::RecordDisplayWindow));
    session::SetFileCommandStates(true);
    SetDataFilePath(store::table::DbfName());
    session::DataFileOpen = true;
    return true;
}

void CloseDataFile() {
    if (!session::DataFileOpen) return;
    SetDataFilePath(store::table::DbfName());
    const std::string historyPath = store::HistoryPathFor(session::DataFilePath);
    if (SaveChoiceLists(historyPath, HistoryBlock()) != 0) {
        messageBox("\x03" "Could not create\n" + historyPath, mfError | mfOKButton);
    }
    store::table::CloseDatabases();
    RemoveWindow(session::PlantListWindow);
    RemoveWindow(session::RecordDisplayWindow);
    session::NameList.reset();
    session::KindList.reset();
    session::SetFileCommandStates(false);
    session::DataFileOpen = false;
}

}  // namespace datafile
