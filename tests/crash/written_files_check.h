// The crash loop's checks of the files that the workload's file writers (workload_writers.h)
// leave in DIR after the kill, against the log. before[i] is the model when ops[i] began;
// only the last operation may be in flight.
//   LIST, EXPT, EXPC  the file of each operation done holds exactly the bytes expected of
//          the Plant List then (a list file: each name and CR LF; a delimited file: name,
//          common name, family and 27 empty values, CR LF); the one in flight left no
//          file or exactly those bytes.
//   EXPD, BAK  tables that hold, through the table layer and through the independent
//          reader, the Plant List's records (EXPD) or all records of the data file (BAK)
//          as they were; the backup in flight left the previous backup or the new one.
//   PRN    PLANTS.PRN holds what an uninterrupted print of the same names writes (printed
//          again here through the same page layout), made, replaced or appended to as
//          each operation says; the one in flight left the file as it was, or the new
//          printout whole, or (appending) the old contents followed by part of the new.
//   UFL    PLANTS.HST loads and its family list holds the values of every record that an
//          Update Field Lists done has seen; the one in flight left the file as it was
//          or the new one.
// CheckLeftovers, before the data file is opened again: nothing else is in DIR but the data
// file, its index, the side file, the files above, the import sources and the temporaries
// of the writer in flight (or of the workload's open, which may build the index): those
// the next open of the data file removes (NAME.DBF.pack, and NAME.IND, .HST, .DBK and .PRN
// with ".$$$"), and those that only that writer's next run replaces (list save's and
// export's NAME.EXT.$$$: they may be anywhere), whose writer's verb is passed back in
// *strays.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "workload_log.h"

namespace crash {

// Each gives what failed, or an empty text.
std::string CheckLeftovers(const std::filesystem::path& dir, const std::vector<Operation>& ops,
                           std::vector<std::string>* strays);
// scratch: a path outside DIR for the printout made again.
std::string CheckWrittenFiles(const std::filesystem::path& dir, const std::vector<Operation>& ops,
                              const std::vector<Model>& before, const std::string& reader,
                              const std::filesystem::path& scratch);

}  // namespace crash
