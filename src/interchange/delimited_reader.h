// DelimitedReader: the records of a text file to import, from its bytes fed in pieces of
// any size (delimited_format.h gives the line and value rules). Two readings:
//   code page 437  the bytes are the program's text as they stand (a file that is not UTF-8);
//   UTF-8          (the whole file is valid UTF-8, platform::Utf8Validator): a byte-order
//                  mark that opens the file is dropped, a line is cut at 1024 characters
//                  rather than bytes, and each value is converted to code page 437 before
//                  it is cut to 255 characters: a character the code page lacks takes its
//                  nearest form (platform::Cp437Transliterator), "?" when it has none. The
//                  values that had a character replaced are counted.
// A first line whose first value is the name of a plant table's first field (PLANTNAME or
// HPLANTNAME, any case, blanks aside) holds the field names, as spreadsheets write them,
// and gives no record. Nor does a line that holds nothing: an empty one, or one of blanks
// (characters of code 32 or less) and separators only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "interchange/delimited_format.h"
#include "platform/text_lines.h"
#include "platform/transliteration.h"

namespace interchange {

// Takes one record; false stops the reading.
using RecordSink = std::function<bool(const DelimitedValues& record)>;

class DelimitedReader {
public:
    DelimitedReader(char separator, bool utf8);
    // Gives take the records whose lines chunk completes, in order; false when take stopped.
    bool Feed(std::string_view chunk, const RecordSink& take);
    // Gives take the record of a last line that had no line end.
    bool Finish(const RecordSink& take);
    std::int64_t ReplacedValues() const { return replacedValues_; }

private:
    bool TakeLine(std::string_view line, const RecordSink& take);
    // The line's values into values_; *replaced counts those that had a character replaced.
    void SplitValues(std::string_view line, std::int64_t* replaced);

    char separator_;
    bool utf8_;
    platform::TextLineSplitter splitter_;
    platform::Cp437Transliterator transliterator_;
    bool firstLine_ = true;
    std::int64_t replacedValues_ = 0;
    DelimitedValues values_;  // the last line's, its strings reused for the next
};

}  // namespace interchange
