/*
 * Builds a message dialog, runs it on the desktop and returns the result of ExecView; without an
 * application or desktop both functions return cmCancel at once. messageBox works out a centred
 * rectangle from the wrapped text and hands it to messageBoxRect, which inserts the text and then
 * the buttons that the option flags ask for.
 */
#include "framework/msgbox.h"

#include <array>
#include <memory>

#include "framework/controls.h"
#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/program.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 9;
constexpr int kButtonWidth = 10;

std::string_view TitleOf(std::uint16_t options) {
    switch (options & 0x03) {
        case mfError: return "Error";
        case mfInformation: return "Information";
        case mfConfirmation: return "Confirm";
        default: return "Warning";
    }
}

}  // namespace

std::uint16_t messageBoxRect(const TRect& bounds, std::string_view text, std::uint16_t options) {
    TProgram* app = TProgram::application;
    if (!app || !app->deskTop) return cmCancel;
    auto dialog = std::make_unique<TDialog>(bounds, TitleOf(options));
    const TPoint s = dialog->size;
    // messageBox counts lines at kWidth - 5, the width of this rectangle, so the two must change
    // together.
    dialog->Insert(std::make_unique<TStaticText>(TRect(3, 2, s.x - 2, s.y - 3), text));

    struct ButtonSpec {
        std::uint16_t flag;
        std::string_view title;
        std::uint16_t command;
    };
    constexpr std::array<ButtonSpec, 4> kButtons = {{{mfYesButton, "~Y~es", cmYes},
                                                     {mfNoButton, "~N~o", cmNo},
                                                     {mfOKButton, "O~K~", cmOK},
                                                     {mfCancelButton, "Cancel", cmCancel}}};
    std::vector<const ButtonSpec*> chosen;
    for (const ButtonSpec& b : kButtons) {
        if (options & b.flag) chosen.push_back(&b);
    }
    // Each button takes its width plus a gap of 2, with no gap after the last. Two buttons in a
    // 40-column box make 22, so they start at 9 and 21.
    const int total = static_cast<int>(chosen.size()) * (kButtonWidth + 2) - 2;
    int x = (s.x - total) / 2;
    const bool noIsDefault = (options & mfNoDefault) && (options & mfNoButton);
    TView* defaultButton = nullptr;
    for (const ButtonSpec* b : chosen) {
        // mfNoDefault has no effect without mfNoButton; the first button is then the default,
        // because defaultButton is null just on the first pass.
        const bool isDefault = noIsDefault ? b->flag == mfNoButton : defaultButton == nullptr;
        auto button = std::make_unique<TButton>(TRect(x, s.y - 3, x + kButtonWidth, s.y - 1), b->title, b->command,
                                                isDefault ? bfDefault : bfNormal);
        if (isDefault) defaultButton = button.get();
        dialog->Insert(std::move(button));
        x += kButtonWidth + 2;
    }
    if (defaultButton) defaultButton->Select();
    return app->deskTop->ExecView(*dialog);
}

std::uint16_t messageBox(std::string_view text, std::uint16_t options) {
    TProgram* app = TProgram::application;
    if (!app || !app->deskTop) return cmCancel;
    // The box grows downwards when the text needs more than its four lines.
    const int lines = static_cast<int>(WrapStaticText(text, kWidth - 5).size());
    // Five rows are not text: 6 lines give a height of 11, where the text has rows 2 to 7. The
    // desktop's height is the upper bound.
    const int height = std::min(app->deskTop->size.y, std::max(kHeight, lines + 5));
    const TPoint d = app->deskTop->size;
    const int left = (d.x - kWidth) / 2;
    const int top = (d.y - height) / 2;
    return messageBoxRect(TRect(left, top, left + kWidth, top + height), text, options);
}
