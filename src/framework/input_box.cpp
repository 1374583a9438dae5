/*
 * Builds a modal dialog around one input line, runs it on the desktop, and hands the edited text
 * back through the caller's string unless the dialog was cancelled.
 */
#include "framework/input_box.h"

#include <algorithm>
#include <memory>

#include "framework/controls.h"
#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/input_line.h"
#include "framework/program.h"

std::uint16_t inputBox(std::string_view title, std::string_view label, std::string& text, std::size_t maxLen) {
    TProgram* app = TProgram::application;
    if (!app || !app->deskTop) return cmCancel;
    constexpr int kWidth = 60;
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, kWidth, 8), title);
    dialog->options |= ofCentered;
    const int labelWidth = std::min(kWidth - 14, CStrLen(label) + 2);
    auto* line = dialog->Insert(std::make_unique<TInputLine>(TRect(3 + labelWidth, 2, kWidth - 3, 3), maxLen));
    dialog->Insert(std::make_unique<TLabel>(TRect(2, 2, 2 + labelWidth, 3), label, line));
    dialog->Insert(std::make_unique<TButton>(TRect(kWidth - 26, 5, kWidth - 16, 7), "O~K~", cmOK, bfDefault));
    dialog->Insert(std::make_unique<TButton>(TRect(kWidth - 14, 5, kWidth - 4, 7), "Cancel", cmCancel, bfNormal));
    line->SetText(text);
    line->Select();
    // line points into the dialog, so line->data can be read only while valid still owns that
    // dialog.
    std::unique_ptr<TDialog> valid = app->ValidViewOf(std::move(dialog));
    if (!valid) return cmCancel;
    const std::uint16_t result = app->deskTop->ExecView(*valid);
    if (result != cmCancel) text = line->data;
    return result;
}
