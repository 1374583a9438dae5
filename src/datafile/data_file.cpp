/*
 * Takes a data file from a chosen name to an open table with its two windows, and back down again.
 * The New, Open and start-up commands settle on a name in state_.path and meet in OpenDataFile,
 * which takes the lock, opens table and index, fills state_.open, loads the choice lists and only
 * then builds the windows that show them. CloseDataFile undoes this in an order that matters:
 * lists saved, table closed, undo dropped, windows destroyed, state reset. state_.path can hold a
 * name that was merely tried in a dialog, so open and close both set it again from the table
 * layer.
 */
#include "datafile/data_file.h"

#include <memory>

#include "datafile/choice_lists_file.h"
#include "datafile/data_kind_dialog.h"
#include "datafile/maintenance.h"
#include "framework/controls.h"
#include "framework/desktop.h"
#include "framework/file_dialog.h"
#include "framework/history_block.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "platform/file.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "session/command_states.h"
#include "session/dbf_error_box.h"
#include "session/file_choice.h"
#include "session/help_contexts.h"
#include "session/kind_lists.h"
#include "store/data_file_table.h"
#include "store/table/table.h"
#include "views/notice_windows.h"
#include "views/plant_list_window.h"
#include "views/record_display_window.h"
#include "views/window_layout.h"
#include "views/window_messages.h"

