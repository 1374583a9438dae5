// Export's table work, without any screen: the records of the listed names, found in the
// selected work area (the open data file with its name index) as FIND of each upper-cased
// name finds them, written to a new file at path. The names are taken in batches of
// batchNames (export_listed_records.h: each batch's names are found in the index, then their
// records read in record order); the table does not move, and the record buffer holds what
// it held. The file is written beside path (path + ".$$$", replacing a leftover of an
// earlier try), committed, and renamed to path only when it is whole; a failure removes it,
// so no partial file ever stands under the chosen name. A file that appears at path
// meanwhile is not replaced: the result is then kDosFileExists. counted(i) follows the i-th
// name; a name not found is skipped. Error halting is off meanwhile; the result is the table
// layer's code (a DOS code for a failing file operation), its message, which names the file
// at path (never the one beside it), left for the caller's report.
//   ExportDelimited  one line per record in the text format (AppendExportedLine of
//                    delimited_format.h; the spreadsheet format's field names first), each
//                    made where its record is read, written in list order
//                    (export_list_order.h)
//   WriteNewFile     the file at path as ExportDelimited writes it, its bytes put there by
//                    fill (which gives the first failure's code)
//   ExportTable      a table with the data file's structure (CopyStruTo), opened in the
//                    work area after the selected one with the program's record buffer, to
//                    which each record is appended from that shared buffer, loaded with the
//                    record as FIND would load it; write-through is off meanwhile, the table
//                    committed once when it is closed
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "interchange/delimited_format.h"
#include "store/table/layer_state.h"

class TStringCollection;

namespace platform {
class File;
}

namespace interchange {

using NameCounter = std::function<void(std::int64_t count)>;

inline constexpr std::size_t kExportBatchNames = 65536;

[[nodiscard]] store::table::TableCode ExportDelimited(const TStringCollection& names, const std::string& path,
                                                      FileFormat format, const NameCounter& counted,
                                                      std::size_t batchNames = kExportBatchNames);
[[nodiscard]] store::table::TableCode WriteNewFile(
    const std::string& path, const std::function<store::table::TableCode(platform::File& out)>& fill);
[[nodiscard]] store::table::TableCode ExportTable(const TStringCollection& names, const std::string& path,
                                                  std::span<std::uint8_t> recordBuffer, const NameCounter& counted,
                                                  std::size_t batchNames = kExportBatchNames);

}  // namespace interchange
