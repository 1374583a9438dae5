/*
 * Maps command numbers to the functions that carry them out, handing each module the part of the
 * application's state it needs. TOrvaApp::RunCommand searches the table that CommandTable returns
 * and calls the matching row with the application itself. The rows are written inside a static
 * member of TOrvaApp, which is why they can reach private members such as state_ and dataFiles_.
 * While compiling, OneActionPerCommand compares the rows with session::kProgramCommands.
 */
#include <iterator>

#include "about/info_dialog.h"
#include "app/orva_app.h"
#include "compare/compare_command.h"
#include "datafile/maintenance.h"
#include "editing/field_lists.h"
#include "editing/record_commands.h"
#include "framework/chdir_dialog.h"
#include "framework/desktop.h"
#include "framework/palette.h"
#include "interchange/export_command.h"
#include "interchange/import_command.h"
#include "print/print_command.h"
#include "search/any_name_find.h"
#include "search/characteristics_command.h"
#include "search/list_commands.h"
#include "search/text_search.h"
#include "session/commands.h"
#include "session/exec_dialog.h"
#include "views/window_layout.h"
#include "views/window_messages.h"

namespace app {
namespace {

// Each command of the registry has exactly one action, and the table nothing else.
consteval bool OneActionPerCommand(std::span<const TOrvaApp::CommandAction> table) {
    // Equal sizes plus one row for every registry command leave no place for a foreign row. With
    // the commands A, B, C, the rows A, B, C, X fail here (4 against 3); the rows A, B, X pass
    // here but fail below, where C is counted 0 times. This relies on the registry not listing a
    // number twice.
    if (table.size() != std::size(session::kProgramCommands)) return false;
    for (const session::ProgramCommand& command : session::kProgramCommands) {
        int actions = 0;
        // Counts instead of stopping at the first match, so that a command with two rows is
        // refused; RunCommand would run just the first of them.
        for (const TOrvaApp::CommandAction& action : table) actions += action.command == command.number ? 1 : 0;
        if (actions != 1) return false;
    }
    return true;
}

}  // namespace

// What each command of the registry starts. A new command gets its row here.
std::span<const TOrvaApp::CommandAction> TOrvaApp::CommandTable() {
    using namespace session;
    // Static storage lets the rows outlive the call, as the returned span owns nothing. The
    // lambdas capture nothing, so they convert to the plain function pointer in CommandAction, and
    // whatever an action needs must come through its TOrvaApp parameter. The order of the rows has
    // no effect, since each number occurs once. The hint list is optional: value_or passes an
    // empty list when there is none, in a temporary that lasts until the called function has
    // returned.
    static constexpr CommandAction kTable[] = {
        {cmNew, [](TOrvaApp& a) { a.dataFiles_.NewDataFile(); }},
        {cmOpen, [](TOrvaApp& a) { a.dataFiles_.OpenDataFileCommand(); }},
        // The close's own box has told the user of a failure.
        {cmCloseFile, [](TOrvaApp& a) { static_cast<void>(a.dataFiles_.CloseDataFile()); }},
        {cmSearchPlantName, [](TOrvaApp& a) { search::SearchPlantName(a.state_.dataFile); }},
        {cmSearchCommonName, [](TOrvaApp& a) { search::SearchCommonName(a.state_.dataFile); }},
        {cmSearchFamily, [](TOrvaApp& a) { search::SearchFamily(a.state_.dataFile); }},
        {cmSearchNotes, [](TOrvaApp& a) { search::SearchNotes(a.state_.dataFile); }},
        {cmSearchAnyName, [](TOrvaApp& a) { search::FindByAnyName(a.state_.dataFile); }},
        {cmCompareMarked, [](TOrvaApp& a) { compare::CompareMarked(a.state_.dataFile, a.output_); }},
        {cmShowAllNames, [](TOrvaApp& a) { search::ShowAllNames(a.state_.dataFile); }},
        {cmCutName, [](TOrvaApp& a) { search::CutName(a.state_.dataFile); }},
        {cmAddRecord, [](TOrvaApp& a) { editing::AddRecord(a.state_.dataFile); }},
        {cmModifyRecord, [](TOrvaApp& a) { editing::ModifyRecord(a.state_.dataFile); }},
        {cmDeleteRecord, [](TOrvaApp& a) { editing::DeleteRecord(a.state_.dataFile); }},
        {cmUpdateFieldLists, [](TOrvaApp& a) { editing::UpdateFieldLists(a.state_.dataFile); }},
        {cmRebuildIndex, [](TOrvaApp& a) { datafile::RebuildIndexCommand(a.state_.dataFile); }},
        {cmUndelete, [](TOrvaApp& a) { datafile::UndeleteCommand(a.state_.dataFile); }},
        {cmPack, [](TOrvaApp& a) { a.dataFiles_.PackDataFile(); }},
        {cmClearList, [](TOrvaApp& a) { search::ClearList(a.state_.dataFile); }},
        {cmUndoListChange, [](TOrvaApp& a) { views::UndoListChange(a.state_.dataFile); }},
        {cmSaveList, [](TOrvaApp& a) { search::SaveList(a.state_.dataFile); }},
        {cmLoadList, [](TOrvaApp& a) { search::LoadList(a.state_.dataFile); }},
        {cmSearchCharacteristics,
         [](TOrvaApp& a) { search::SearchCharacteristics(a.state_.dataFile, a.lastCriteria_); }},
        {cmChangeDir, [](TOrvaApp&) { ExecDialog(std::make_unique<TChDirDialog>(0, 0)); }},
        {cmAbout, [](TOrvaApp& a) { a.About(); }},
        {cmInformation,
         [](TOrvaApp& a) { about::ShowInformation(a.state_.hintList.value_or(TStringList()), a.output_); }},
        {cmPrint, [](TOrvaApp& a) { print::PrintPlantList(a.state_.dataFile, a.output_); }},
        {cmExport, [](TOrvaApp& a) { interchange::ExportPlantList(a.state_.dataFile, a.state_.recordBuffer); }},
        {cmImport, [](TOrvaApp& a) { interchange::ImportRecords(a.state_.dataFile); }},
        {cmDemo, [](TOrvaApp& a) { a.Demo(); }},
        {cmColor, [](TOrvaApp& a) { a.SelectPalette(apColor); }},
        {cmBlackWhite, [](TOrvaApp& a) { a.SelectPalette(apBlackWhite); }},
        {cmMonochrome, [](TOrvaApp& a) { a.SelectPalette(apMonochrome); }},
        {cmTile, [](TOrvaApp& a) { views::TileDataWindows(a.state_.dataFile, a.deskTop->size); }},
        {cmVideoMode, [](TOrvaApp& a) { a.ToggleVideoMode(); }},
    };
    // A command added to or removed from one side alone stops the build here, so change the
    // registry and the table together.
    static_assert(OneActionPerCommand(kTable), "the command table and the registry in session/commands.h differ");
    return kTable;
}

}  // namespace app
