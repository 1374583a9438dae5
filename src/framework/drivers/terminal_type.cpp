#include "framework/drivers/terminal_type.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

// curses and its terminal database last: they define macros with common names.
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace {

bool CanPlaceCursor() {
    const char* cup = tigetstr(const_cast<char*>("cup"));
    // NOLINTNEXTLINE(performance-no-int-to-ptr): (char*)-1 is how terminfo says "not a string"
    return cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
}

}  // namespace

std::string ChooseTerminalType() {
    const char* term = std::getenv("TERM");
    std::vector<std::string> candidates;
    if (term && *term) candidates.emplace_back(term);
    for (const char* fallback : {"xterm-256color", "xterm", "vt100"}) candidates.emplace_back(fallback);
    for (const std::string& type : candidates) {
        int error = 0;
        // Given an error pointer, setupterm returns on failure; with null it would print a message
        // and end the program.
        if (setupterm(type.c_str(), STDOUT_FILENO, &error) != OK) continue;
        const bool addressable = CanPlaceCursor();
        // Freed only after the check, since tigetstr reads the loaded entry.
        del_curterm(cur_term);
        return addressable ? type : std::string();
    }
    return {};
}