namespace datafile {
namespace {

constexpr const char* kDataFileExt = ".DBF";
constexpr const char* kDataFileWildcard = "*.DBF";

void ReportOpenElsewhere(const std::string& tablePath) {
    messageBox(Centred(session::NameOnDisk(tablePath) + " is open for changes in another copy of ORVA.") + "\n" +
                   Centred("It opens here for reading only."),
               mfInformation | mfOKButton);
}

// What a write that was cut short (the program killed, the machine off) leaves beside a
// table: the packed copy, and the index, history, backup and print files being written;
// also a link planted under one of those names.
// Nothing else can be writing them while the table's lock is held here.
void RemoveStaleTemporaries(const std::string& tablePath) {
    for (const std::string& temporary :
         {tablePath + ".pack", platform::BesidePath(store::IndexPathFor(tablePath)),
          platform::BesidePath(store::HistoryPathFor(tablePath)), platform::BesidePath(store::BackupPathFor(tablePath)),
          platform::BesidePath(store::PrintPathFor(tablePath))}) {
        platform::RemoveStaleEntry(temporary);
    }
}

// The box for a table whose file holds fewer complete records than its header counts.
void ReportCutShort(const std::string& tablePath, const store::OpenedTable& opened) {
    // For example, a header counting 120 records over a file holding 100 opens with 100, and that
    // smaller number appears twice in the box: as what the file holds and as what a save will fix.
    const std::string held = std::to_string(opened.recordCount);
    messageBox(
        Centred(session::NameOnDisk(tablePath) + " is shorter than its header says: the header counts " +
                std::to_string(opened.headerCount) + " records, the file holds " + held + ".") +
            "\n" +
            Centred("The data file opens with the " + held + "; saving a change will make that count permanent."),
        mfWarning | mfOKButton);
}

// The box for records that were past the header's count and have been cut off.
void ReportUncountedRemoved(const std::string& tablePath, store::table::RecordNumber removed) {
    messageBox(Centred(session::NameOnDisk(tablePath) + " held " + std::to_string(removed) +
                       " records after the last one its header counts, left by an addition or import that was "
                       "cut short.") +
                   "\n" + Centred("They have been removed."),
               mfWarning | mfOKButton);
}

// The desktop takes over ownership; the pointer returned is for reference only and is given back
// through RemoveWindow.
template <class Window>
TWindow* InsertWindow(std::unique_ptr<Window> window) {
    return TProgram::application->deskTop->Insert(std::move(window));
}

// A window is destroyed through its owner, so a null pointer or a window that is in no group is
// passed over.
void RemoveWindow(TWindow* window) {
    if (window && window->owner) window->owner->Destroy(window);
}

}  // namespace

DataFileCommands::DataFileCommands(session::DataFileState& state, std::span<std::uint8_t> recordBuffer,
                                   const TResourceFile& resources, views::Clock clock)
    : state_(state), recordBuffer_(recordBuffer), resources_(resources), clock_(std::move(clock)) {}

// DBFError gives true when the code was an error, having shown it, hence the negation.
bool CreateDataFile(std::string_view path, store::DataKind kind) {
    return !session::DBFError(store::CreateDataTable(path, kind));
}

// Leaves state_.path alone when no name results; otherwise the path changes at once, before it is
// known whether the file exists or will open.
bool DataFileCommands::TakeDataFileSpec(std::string_view chosen) {
    const std::optional<std::string> spec = session::WithExtension(chosen, kDataFileExt);
    if (spec) state_.path = *spec;
    return spec.has_value();
}

void DataFileCommands::NewDataFile() {
    const std::optional<store::DataKind> kind = ChooseDataKind();
    if (!kind) return;
    // Runs for each name entered in the dialog. Refused brings the dialog back and Taken accepts
    // the name, so the path in the state is the last one tried when ChooseFileName returns true.
    const session::NameCheck takeNewName = [this](const std::string& path) {
        if (!TakeDataFileSpec(path)) return session::NameVerdict::Ended;
        if (!store::FileExists(state_.path)) return session::NameVerdict::Taken;
        session::RefuseExisting(state_.path);
        return session::NameVerdict::Refused;
    };
    if (!session::ChooseFileName(kDataFileWildcard, "Save file as ...", fdOKButton, hcNoContext, takeNewName)) return;
    const std::string spec = state_.path;
    if (CreateDataFile(spec, *kind)) OpenDataFile(spec);
}

void DataFileCommands::OpenDataFileCommand() {
    // Set again for each name tried, so after the dialog it tells whether the accepted name, not
    // an earlier refused one, still has to be created.
    bool create = false;
    const session::NameCheck takeName = [this, &create](const std::string& path) {
        if (!TakeDataFileSpec(path)) return session::NameVerdict::Ended;
        create = !store::FileExists(state_.path);
        if (!create) return session::NameVerdict::Taken;
        // No or Esc: a mistyped name, to be mended in the dialog.
        const std::string question =
            state_.Dir() + state_.Name() + "\n does not exist.\nDo you want to create a new file?";
        const bool yes = messageBox(question, mfConfirmation | mfYesButton | mfNoButton) == cmYes;
        return yes ? session::NameVerdict::Taken : session::NameVerdict::Refused;
    };
    if (!session::ChooseFileName(kDataFileWildcard, "Open file", fdOpenButton | fdHelpButton, session::hcOpenFileDialog,
                                 takeName)) {
        return;
    }
    const std::string spec = state_.path;
    if (!create) {
        OpenDataFile(spec);
        return;
    }
    // The kind is asked for only once the name is settled; leaving that dialog creates nothing and
    // opens nothing.
    const std::optional<store::DataKind> kind = ChooseDataKind();
    if (kind && CreateDataFile(spec, *kind)) OpenDataFile(spec);
}

bool DataFileCommands::OpenStartUpFile(std::string_view argument) {
    if (!TakeDataFileSpec(argument)) return false;
    const auto found = platform::ResolveExisting(state_.path);
    if (!found || !store::FileExists(*found)) return false;
    // The result is not passed on: OpenDataFile shows its own error box, and true here means only
    // that the argument named an existing file, so the caller need not report it.
    OpenDataFile(*found);
    return true;
}

// Needs state_.open with its kind and kind list already filled, since a missing history file is
// made up for from them.
void DataFileCommands::LoadOrSetUpChoiceLists(const std::string& historyPath) {
    if (store::RegularFileExists(historyPath)) {
        ChoiceListsLoad loaded;
        {
            // The inner block closes the notice before a message box can come up. Only Unreadable
            // is reported; NotOpened returns quietly like Loaded.
            views::MessageNotice notice("Please wait... Loading Lists.");
            loaded = LoadChoiceLists(historyPath, HistoryBlock());
        }
        if (loaded == ChoiceListsLoad::Unreadable) {
            // Moved aside now, because CloseDataFile will write the lists to this same path. The
            // outcome only chooses the last lines of the box: where the file went, or that it
            // stayed.
            const std::string kept =
                KeepDamagedHistory(historyPath) == platform::kDosOk
                    ? "\n" + Centred("The damaged file is kept as") + "\n" + Centred(DamagedHistoryPath(historyPath))
                    : "\n" + Centred("It could not be kept aside.");
            messageBox(Centred("Damaged list file") + "\n" + Centred(historyPath) + "\n" +
                           Centred("The choice lists start empty.") + kept,
                       mfError | mfOKButton);
        }
        return;
    }
    views::MessageNotice notice("Please wait... Setting up lists.");
    session::SetUpChoiceLists(state_.open->kind, state_.open->kindList, HistoryBlock());
}

// Call it with no file open: emplace would drop an earlier file's window pointers without
// destroying the windows. On failure the state is left untouched, since the lock and the opened
// table stay in locals until the code has been checked.
bool DataFileCommands::OpenDataFile(std::string_view path) {
    const std::string tablePath = platform::ResolveExisting(path).value_or(std::string(path));
    platform::FileLock lock;
    const platform::FileLock::Result locked = lock.Take(tablePath);
    // Only the copy that has the table open for changes may clear what a cut-short write left.
    if (locked == platform::FileLock::Result::Taken) RemoveStaleTemporaries(tablePath);
    // Only a lock held by another copy forces reading only. Any other result than Taken still asks
    // for changes, but skips the clearing of leftovers above.
    const bool openElsewhere = locked == platform::FileLock::Result::HeldElsewhere;
    // Kept outside the callback because the notice is opened by one call (starting true) and
    // closed by a later one (starting false).
    TWindow* rebuildNotice = nullptr;
    store::OpenedTable opened = store::OpenTableAndIndex(
        path, recordBuffer_,
        [&rebuildNotice](bool starting) {
            if (starting) {
                rebuildNotice = views::OpenMessageWindow("Please wait...Creating new index");
            } else {
                views::CloseMessageWindow(rebuildNotice);
            }
        },
        openElsewhere ? store::OpenFor::Reading : store::OpenFor::Changes);
    if (opened.code != 0) {
        session::DBFError(opened.code);
        return false;
    }
    // The table layer's own name replaces whatever the dialog or the caller supplied; the history
    // path, the titles and the boxes below are built from it.
    state_.path = store::table::DbfName();
    session::OpenDataFile& file = state_.open.emplace();
    file.lock = std::move(lock);
    file.kind = opened.kind;
    file.readOnly = opened.readOnly;
    // A kind list missing from the resources gives an empty list rather than a failed open.
    file.kindList = resources_
                        .LoadStringList(opened.kind == store::DataKind::Herbaceous ? session::kHerbaceousKindList
                                                                                   : session::kLandscapeKindList)
                        .value_or(TStringList());
    LoadOrSetUpChoiceLists(store::HistoryPathFor(state_.path));

    const std::string title = platform::DiskNameToText(state_.Name());
    // This window has to come first, because the Plant List is handed a pointer to it.
    file.recordDisplayWindow =
        InsertWindow(std::make_unique<views::TRecordDisplayWindow>(title, file.kind, file.kindList));
    file.plantListWindow =
        InsertWindow(std::make_unique<views::TPlantListWindow>(file.kind, file.names, file.recordDisplayWindow,
                                                               clock_));
    // On a desktop no wider than kNarrowDesktop the windows keep the bounds they were built with.
    if (TProgram::application && TProgram::application->deskTop->size.x > views::kNarrowDesktop) {
        views::TileDataWindows(state_, TProgram::application->deskTop->size);
    }
    session::SetFileCommandStates(true, file.readOnly);
    // A file held elsewhere is also open for reading only, so this test comes first and a single
    // box gives the more exact reason. The boxes wait until windows and command states are in
    // place.
    if (openElsewhere) {
        ReportOpenElsewhere(state_.path);
    } else if (file.readOnly) {
        ShowReadOnly();
    }
    if (opened.CutShort()) ReportCutShort(state_.path, opened);
    if (opened.uncountedRemoved > 0) ReportUncountedRemoved(state_.path, opened.uncountedRemoved);
    return true;
}

void DataFileCommands::PackDataFile() { PackCommand(state_); }

void DataFileCommands::ShowReadOnly() const {
    messageBox(
        Centred(session::NameOnDisk(state_.path) + " is read-only.") + "\n" + Centred("Changes cannot be saved."),
        mfInformation | mfOKButton);
}

// The order of the tests matters: state_.open may be read only after IsOpen. True tells the caller
// to drop the command.
bool DataFileCommands::RefuseWriting(std::uint16_t command) const {
    if (!state_.IsOpen() || !state_.open->readOnly || !session::WritesDataFile(command)) return false;
    ShowReadOnly();
    return true;
}

std::string DataFileCommands::CloseDataFile() {
    if (!state_.IsOpen()) return {};
    // A New or Open dialog may have put another name in the path since this file was opened;
    // without this line the lists could be saved beside the wrong file.
    state_.path = store::table::DbfName();
    const std::string historyPath = store::HistoryPathFor(state_.path);
    std::string failure;
    // The read-only test comes first, so SaveChoiceLists is not even tried then. A failed save is
    // reported and returned, but closing goes on.
    if (!state_.open->readOnly && SaveChoiceLists(historyPath, HistoryBlock()) != 0) {
        failure = "Could not create\n" + historyPath;
        messageBox(Centred(failure), mfError | mfOKButton);
    }
    store::table::CloseDatabases();
    views::ForgetListUndo(state_);  // before the memory is given back: the window goes later
    // The Plant List goes before the Record Display, whose pointer it was given.
    RemoveWindow(state_.open->plantListWindow);
    RemoveWindow(state_.open->recordDisplayWindow);
    // Comes after the windows because their pointers are kept in it. The lock is also a part of
    // it, and so is held until the lists are saved and the table is closed.
    state_.open.reset();
    platform::ReleaseFreeMemory();
    session::SetFileCommandStates(false);
    return failure;
}

}  // namespace datafile
