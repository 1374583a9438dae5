// KeyBytes: the bytes an xterm sends for keys written as tmux names them, the names
// separated by blanks ("Enter", "M-e s", "F4 BSpace"): a character stands for itself, then
// Enter, Escape, Tab, BTab, BSpace, Space, Up, Down, Left, Right, Home, End, IC, DC, PPage,
// NPage (and tmux's other names of these), F1 to F12, and the prefixes M- (Escape first)
// and C- (a letter's control byte). A name it does not know throws std::invalid_argument.
#pragma once

#include <string>

namespace bench_terminal {

std::string KeyBytes(const std::string& keys);

}  // namespace bench_terminal
