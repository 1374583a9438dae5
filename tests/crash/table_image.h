// What the crash loop's checks read from a plant table: its records through the table
// layer, and through the independent reader (plant_reader.py, dbfread).
#pragma once

#include <filesystem>
#include <string>

#include "workload_log.h"

namespace crash {

// The name of the last record of an image when a record could not be read.
inline constexpr std::string_view kUnreadable = "(unreadable: ";

// Field n of the current record without its trailing blanks.
std::string FieldValue(int n);

// The records of the table open in the selected work area, deleted ones too, in physical
// order; a record that cannot be read ends the image with a record named kUnreadable and
// the layer's message.
Model ReadImage();

// The table at path opened in the selected work area, read and closed again.
Model ReadTableImage(const std::filesystem::path& path);

// What the reader prints for the table, and what it prints for a table holding image.
std::string ReaderView(const std::string& reader, const std::filesystem::path& table);
std::string ExpectedReaderView(const Model& image);

}  // namespace crash
