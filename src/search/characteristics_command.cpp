#include "search/characteristics_command.h"

#include <memory>

#include "framework/controls.h"
#include "framework/memory.h"
#include "framework/msgbox.h"
#include "search/characteristics.h"
#include "search/plant_list_feed.h"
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
    TView* first = nullptr;
    const int lastField = store::kFirstChoiceField + kCriterionCount - 1;
    for (int n = store::kFirstChoiceField; n <= lastField; ++n) {
        const bool left = n <= kLeftColumnLast;
        const int row = left ? n - store::kFirstChoiceField + kFirstRow : n - kLeftColumnLast - 1 + kFirstRow;
        const TRect bounds = left ? TRect(16, row, 33, row + 1) : TRect(53, row, 70, row + 1);
        TView* line = fields.AddAligned(n, bounds, session::hcCriterionField);
        if (!first) first = line;
    }
    Insert(std::make_unique<TButton>(TRect(50, 15, 60, 17), "~D~o It", cmOK, bfNormal))->helpCtx =
        session::hcOkButton;
    Insert(std::make_unique<TButton>(TRect(62, 15, 72, 17), "~C~ancel", cmCancel, bfNormal))->helpCtx =
        session::hcCancelButton;
    first->Select();
}

void SearchCharacteristics(const session::DataFileState& file) {
    if (!file.IsOpen()) return;
    if (LowMemory()) {
        messageBox("Low memory.  Cannot continue. Use caution.", mfWarning | mfOKButton);
        return;
    }
    TCriteriaData data{};
    auto dialog = std::make_unique<TCharacteristicsDialog>(file.open->kind, file.open->kindList);
    if (session::ExecDialog(std::move(dialog), &data) == cmCancel) return;
    const Criteria criteria = WorkingCriteria(data);
    if (!AnyGiven(criteria)) return;
    ScanEnd end;
    {
        views::ProgressNotice progress("Scanning Plant Records", "Records searched:");
        PlantListFeed feed(file, &progress);
        end = AddNamesWithCharacteristics(criteria, feed.Hooks());
    }
    WarnIfStopped(end);
}

}  // namespace search
