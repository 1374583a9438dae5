// TOrvaStatusLine: the status line with the program's hints. The hint of help context 0
// (the desktop with no window) is the program's base name; any other context's hint is
// read from the string list HINT_1 of the resource file anew on each call (no copy is
// kept); a context without a hint shows a fixed error text.
#pragma once

#include <string>

#include "framework/resource.h"
#include "framework/status_line.h"

namespace app {

inline constexpr const char* kMissingHint = "* Error *   No HINT defined for help context!";

class TOrvaStatusLine : public TStatusLine {
public:
    TOrvaStatusLine(const TRect& bounds, std::vector<TStatusDef> defs, const TResourceFile& resources,
                    std::string programBaseName);
    std::string Hint(std::uint16_t helpCtx) override;

private:
    const TResourceFile& resources_;
    std::string programBaseName_;
};

}  // namespace app
