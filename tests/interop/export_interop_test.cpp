// Files written by export, read back by independent readers: Python's csv module reads our
// delimited text into the same 30 values (quotes, commas and accented letters included),
// dbfread reads our exported table, decoding it by its language-driver byte, and where
// LibreOffice is installed its CSV of our spreadsheet format imports back unchanged.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/string_collection.h"
#include "interchange/delimited_format.h"
#include "interchange/export_records.h"
#include "interchange/import_records.h"
#include "platform/codepage.h"
#include "store/data_file_table.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace interchange {
namespace {

// Standard error is merged into the output, so a Python failure shows up in the comparison that
// fails. The encoding is forced so that accented letters print as UTF-8 whatever the locale. The
// text goes through a shell, which is why callers put paths in single quotes.
std::string Peer(const std::string& args) {
    return testing_support::RunCommand("PYTHONIOENCODING=utf-8 /usr/bin/python3 " ORVA_INTEROP_DIR "/export_peer.py " +
                                       args + " 2>&1");
}

using Row = std::vector<std::string>;

// Two records of 30 values each, with commas, quotes, a tab, blanks inside, empty values and
// the code page's accented letters (CP437 bytes).
std::vector<Row> Rows() {
    std::vector<Row> rows;
    // The second name is split into three literals because a hex escape takes in every hex digit
    // after it: the c after \x90 and the e after \x82 would otherwise become part of the escape.
    for (const char* name : {"Acer rubrum",
                             "\x90"
                             "chinac\x82"
                             "e"}) {
        Row row(store::kPlantFieldCount);
        row[0] = name;
        // Values number from 1 as the fields do: index 3 gives "v4", while index 4 and every
        // fourth after it stay empty. Indexes 1, 2 and 29 are overwritten below.
        for (std::size_t i = 1; i < row.size(); ++i) row[i] = i % 4 == 0 ? "" : "v" + std::to_string(i + 1);
        row[1] = "Red bola, tall";
        row[2] = "Ros\"aceae";
        row[29] = "Notes, with commas, \"quotes\"\tand blanks: na\x8Bve caf\x82";
        rows.push_back(row);
    }
    return rows;
}

// The separator depends on the line already holding text, so the first value must not be empty;
// here it is a plant name or a field name. Later empty values keep their place: "a", "", "c" gives
// "a||c".
std::string Joined(const std::vector<std::string>& values) {
    std::string line;
    for (const std::string& v : values) line += (line.empty() ? "" : "|") + v;
    return line;
}

class ExportInterop : public ::testing::Test {
protected:
    void SetUp() override {
        // The table layer's state outlives a test, so each one starts from a reset. With error
        // halt off, a failing command hands its code to the ASSERT.
        store::table::ResetTableLayer();
        store::table::SetErrorHalt(false);
        const std::string path = dir_ / "PLANTS.DBF";
        ASSERT_EQ(store::CreateDataTable(path, store::DataKind::Landscape), 0);
        ASSERT_EQ(store::table::USE(path, buffer_.data(), buffer_.size()), 0);
        for (const Row& row : Rows()) {
            ASSERT_EQ(store::table::ClearRecord(), 0);
            // The view writes into the current record, which Append then adds to the table, so the
            // fields must be filled between ClearRecord and Append.
            store::table::RecordView record = store::table::CurrentRecord();
            for (std::size_t i = 0; i < row.size(); ++i) record.SetFieldText(static_cast<int>(i + 1), row[i]);
            ASSERT_EQ(store::table::Append(), 0);
            names_.Insert(row[0]);
        }
        // The table was filled without an index. The export finds records by name, so it is opened
        // again with one.
        ASSERT_EQ(store::table::CloseDatabases(), 0);
        ASSERT_EQ(store::OpenTableAndIndex(path, buffer_, {}).code, 0) << store::table::ErrorMessage();
    }
    // Runs before the members are destroyed, so the table layer lets go of buffer_ while it still
    // exists.
    void TearDown() override { store::table::ResetTableLayer(); }

