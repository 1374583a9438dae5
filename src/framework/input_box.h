// inputBox: a small modal dialog with a title, a label, one input line of at most
// maxLen characters holding text, and OK (default) and Cancel buttons. On cmOK the
// line's text is copied back into text; the result is cmOK or cmCancel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::uint16_t inputBox(std::string_view title, std::string_view label, std::string& text, std::size_t maxLen);
