/*
 * Supplies the frame strings for printed record blocks and the dialog in which the user picks them
 * and the port. The two radio groups are inserted in the order of the fields of TPrintSettings,
 * and their rows follow the numbers of BorderStyle and PrintPort, so a new choice has to keep both
 * orders in step. PrintBorders then turns the style number into strings.
 */
#include "print/printer_setup.h"

#include <string>

#include "framework/cluster.h"
#include "framework/controls.h"
#include "session/exec_dialog.h"
#include "session/help_contexts.h"

namespace print {
namespace {

// With the two corners a line is 78 columns wide, 80 characters with CR LF.
constexpr std::size_t kInnerWidth = 76;
constexpr std::string_view kLineEnd = "\r\n";

// left, inner x kInnerWidth, right, and the line end when asked.
std::string BorderLine(char left, char inner, char right, bool lineEnd) {
    std::string line = left + std::string(kInnerWidth, inner) + right;
    if (lineEnd) line += kLineEnd;
    return line;
}

views::BorderSet Borders(char topLeft, char top, char topRight, char divLeft, char div, char divRight, char bottomLeft,
                         char bottomRight, char bar) {
    // The bottom line is filled with the top's character, so '=' closes the block as it opened it;
    // only the corners differ.
    return {BorderLine(topLeft, top, topRight, true), BorderLine(bottomLeft, top, bottomRight, false),
            BorderLine(divLeft, div, divRight, true), std::string(1, bar)};
}

}  // namespace

views::BorderSet PrintBorders(std::uint16_t style) {
    switch (style) {
        case kLineGraphics: return views::DisplayBorders();
        case kCharacterLines: return Borders('+', '=', '+', '|', '-', '|', '+', '+', '|');
        case kBlankLines: return Borders(' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ');
        // kNoBorders and numbers outside the enum both end here.
        default: return {};
    }
}

std::unique_ptr<TDialog> MakePrinterSetupDialog() {
    auto dialog = std::make_unique<TDialog>(TRect(14, 4, 63, 15), "Printer Setup");
    auto* borders = dialog->Insert(std::make_unique<TRadioButtons>(
        TRect(4, 3, 31, 7), std::vector<std::string>{"~L~ine Graphics (\xD5\xCD\xB8)", "~C~haracter Lines (+=+)",
                                                     "~B~lank Lines (Spaces)", "~N~o Borders"}));
    borders->helpCtx = session::hcPrintBorders;
    dialog->Insert(std::make_unique<TLabel>(TRect(4, 2, 18, 3), "~P~rint Borders", borders));
    auto* ports = dialog->Insert(std::make_unique<TRadioButtons>(
        TRect(34, 3, 45, 7), std::vector<std::string>{"~F~ILE:", "LPT~1~:", "LPT~2~:", "LPT~3~:"}));
    ports->helpCtx = session::hcPrintPort;
    dialog->Insert(std::make_unique<TLabel>(TRect(34, 2, 39, 3), "Por~t~", ports));
    dialog->Insert(std::make_unique<TButton>(TRect(23, 8, 33, 10), "~O~K", cmOK, bfDefault))->helpCtx =
        session::hcOkButton;
    // C belongs to Character Lines, which comes first: Cancel takes A.
    dialog->Insert(std::make_unique<TButton>(TRect(35, 8, 45, 10), "C~a~ncel", cmCancel, bfNormal))->helpCtx =
        session::hcCancelButton;
    // The buttons were inserted after the borders, so the focus is set explicitly.
    borders->Select();
    return dialog;
}

std::optional<TPrintSettings> RunPrinterSetup() {
    // A new record for each run, so an earlier choice is not carried over.
    TPrintSettings settings;
    if (session::ExecDialog(MakePrinterSetupDialog(), &settings) == cmCancel) return std::nullopt;
    return settings;
}

}  // namespace print
