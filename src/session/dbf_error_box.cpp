#include "session/dbf_error_box.h"

#include "framework/msgbox.h"
#include "store/dbf_error.h"

namespace session {

bool DBFError(store::table::TableCode code, std::string_view outcome) {
    const auto report = store::TakeDBFErrorReport(code);
    if (!report) return false;
    // The message box breaks lines at line feeds; the composed text separates the code
    // line from the layer's message with a CR.
    std::string text = *report;
    for (char& c : text) {
        if (c == '\r') c = '\n';
    }
    if (!outcome.empty()) text.append("\n").append(outcome);
    messageBox(text, mfWarning | mfOKButton);
    return true;
}

}  // namespace session
