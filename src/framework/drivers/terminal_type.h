// ChooseTerminalType: the terminal type for the terminal driver to drive. $TERM when the
// terminal database knows it, else the first of xterm-256color, xterm and vt100 that it
// knows. Empty when the type cannot place the cursor (TERM=dumb: it is not replaced by a
// guess) or no type is known. The environment is left as it is, for the user's shell.
#pragma once

#include <string>

std::string ChooseTerminalType();
