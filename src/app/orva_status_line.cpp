/*
 * Turns the current help context into the hint text. It holds a reference to the resource file,
 * which must therefore outlive the status line.
 */
#include "app/orva_status_line.h"

namespace app {

TOrvaStatusLine::TOrvaStatusLine(const TRect& bounds, std::vector<TStatusDef> defs, const TResourceFile& resources,
                                 std::string programBaseName)
    : TStatusLine(bounds, std::move(defs)), resources_(resources), programBaseName_(std::move(programBaseName)) {}

std::string TOrvaStatusLine::Hint(std::uint16_t helpCtx) {
    if (helpCtx == 0) return programBaseName_;
    const auto hints = resources_.LoadStringList("HINT_1");
    // A list that cannot be loaded and an entry without text end alike, in the fixed error text.
    std::string text = hints ? hints->Get(helpCtx) : std::string();
    return text.empty() ? std::string(kMissingHint) : text;
}

}  // namespace app