    testing_support::TempDir dir_;
    std::array<std::uint8_t, store::kPlantBufferSize> buffer_{};
    TStringCollection names_;
};

std::string FieldNames() {
    std::vector<std::string> names;
    for (const store::table::FieldDef& def : store::FieldDefinitions(store::DataKind::Landscape)) {
        names.push_back(def.name);
    }
    return Joined(names);
}

TEST_F(ExportInterop, PythonsCsvModuleReadsTheSameValues) {
    std::string expected;
    // Each expected line leads with the number of values, so a value split or merged in reading
    // shows even where the joined text looks alike.
    for (const Row& row : Rows()) expected += "30|" + platform::Cp437ToUtf8(Joined(row)) + "\n";
    struct Case {
        FileFormat format;
        const char* peerArguments;
        // Empty for the formats that write no line of field names.
        std::string firstRow;
    };
    const Case cases[] = {
        {FileFormat::Comma, "comma", ""},
        {FileFormat::Tab, "tab", ""},
        {FileFormat::Spreadsheet, "comma utf-8", "30|" + FieldNames() + "\n"},
    };
    for (const Case& c : cases) {
        const std::string path = dir_ / ("OUT" + std::to_string(static_cast<int>(c.format)) + ".CSV");
        ASSERT_EQ(ExportDelimited(names_, path, c.format, {}), 0) << store::table::ErrorMessage();
        EXPECT_EQ(Peer("csv '" + path + "' " + c.peerArguments), c.firstRow + expected) << c.peerArguments;
    }
}

TEST_F(ExportInterop, DbfreadReadsTheExportedTable) {
    const std::string path = dir_ / "OUT.DBF";
    ASSERT_EQ(ExportTable(names_, path, buffer_, {}), 0) << store::table::ErrorMessage();
    // The expected text is UTF-8 while the table holds code page 437 bytes, so a wrong
    // language-driver byte would show in the accented name.
    std::string expected = FieldNames() + "\n";
    for (const Row& row : Rows()) expected += platform::Cp437ToUtf8(Joined(row)) + "\n";
    EXPECT_EQ(Peer("dbf '" + path + "'"), expected);
}

// The spreadsheet format opened and saved again by LibreOffice imports back into the same
// records, byte for byte.
TEST_F(ExportInterop, LibreOfficesCsvOfTheSpreadsheetFormatImportsBackByteForByte) {
    const std::string sheet = dir_ / "SHEET.CSV";
    ASSERT_EQ(ExportDelimited(names_, sheet, FileFormat::Spreadsheet, {}), 0) << store::table::ErrorMessage();
    const std::string outDir = dir_ / "calc";
    std::filesystem::create_directory(outDir);
    // The peer prints either the saved file's path or a message. Line ends are stripped so that
    // the path can be opened; any other output fails the exists check below and is shown.
    std::string saved = Peer("calc '" + sheet + "' '" + outDir + "'");
    while (!saved.empty() && saved.back() == '\n') saved.pop_back();
    if (saved == "no LibreOffice") GTEST_SKIP() << "LibreOffice is not installed: its CSV is not checked";
    ASSERT_TRUE(std::filesystem::exists(saved)) << saved;

    const std::string round = dir_ / "ROUND.DBF";
    // The source table is closed first because the new one is opened on the same buffer_.
    ASSERT_EQ(store::table::CloseDatabases(), 0);
    ASSERT_EQ(store::CreateDataTable(round, store::DataKind::Landscape), 0);
    ASSERT_EQ(store::OpenTableAndIndex(round, buffer_, {}).code, 0) << store::table::ErrorMessage();
    ASSERT_EQ(ImportDelimited(saved, ',', {}), 0) << store::table::ErrorMessage();
    ASSERT_EQ(store::table::CloseDatabases(), 0);
    // Only the bytes after the header are compared, since the header carries a date. A field names
    // line imported as a record would still show, as extra length.
    EXPECT_EQ(dir_.ReadFile("ROUND.DBF").substr(store::kPlantHeaderLength),
              dir_.ReadFile("PLANTS.DBF").substr(store::kPlantHeaderLength));
}

}  // namespace
}  // namespace interchange
