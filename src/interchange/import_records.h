// Import's table work, without any screen, on the selected work area: the open data file
// with its name index. Each call turns error halting off meanwhile and returns the table
// layer's code (a DOS code for a failing file operation), its message, which names the file
// that failed, left for the caller's report.
//   ImportDelimited   appends one record for each line of the text file at path (read
//                     in blocks), its values split at separator and stored in field order,
//                     each cut to its field's width, the plant name trimmed at both ends;
//                     counted(n) after the n-th record. The
//                     file is read once first to tell whether it is UTF-8, then read as
//                     DelimitedReader says (a line of field names, or of nothing, gives
//                     no record);
//                     *replacedValues counts the values that had a character replaced. The
//                     selected table itself is refused (kFileInUse): its end would move away
//                     as the records are appended
//   ImportTable       appends every record of the table at path (AppendFrom), then trims
//                     the plant names that came with blanks before them
//   FirstFieldName    the name of field 1 of the table at path, opened for that in the
//                     work area after the selected one and closed again
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "store/table/layer_state.h"

namespace interchange {

using RecordCounter = std::function<void(std::int64_t count)>;

[[nodiscard]] store::table::TableCode ImportDelimited(const std::string& path, char separator,
                                                      const RecordCounter& counted,
                                                      std::int64_t* replacedValues = nullptr);
[[nodiscard]] store::table::TableCode ImportTable(const std::string& path);
[[nodiscard]] store::table::TableCode FirstFieldName(const std::string& path, std::string* name);

}  // namespace interchange
