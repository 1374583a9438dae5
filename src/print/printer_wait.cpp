#include "print/printer_wait.h"

#include "framework/keys.h"
#include "framework/program.h"
#include "print/work_dialog.h"

namespace print {
namespace {

using platform::PrinterStatus;

constexpr std::uint8_t kWaitAttribute = 0x4F;  // bright white on red, to be seen at once

bool EscPressed(TProgram& app) {
    TEvent event;
    // An empty event ends the look: the demo hands them out while it closes its views.
    while (app.GetKeyEvent(event) && event.what != evNothing) {
        if (event.what == evKeyDown && event.keyCode == kbEsc) return true;
    }
    return false;
}

// Whether the print's progress dialog was stopped (the demo ends it as Cancel would).
bool WorkStopped() {
    const TWorkDialog* dialog = CurrentWorkDialog();
    return dialog && dialog->Stopped();
}

const char* StatusText(PrinterStatus status) {
    switch (status) {
        case PrinterStatus::IoError: return "Printer NOT selected.";
        case PrinterStatus::PaperOut: return "Paper OUT.";
        case PrinterStatus::Busy: return "Printer busy.";
        default: return "Not Selected or Paper Out.";
    }
}

}  // namespace

std::string PrinterWaitText(PrinterStatus status, const std::string& commandMessage) {
    return (commandMessage.empty() ? std::string(StatusText(status)) : commandMessage) +
           " Waiting for printer.  Press <Esc> to abort.";
}

bool TopLinePrinterWait::operator()(PrinterStatus status, const std::string& commandMessage) {
    TProgram* app = TProgram::application;
    if (!app) return false;
    if (status == PrinterStatus::Ready) {
        Restore();
        return true;
    }
    if (!shown_) stoppedBefore_ = WorkStopped();
    Show(PrinterWaitText(status, commandMessage));
    // A stop of the printout while the line shows gives up like Esc; a printout stopped
    // before (Cancel, then the last lines still to send) waits as usual.
    if (EscPressed(*app) || app->Driver().QuitRequested() || (WorkStopped() && !stoppedBefore_)) {
        Restore();
        return false;
    }
    app->Driver().WaitForInput(kKeyWaitMs);
    return true;
}

void TopLinePrinterWait::Show(const std::string& text) {
    TProgram& app = *TProgram::application;
    TCellBuffer& screen = app.Screen();
    if (!shown_) {
        app.Repaint();  // the screen as it stands now is what the line is put back into
        saved_.clear();
        for (int x = 0; x < screen.Width(); ++x) saved_.push_back(screen.At(x, 0));
        shown_ = true;
    }
    for (int x = 0; x < screen.Width(); ++x) {
        const auto i = static_cast<std::size_t>(x);
        screen.At(x, 0) = TCell{static_cast<std::uint8_t>(i < text.size() ? text[i] : ' '), kWaitAttribute};
    }
    app.Driver().Flush(screen, TPoint{0, 0}, false, false);
}

void TopLinePrinterWait::Restore() {
    if (!shown_) return;
    TProgram& app = *TProgram::application;
    TCellBuffer& screen = app.Screen();
    for (int x = 0; x < screen.Width() && static_cast<std::size_t>(x) < saved_.size(); ++x) {
        screen.At(x, 0) = saved_[static_cast<std::size_t>(x)];
    }
    app.Driver().Flush(screen, TPoint{0, 0}, false, false);
    shown_ = false;
}

}  // namespace print
