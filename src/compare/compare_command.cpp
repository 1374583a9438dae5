/*
 * Lets the user view the marked plants side by side and print or save the result. CompareMarked
 * checks the number of marks, reads the plants into a local Comparison and runs TCompareDialog on
 * it. The dialog's TComparisonView lays the lines out once, when it is built, and draws from them
 * while scrolling. The dialog itself knows nothing of printers or files: its two buttons call
 * functions that CompareMarked supplies.
 */
#include "compare/compare_command.h"

#include <algorithm>

#include "framework/controls.h"
#include "framework/desktop.h"
#include "framework/msgbox.h"
#include "framework/program.h"
#include "framework/scroll_bar.h"
#include "interchange/export_command.h"
#include "print/print_command.h"
#include "session/commands.h"
#include "session/dbf_error_box.h"
#include "session/exec_dialog.h"
#include "session/help_contexts.h"
#include "store/data_file_table.h"
#include "views/window_messages.h"

namespace compare {
namespace {

constexpr int kButtonsWidth = 50;  // the three buttons side by side
constexpr int kFewestRows = 12;

// Joins the cells without the label, because Draw scrolls the cells and leaves the label in place.
std::string WholeLine(const ComparisonLine& line) {
    std::string text;
    for (const std::string& cell : line.cells) text += cell;
    return text;
}

}  // namespace

TComparisonView::TComparisonView(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                                 const Comparison& comparison)
    : TScroller(bounds, hScrollBar, vScrollBar), lines_(LayOut(comparison)) {
    options |= ofSelectable;
    helpCtx = session::hcCompareView;
    // The limit counts the label although it does not scroll, and that makes the last column
    // reachable. If the label took 20 columns and three plants 25 each, the limit would be 95; a
    // view 70 wide then scrolls by up to 25 and shows 50 columns of cells, 25 to 74, the last of
    // the 75.
    SetLimit(static_cast<int>(kLabelWidth + comparison.Plants() * kColumnWidth), static_cast<int>(lines_.size()));
}

void TComparisonView::Draw() {
    TDrawBuffer b(size.x);
    // Held at 0 for a view narrower than the label, since a negative number would turn into a huge
    // unsigned one.
    const auto cellsShown = static_cast<std::size_t>(std::max(0, size.x - static_cast<int>(kLabelWidth)));
    for (int y = 0; y < size.y; ++y) {
        const int line = delta.y + y;
        const auto i = static_cast<std::size_t>(line);
        std::string text;
        bool differs = false;
        if (i < lines_.size()) {
            const std::string cells = WholeLine(lines_[i]);
            // substr throws when its start lies beyond the end, so a line shorter than the scroll
            // offset is held to its end and shows just its label.
            const auto from = std::min(cells.size(), static_cast<std::size_t>(delta.x));
            text = lines_[i].label + cells.substr(from, cellsShown);
            differs = lines_[i].differs;
        }
        const std::uint8_t color = GetColor(differs ? 2 : 1);
        // The whole row is blanked first, so rows below the last line and the space after a short
        // text come out empty.
        b.MoveChar(0, ' ', color, size.x);
        b.MoveStr(0, text, color);
        WriteLine(0, y, size.x, 1, b);
    }
}

TRect CompareDialogBounds(TPoint desktop, std::size_t plants) {
    // The frame and the vertical bar beside the label column and the plants.
    const int wanted = static_cast<int>(kLabelWidth + plants * kColumnWidth) + 3;
    // The lower bound is itself held to the desktop, because clamp needs its lower bound not to
    // exceed the upper. On a desktop 80 wide, a wanted width of 43 becomes 54 and one of 120
    // becomes 80; on one 40 wide the result is 40.
    const int width = std::clamp(wanted, std::min(kButtonsWidth + 4, desktop.x), desktop.x);
    const int height = std::max(std::min(kFewestRows, desktop.y), desktop.y);
    return TRect(0, 0, width, height);
}

TCompareDialog::TCompareDialog(const TRect& bounds, const Comparison& comparison, std::function<void()> print,
                               std::function<void()> saveCsv)
    : TDialog(bounds, "Compare Plants"), print_(std::move(print)), saveCsv_(std::move(saveCsv)) {
    const int w = size.x;
    const int h = size.y;
    auto* vBar = Insert(std::make_unique<TScrollBar>(TRect(w - 2, 1, w - 1, h - 4)));
    // The bar starts to the right of the label column, under the part that it scrolls.
    auto* hBar = Insert(std::make_unique<TScrollBar>(TRect(1 + static_cast<int>(kLabelWidth), h - 4, w - 2, h - 3)));
    // Post-processing offers the bars the keys that the focused control did not use, so the
    // comparison can be scrolled while a button has the focus.
    for (TScrollBar* bar : {vBar, hBar}) bar->options |= ofPostProcess;
    auto* view = Insert(std::make_unique<TComparisonView>(TRect(1, 1, w - 2, h - 4), hBar, vBar, comparison));
    // In a dialog 54 wide left is 2, and the buttons take columns 2 to 13, 16 to 33 and 36 to 47.
    const int left = (w - kButtonsWidth) / 2;
    Insert(std::make_unique<TButton>(TRect(left, h - 3, left + 12, h - 1), "~P~rint...", session::cmComparePrint,
                                     bfNormal))
        ->helpCtx = session::hcComparePrintButton;
    Insert(std::make_unique<TButton>(TRect(left + 14, h - 3, left + 32, h - 1), "~S~ave CSV...",
                                     session::cmCompareSaveCsv, bfNormal))
        ->helpCtx = session::hcCompareCsvButton;
    Insert(std::make_unique<TButton>(TRect(left + 34, h - 3, left + 46, h - 1), "~C~lose", cmCancel, bfDefault))
        ->helpCtx = session::hcCancelButton;
    view->Select();
}

void TCompareDialog::HandleEvent(TEvent& event) {
    // The base class deals with cmCancel and ends the dialog. The two commands below do not end
    // it, so the user can print, save and go on reading.
    TDialog::HandleEvent(event);
    if (event.what != evCommand) return;
    if (event.command == session::cmComparePrint) {
        ClearEvent(event);
        print_();
    } else if (event.command == session::cmCompareSaveCsv) {
        ClearEvent(event);
        saveCsv_();
    }
}

void CompareMarked(const session::DataFileState& file, print::OutputDevice& device) {
    // Must come first: file.open is dereferenced further down.
    if (!file.IsOpen()) return;
    const std::vector<std::string> names = views::MarkedPlantNames(file);
    if (names.size() > kMostPlants) {
        messageBox("Compare shows at most 8 plants, and " + std::to_string(names.size()) +
                       " are marked.  Unmark some (Space or Ins) and try again.",
                   mfWarning | mfOKButton);
        return;
    }
    Comparison comparison;
    {
        // The block limits this to the reading and its error box; it is no longer in force when
        // the dialog runs.
        const store::ErrorHaltOff reported;
        if (const store::table::TableCode rc =
                ReadComparison(views::MakeDisplayLabels(file.open->kindList, file.open->kind), names, &comparison)) {
            session::DBFError(rc);
            return;
        }
    }
    // Counts the plants that were read and not the marks, so it also catches an empty list of
    // marks.
    if (comparison.Plants() < kFewestPlants) {
        messageBox("Mark two to eight plants in the Plant List (Space or Ins on a name) to compare them.  Try again.",
                   mfWarning | mfOKButton);
        return;
    }
    const TPoint desktop = TProgram::application->deskTop->size;
    // The functions hold references to the local comparison and to device. That works because
    // ExecDialog returns only when the dialog has ended, while both still exist; a dialog that
    // outlived this call would need copies.
    session::ExecDialog(std::make_unique<TCompareDialog>(
        CompareDialogBounds(desktop, comparison.Plants()), comparison,
        [&comparison, &device] {
            print::PrintWithSetup(device, [&comparison](print::OutputDevice& out, const views::BorderSet& borders) {
                out.Write(PrintedComparison(comparison, borders));
                return store::table::TableCode{0};
            });
        },
        [&comparison] { interchange::SaveSpreadsheetText("Save comparison as ...", ComparisonCsv(comparison)); }));
}

}  // namespace compare
