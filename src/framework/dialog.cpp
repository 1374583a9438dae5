/*
 * Adds the dialog keys and the modal ending to a window. The window handles each event first, so a
 * control that uses up Esc or Enter keeps it from the dialog.
 */
#include "framework/dialog.h"

#include "framework/keys.h"

TDialog::TDialog(const TRect& bounds, std::string_view title) : TWindow(bounds, title, wnNoNumber) {
    flags = wfMove | wfClose;
    growMode = 0;
    palette = wpGrayWindow;
}

TPalette TDialog::GetPalette() const { return palettes::Dialog(); }

void TDialog::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    if (event.what == evKeyDown) {
        if (event.keyCode == kbEsc) {
            ClearEvent(event);
            PutEvent(TEvent::Command(cmCancel));
        } else if (event.keyCode == kbEnter) {
            ClearEvent(event);
            message(this, evBroadcast, cmDefault, nullptr);
        }
    } else if (event.what == evCommand) {
        switch (event.command) {
            case cmOK:
            case cmCancel:
            case cmYes:
            case cmNo:
                // Outside a modal run the command stays uncleared and can travel on.
                if (state & sfModal) {
                    EndModal(event.command);
                    ClearEvent(event);
                }
                break;
            default:
                break;
        }
    }
}

// Cancelling skips the window's checks, so unfinished input cannot hold the dialog open.
bool TDialog::Valid(std::uint16_t command) { return command == cmCancel || TWindow::Valid(command); }
