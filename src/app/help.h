// Context help. ShowHelp opens the help file (read anew each time) in the framework's
// help window at the topic of the application's current help context and runs it
// modally; inHelp (the program state's InHelp) is set meanwhile, so F1 and Alt-F1 inside
// help open no second window.
// With fromAltF1 the window goes back at once, which shows the topic of context 0.
// A help file that cannot be read gives "Could not open help file." and no window.
#pragma once

#include <string>

namespace app {

inline constexpr const char* kHelpFileError = "Could not open help file.";

void ShowHelp(const std::string& helpFileName, bool fromAltF1, bool& inHelp);

}  // namespace app
