// The interchange formats and the delimited text of export and import, without any screen,
// so the commands, the tests, the fuzzers and the benchmarks share them.
//   FileFormat          the format dialog's choice: .DBF, tab-delimited .TXT, comma-delimited
//                       .CSV, and the .CSV for spreadsheets (a line of field names first, the
//                       text in UTF-8; its lines are the comma format's)
//   DelimitedLine       one exported line: each value TrimText-ed, a value holding a comma,
//                       the separator, a double quote or a line end in double quotes with
//                       each quote inside doubled, the separator between values, CR LF after
//                       the last; AppendDelimitedLine appends the same line to out
//   AppendExportedLine  appends DelimitedLine with the format's separator to out, in the
//                       format's text: code page 437, UTF-8 for the spreadsheet format
//   kDelimitedLines     how the file's lines are read (platform/text_lines.h): CR LF, CR
//                       alone and LF alone each end one line; a line is cut at 1024
//                       characters (the rest up to the line end is skipped); a Ctrl-Z at the
//                       end of the file is dropped. An empty line is a line; the end of the
//                       file right after a line end gives none
//   SplitDelimitedValues   the 30 values of a line: a value is plain (up to the next
//                       separator) or quoted (after a leading double quote, up to the closing
//                       quote; the closing quote and the character after it, the separator, are
//                       removed, and a doubled quote inside stands for one quote; without a
//                       closing quote the value is the rest of the line). Missing values are
//                       empty, values beyond the 30th are ignored, each value is cut to 255
//                       characters; nothing is trimmed or upper-cased
// How a whole file to import is read, as code page 437 or as UTF-8, is delimited_reader.h's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_lines.h"
#include "store/record_schema.h"

namespace interchange {

enum class FileFormat : std::uint16_t { Dbf = 0, Tab = 1, Comma = 2, Spreadsheet = 3 };

std::string_view ExtensionOf(FileFormat format);  // ".DBF", ".TXT", ".CSV", ".CSV"
char SeparatorOf(FileFormat format);  // Tab or ","; for .DBF the comma (unused)
bool HasFieldNamesLine(FileFormat format);  // the spreadsheet format

inline constexpr std::size_t kMaxDelimitedLine = 1024;
inline constexpr std::size_t kMaxDelimitedValue = 255;

using DelimitedValues = std::array<std::string, store::kPlantFieldCount>;

std::string DelimitedLine(const std::vector<std::string>& fieldTexts, char separator);
void AppendDelimitedLine(std::string& out, std::span<const std::string_view> fieldTexts, char separator);
void AppendExportedLine(std::string& out, std::span<const std::string_view> fieldTexts, FileFormat format);

// How a delimited file's lines are read (platform/text_lines.h).
inline constexpr platform::TextLineSplitter::Rules kDelimitedLines{kMaxDelimitedLine, false, true};

// maxValue: the cut of each value (a reader that decodes the values cuts them itself).
DelimitedValues SplitDelimitedValues(std::string_view line, char separator, std::size_t maxValue = kMaxDelimitedValue);
// The same values into values, whose strings are reused (a reader of many lines allocates
// once, not for each line).
void SplitDelimitedValues(std::string_view line, char separator, DelimitedValues& values,
                          std::size_t maxValue = kMaxDelimitedValue);

}  // namespace interchange
