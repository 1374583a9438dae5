// Writes parsed sample records into a new plant table through the table layer: CreateDbf
// with the kind's fields, USE, then ClearRecord, the fields set through a RecordView and
// Append for each record in order, and a closing flush; its header then carries `date` as
// its date of last update (not the day it was written). The table is built under a
// temporary name beside output and renamed over output only when complete, so a failure
// leaves neither a half-written table nor the temporary. Uses the selected work area and
// turns error halting off.
#pragma once

#include <string>
#include <vector>

#include "mkdata/plant_source.h"
#include "platform/clock.h"

namespace mkdata {

// "error N: " and the table layer's message, or the rename's, on failure; empty on success.
[[nodiscard]] std::string WritePlantTable(store::DataKind kind, const std::vector<SourceRecord>& records,
                                          const std::string& output, platform::Date date);

}  // namespace mkdata
