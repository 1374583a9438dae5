// Waiting for a printer on the screen's top line. While a printer is not fine the line
// says what its print command last said on its standard error (such as "lp: Error - No
// default destination."), else what its status tells ("Printer NOT selected." for an I/O
// error, "Paper OUT." for a full disk or paper out, "Printer busy." for a printer at work
// that has not taken the output for a while, "Not Selected or Paper Out." otherwise),
// then " Waiting for printer.  Press <Esc> to abort."; the line underneath is saved first
// and put back when the wait ends. Each call waits a little for a key; Esc gives up (so
// does a quit request from outside, and a stop of the progress dialog while the line
// shows, which is how the demo's end reaches a printout it started), other keys are
// ignored. The screen is not repainted meanwhile, so nothing but the line changes.
#pragma once

#include <string>
#include <vector>

#include "framework/cells.h"
#include "platform/printer.h"

namespace print {

std::string PrinterWaitText(platform::PrinterStatus status, const std::string& commandMessage = {});

class TopLinePrinterWait {
public:
    static constexpr int kKeyWaitMs = 30;

    // Shows the line (the first time) and waits; false when the user pressed Esc. A
    // status of Ready ends the wait and puts the line back.
    bool operator()(platform::PrinterStatus status, const std::string& commandMessage);

private:
    void Show(const std::string& text);
    void Restore();

    bool shown_ = false;
    bool stoppedBefore_ = false;  // the progress dialog was stopped when the line came up
    std::vector<TCell> saved_;
};

}  // namespace print
