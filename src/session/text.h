// The program's shared text helpers. Text is CP437 bytes.
//   UpCaseText: the one upper-casing rule (a..z and the fixed CP437 table); it lives with
//               the code page so that the data core can use it too.
//   TrimText:   removes leading and trailing characters of code 32 or less (TrimmedView:
//               the same as a part of the text given, no copy).
//   SplitLine:  one step of the notes word wrap at width W (see below).
//   BackQuoted: double quotes become back-quotes, as the record form stores every field
//               but the family and the ID code (so a search key typed with double quotes
//               finds what the form stored).
#pragma once

#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace session {

using platform::UpCaseText;

std::string TrimText(std::string_view text);
std::string_view TrimmedView(std::string_view text);  // the same, as a part of text

struct SplitResult {
    std::string line;
    std::string rest;
};

// A text of at most W characters is the line, with nothing left. A longer text breaks at
// the last blank that leaves the line no longer than W, the blanks at the break left out;
// when the first word alone is longer than W, the line is its first W characters. The
// rest starts after the blanks that follow the line. With pad, a shorter line is filled
// with blanks to W.
SplitResult SplitLine(std::string_view text, std::size_t width, bool pad);

std::string BackQuoted(std::string text);

}  // namespace session
