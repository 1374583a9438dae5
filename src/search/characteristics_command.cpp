/*
 * Shows the criteria dialog, repeats it until the criteria can be read, then scans the open file
 * and lists the matches. The dialog works on a TCriteriaData that lives outside the loop, so the
 * typed texts survive from one round to the next. WorkingCriteria turns that data into criteria,
 * and a PlantListFeed carries the names from the scan to the Plant List and counts them.
 */
#include "search/characteristics_command.h"

#include <memory>

#include "framework/controls.h"
#include "framework/memory.h"
#include "framework/msgbox.h"
#include "search/plant_list_feed.h"
#include "search/scales.h"
#include "session/commands.h"
#include "session/exec_dialog.h"
#include "session/help_contexts.h"
#include "views/field_controls.h"
#include "views/notice_windows.h"

namespace search {
namespace {

constexpr int kFirstRow = 2;
constexpr int kLeftColumnLast = 15;  // fields 5..15 on the left, 16..27 on the right

}  // namespace

TCharacteristicsDialog::TCharacteristicsDialog(store::DataKind kind, const TStringList& kindList)
    : TDialog(TRect(2, 2, 76, 20), "Search By Characteristics") {
    options |= ofCentered;
    views::FieldControls fields(*this, kind, kindList);
    // Keeps criteria in the search's own notation out of the drop-downs, where they would be no
    // value to choose.
    fields.SetDropDowns('|', [](std::string_view text) { return !IsSearchSyntax(text); });
    for (int k = 1; k <= kCriterionCount; ++k) {
        const int n = CriterionField(k);
        const bool left = n <= kLeftColumnLast;
        // Both columns start at kFirstRow: field 16 gives 16 - 15 - 1 + 2 = 2, and field 27 gives
        // row 13.
        const int row = left ? n - store::kFirstChoiceField + kFirstRow : n - kLeftColumnLast - 1 + kFirstRow;
        const TRect bounds = left ? TRect(16, row, 33, row + 1) : TRect(53, row, 70, row + 1);
        const std::uint16_t help =
            ScaleOf(kind, kindList, n).empty() ? session::hcCriterionField : session::hcOrderedCriterionField;
        lines_[static_cast<std::size_t>(k - 1)] = fields.AddAligned(n, bounds, help, kCriterionWidth);
    }
    Insert(std::make_unique<TButton>(TRect(50, 15, 60, 17), "~D~o It", cmOK, bfNormal))->helpCtx =
        session::hcOkButton;
    Insert(std::make_unique<TButton>(TRect(62, 15, 72, 17), "~C~ancel", cmCancel, bfNormal))->helpCtx =
        session::hcCancelButton;
    // Last in the Tab order, so the fields and the two buttons keep theirs.
    Insert(std::make_unique<TButton>(TRect(38, 15, 48, 17), "C~l~ear", session::cmClearCriteria, bfNormal))->helpCtx =
        session::hcClearCriteriaButton;
    lines_.front()->Select();
}

void TCharacteristicsDialog::HandleEvent(TEvent& event) {
    // The base class goes first; Clear is handled here if it is still a command afterwards, and
    // then cleared so that it is not handled again.
    TDialog::HandleEvent(event);
    if (event.what == evCommand && event.command == session::cmClearCriteria) {
        const TCriteriaData empty{};
        SetData(&empty);
        lines_.front()->Select();
        ClearEvent(event);
    }
}

void SearchCharacteristics(const session::DataFileState& file, LastCriteria& last) {
    if (!file.IsOpen()) return;
    if (LowMemory()) {
        messageBox("Low memory.  Cannot continue. Use caution.", mfWarning | mfOKButton);
        return;
    }
    const session::OpenDataFile& open = *file.open;
    const CriteriaFields fields = CriteriaFieldsOf(open.kind, open.kindList);
    // Before the first search last.kind is empty and equals no kind, so the form starts blank.
    TCriteriaData data = last.kind == open.kind ? last.data : TCriteriaData{};
    CriteriaReading reading;
    std::optional<std::size_t> refused;  // the criterion to fix, when the form comes back
    // ExecDialog takes over the dialog, so each round builds a new one and fills it from data.
    do {
        auto dialog = std::make_unique<TCharacteristicsDialog>(open.kind, open.kindList);
        if (refused) dialog->FocusCriterion(*refused);
        if (session::ExecDialog(std::move(dialog), &data) == cmCancel) return;
        // Stored before the reading, so refused or blank criteria come back next time too; Cancel
        // in this round leaves last as it was.
        last = {open.kind, data};
        reading = WorkingCriteria(data, fields);
        if (!reading.error.empty()) {
            messageBox(reading.error, mfError | mfOKButton);
            refused = reading.refused;
        }
    } while (!reading.error.empty());
    if (!AnyGiven(reading.criteria)) return;
    ScanEnd end;
    std::int64_t found = 0;
    {
        // The inner block takes down the progress window and the feed before a message box opens,
        // which is why end and found are declared outside. The feed points to progress and so is
        // declared after it.
        views::ProgressNotice progress("Scanning Plant Records", "Records searched:");
        PlantListFeed feed(file, &progress);
        end = AddNamesWithCharacteristics(reading.criteria, feed.Hooks());
        found = feed.Given();
    }
    WarnIfStopped(end);
    // A stopped scan has seen part of the file, so its count is not reported as a result.
    if (end == ScanEnd::Complete) {
        ReportFound(file, found, "Fewer values, or more choices joined with |, find more plants.");
    }
}

}  // namespace search
