// Files written by export, read back by independent readers: Python's csv module reads our
// delimited text into the same 30 values (for values without a quote), and dbfread reads
// our exported table.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/string_collection.h"
#include "interchange/delimited_format.h"
#include "interchange/export_records.h"
#include "store/data_file_table.h"
#include "store/record_schema.h"
#include "store/table/record_access.h"
#include "store/table/table.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace interchange {
namespace {

std::string Peer(const std::string& args) {
    return testing_support::RunCommand("/usr/bin/python3 " ORVA_INTEROP_DIR "/export_peer.py " + args + " 2>&1");
}

using Row = std::vector<std::string>;

// Two records of 30 values each, with commas, blanks inside and empty values.
std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (const char* name : {"Acer rubrum", "Bola tiru"}) {
        Row row(store::kPlantFieldCount);
        row[0] = name;
        for (std::size_t i = 1; i < row.size(); ++i) row[i] = i % 4 == 0 ? "" : "v" + std::to_string(i + 1);
        row[1] = "Red bola, tall";
        row[29] = "Notes, with commas, and blanks";
        rows.push_back(row);
    }
    return rows;
}

std::string Joined(const std::vector<std::string>& values) {
    std::string line;
    for (const std::string& v : values) line += (line.empty() ? "" : "|") + v;
    return line;
}

class ExportInterop : public ::testing::Test {
protected:
    void SetUp() override {
        store::table::ResetTableLayer();
        store::table::SetErrorHalt(false);
        const std::string path = dir_ / "PLANTS.DBF";
        ASSERT_EQ(store::CreateDataTable(path, store::DataKind::Landscape), 0);
        ASSERT_EQ(store::table::USE(path, buffer_.data(), buffer_.size()), 0);
        for (const Row& row : Rows()) {
            ASSERT_EQ(store::table::ClearRecord(), 0);
            store::table::RecordView record = store::table::CurrentRecord();
            for (std::size_t i = 0; i < row.size(); ++i) record.SetFieldText(static_cast<int>(i + 1), row[i]);
            ASSERT_EQ(store::table::Append(), 0);
            names_.Insert(row[0]);
        }
        ASSERT_EQ(store::table::CloseDatabases(), 0);
        ASSERT_EQ(store::OpenTableAndIndex(path, buffer_, {}).code, 0) << store::table::ErrorMessage();
    }
    void TearDown() override { store::table::ResetTableLayer(); }

    testing_support::TempDir dir_;
    std::array<std::uint8_t, store::kPlantBufferSize> buffer_{};
    TStringCollection names_;
};

TEST_F(ExportInterop, PythonsCsvModuleReadsTheSameValues) {
    std::string expected;
    for (const Row& row : Rows()) expected += "30|" + Joined(row) + "\n";
    struct Case {
        FileFormat format;
        const char* peerSeparator;
    };
    for (const Case& c : {Case{FileFormat::Comma, "comma"}, Case{FileFormat::Tab, "tab"}}) {
        const std::string path = dir_ / ("OUT" + std::string(ExtensionOf(c.format)));
        ASSERT_EQ(ExportDelimited(names_, path, SeparatorOf(c.format), {}), 0) << store::table::ErrorMessage();
        EXPECT_EQ(Peer("csv '" + path + "' " + c.peerSeparator), expected);
    }
}

TEST_F(ExportInterop, DbfreadReadsTheExportedTable) {
    const std::string path = dir_ / "OUT.DBF";
    ASSERT_EQ(ExportTable(names_, path, buffer_, {}), 0) << store::table::ErrorMessage();
    std::vector<std::string> fieldNames;
    for (const store::table::FieldDef& def : store::FieldDefinitions(store::DataKind::Landscape)) {
        fieldNames.push_back(def.name);
    }
    std::string expected = Joined(fieldNames) + "\n";
    for (const Row& row : Rows()) expected += Joined(row) + "\n";
    EXPECT_EQ(Peer("dbf '" + path + "'"), expected);
}

}  // namespace
}  // namespace interchange
