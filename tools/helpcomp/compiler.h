// The help compiler: help source text (UTF-8) to the help file (framework/help_file.h).
//   # comment
//   .topic 1075,1076 Title        starts a topic with its help contexts and title
//   text lines                    join into one paragraph; a blank line ends it
//     indented line               is shown exactly as written
//   {shown text:1076}             a cross-reference to context 1076
// Text is converted to CP437; a character without a CP437 form, text outside a topic,
// a bad .topic line, a context given twice, an unclosed or malformed reference and a
// reference to a context no topic has are errors naming the file and line.
#pragma once

#include <string>
#include <vector>

#include "framework/help_file.h"

namespace helpcomp {

struct Source {
    std::string name;
    std::string text;
};

// Compiles all sources into one help file; false and a message on the first error.
bool Compile(const std::vector<Source>& sources, THelpFile* out, std::string* error);

}  // namespace helpcomp
