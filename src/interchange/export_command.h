// cmExport, on the open data file (enabled only then): the records of the names in the
// Plant List go to a new file in the format chosen in the format dialog, under a progress
// window "Exporting to .EXT File". Nothing happens when the Plant List is empty. A file
// that exists already, the open data file included, is never overwritten: the warning
// "NAME.EXT already exists.  Try another name." is shown instead, and the file dialog
// opens again on the name (session/file_choice.h). A failure is shown in
// the DBFError box and leaves no file under the chosen name (export_records.h).
// SaveSpreadsheetText saves a text made of spreadsheet lines (AppendExportedLine in the
// spreadsheet format) the same way: the file dialog titled fileTitle, ".CSV" added when
// no extension is typed, an existing file refused, a failure shown.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "session/program_state.h"

namespace interchange {

void ExportPlantList(const session::DataFileState& file, std::span<std::uint8_t> recordBuffer);
void SaveSpreadsheetText(std::string_view fileTitle, const std::string& csv);

}  // namespace interchange
