// TooSmallNotice: what the terminal driver shows in place of the screen on a terminal of
// `columns` x `rows` characters that cannot hold it: the size the program needs and the
// terminal's own, wrapped at the terminal's width and centred, so that it is always whole
// however narrow the terminal is. Empty when the terminal is large enough.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> TooSmallNotice(int columns, int rows);
