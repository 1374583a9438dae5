// Export's table work on its own: the delimited export finds a batch of names first and
// reads their records in record order, yet must write exactly what a FIND of each name in
// list order gives, whatever the records' order on disk, hidden deleted records, names that
// find one record and lists longer than a batch.
#include "interchange/export_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/string_collection.h"
#include "interchange/delimited_format.h"
#include "store/plant_fixture.h"
#include "support/temp_dir.h"

namespace interchange {
namespace {

using store::testing::PlantRow;

// What export writes, made the plain way: FIND of each name, then the loaded record's line.
std::string ExpectedByFind(const TStringCollection& names, FileFormat format) {
    std::string text;
    for (std::size_t i = 0; i < names.Count(); ++i) {
        bool found = false;
        EXPECT_EQ(store::FindListedName(names.At(i), &found), 0) << store::table::ErrorMessage();
        if (!found) continue;
        std::vector<std::string> texts;
        for (int n = 1; n <= store::table::FieldCount(); ++n) texts.push_back(store::table::FieldText(n));
        text += DelimitedLine(texts, SeparatorOf(format));
    }
    return text;
}

class ExportRecords : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(store::table::CloseDatabases(), 0);
        store::table::SetDeleted(false);
    }

    // The rows in the table in the order given, opened with their index.
    void Open(const std::vector<PlantRow>& rows) {
        store::testing::WritePlantTable(dir_ / "PLANTS.DBF", rows);
        store::ErrorHaltOff halt;
        ASSERT_EQ(store::OpenTableAndIndex(dir_ / "PLANTS.DBF", buffer_, {}).code, 0) << store::table::ErrorMessage();
    }

    std::string Exported(const TStringCollection& names, FileFormat format) {
        const std::string path = dir_ / "OUT.TXT";
        std::filesystem::remove(path);
        EXPECT_EQ(ExportDelimited(names, path, format, {}), 0) << store::table::ErrorMessage();
        return dir_.ReadFile("OUT.TXT");
    }

    testing_support::TempDir dir_;
    store::testing::RecordBuffer buffer_{};
};

TEST_F(ExportRecords, WritesWhatAFindOfEachNameGivesInListOrder) {
    // Records on disk against name order, a hidden record before a live one of the same
    // name, a name that is only a prefix of another record's, one no record carries.
    Open({{"Zelkova serrata", "Keaki", "Ulmaceae", "tall, \"wide\""},
          {"Acer rubrum", "gone", "", "", true},
          {"Bola", "Bola, common"},
          {"Acer rubrum", "Red bola", "Sapindaceae"},
          {"Acer saccharum", "Sugar"},
          {"Morus alba", "", "", "", true}});
    TStringCollection names;
    for (const char* name : {"Acer rubrum", "Acer", "zelkova SERRATA", "Bola", "Morus alba", "Quercus"}) {
        names.Insert(name);
    }
    for (const bool hidden : {false, true}) {
        store::table::SetDeleted(hidden);
        for (const FileFormat format : {FileFormat::Tab, FileFormat::Comma}) {
            SCOPED_TRACE(std::string(hidden ? "deleted hidden, " : "deleted shown, ") +
                         (format == FileFormat::Tab ? "tab" : "comma"));
            EXPECT_EQ(Exported(names, format), ExpectedByFind(names, format));
        }
    }
}

TEST_F(ExportRecords, AListLongerThanABatchKeepsItsOrder) {
    std::vector<PlantRow> rows;
    for (int i = 9999; i >= 0; --i) rows.push_back({"Plant " + std::to_string(i), "c" + std::to_string(i)});
    Open(rows);
    TStringCollection names;
    for (int i = 0; i < 10000; i += 2) names.Insert("Plant " + std::to_string(i));
    EXPECT_EQ(Exported(names, FileFormat::Comma), ExpectedByFind(names, FileFormat::Comma));
}

}  // namespace
}  // namespace interchange
