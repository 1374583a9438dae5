// MakeIdCode: the ID code a plant name abbreviates to (0 to 7 characters), a pure function.
// The name is upper-cased, every character but A..Z and blanks dropped, the first
// standalone " X " (the hybrid sign) removed with one of its blanks, and its first four
// words abbreviated: a word keeps its first letter, then the consonants of the rest in
// order, then the vowels (A E I O U Y) of the rest in reverse order. The code takes 3
// characters of word 1 and 2 of word 2; then 2 of word 3 for three words, or 1 each of
// words 3 and 4 for four or more.
#pragma once

#include <string>
#include <string_view>

namespace editing {

std::string MakeIdCode(std::string_view plantName);

}  // namespace editing
