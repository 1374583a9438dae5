// Export's table work on its own: the export finds a batch of names first and reads their
// records in record order (the whole table, or record by record when the list is short
// against it), yet must write exactly what a FIND of each name in list order gives,
// whatever the records' order on disk, hidden deleted records, names that find one record
// or none, quoting, accented text and lists longer than a batch. The .DBF export must write
// the table that a FIND and an Append of each name write, and leave the data file's work
// area as it found it.
#include "interchange/export_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "framework/string_collection.h"
#include "interchange/delimited_format.h"
#include "platform/fault.h"
#include "store/plant_fixture.h"
#include "store/table/table.h"
#include "support/temp_dir.h"

namespace interchange {
namespace {

using store::testing::PlantRow;

// What export writes, made the plain way: FIND of each name, then the loaded record's line.
std::string ExpectedByFind(const TStringCollection& names, FileFormat format) {
    std::string text;
    if (HasFieldNamesLine(format)) {
        std::vector<std::string_view> fieldNames;
        std::vector<std::string> kept;
        for (int n = 1; n <= store::table::FieldCount(); ++n) kept.push_back(store::table::Field(n));
        fieldNames.assign(kept.begin(), kept.end());
        AppendExportedLine(text, fieldNames, format);
    }
    for (std::size_t i = 0; i < names.Count(); ++i) {
        bool found = false;
        EXPECT_EQ(store::FindListedName(names.At(i), &found), 0) << store::table::ErrorMessage();
        if (!found) continue;
        std::vector<std::string> texts;
        for (int n = 1; n <= store::table::FieldCount(); ++n) texts.push_back(store::table::FieldText(n));
        const std::vector<std::string_view> views(texts.begin(), texts.end());
        AppendExportedLine(text, views, format);
    }
    return text;
}

// The rows of the delimited and the table cases: records on disk against name order, a
// hidden record before a live one of the same name, a name that is only a prefix of
// another record's, quotes, commas, a Tab and accented (code page 437) text.
std::vector<PlantRow> CaseRows() {
    return {{"Zelkova serrata", "Keaki", "Ulmaceae", "tall, \"wide\""},
            {"Acer rubrum", "gone", "", "", true},
            {"Bola", "Bola, common", "Tab\there"},
            {"Acer rubrum", "Red bola", "Sapindaceae"},
            {"\x82rable \x94", "\x8A\x85 \"quoted\"", "", "  spaced  "},
            {"Acer saccharum", "Sugar"},
            {"Morus alba", "", "", "", true}};
}

// The names of the cases, one of them found by no record, two finding one record.
TStringCollection CaseNames() {
    TStringCollection names;
    for (const char* name : {"Acer rubrum", "Acer", "zelkova SERRATA", "Bola", "Morus alba", "Quercus", "\x82rable"}) {
        names.Insert(name);
    }
    return names;
}

class ExportRecords : public ::testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(store::table::CloseDatabases(), 0);
        store::table::SetDeleted(false);
        store::table::SetWriteThrough(false);
    }

    // The rows in the table in the order given, then `fillers` more, opened with their index.
    void Open(std::vector<PlantRow> rows, int fillers = 0) {
        for (int i = 0; i < fillers; ++i) rows.push_back({"Filler " + std::to_string(i)});
        store::testing::WritePlantTable(dir_ / "PLANTS.DBF", rows);
        store::ErrorHaltOff halt;
        ASSERT_EQ(store::OpenTableAndIndex(dir_ / "PLANTS.DBF", buffer_, {}).code, 0) << store::table::ErrorMessage();
    }

    // The file the export writes in format; counts gets what the progress count is given.
    std::string Exported(const TStringCollection& names, FileFormat format, std::size_t batchNames = kExportBatchNames,
                         std::vector<std::int64_t>* counts = nullptr) {
        const std::string path = dir_ / "OUT";
        std::filesystem::remove(path);
        const NameCounter counted = [counts](std::int64_t count) {
            if (counts) counts->push_back(count);
        };
        const store::table::TableCode rc = format == FileFormat::Dbf
                                               ? ExportTable(names, path, buffer_, counted, batchNames)
                                               : ExportDelimited(names, path, format, counted, batchNames);
        EXPECT_EQ(rc, 0) << store::table::ErrorMessage();
        return dir_.ReadFile("OUT");
    }

    // The table made the plain way: CopyStruTo, then FIND and Append of each name (its
    // header's date is the day's, as the export's is).
    std::string ExpectedTableByFind(const TStringCollection& names) {
        const std::string path = dir_ / "PLAIN.DBF";
        std::filesystem::remove(path);
        store::ErrorHaltOff halt;
        EXPECT_EQ(store::table::CopyStruTo(path), 0) << store::table::ErrorMessage();
        const int home = store::table::CurrentArea();
        EXPECT_EQ(store::table::Select(home + 1), 0);
        EXPECT_EQ(store::table::USE(path, buffer_.data(), buffer_.size()), 0) << store::table::ErrorMessage();
        for (std::size_t i = 0; i < names.Count(); ++i) {
            EXPECT_EQ(store::table::Select(home), 0);
            bool found = false;
            EXPECT_EQ(store::FindListedName(names.At(i), &found), 0) << store::table::ErrorMessage();
            EXPECT_EQ(store::table::Select(home + 1), 0);
            if (found) {
                EXPECT_EQ(store::table::Append(), 0) << store::table::ErrorMessage();
            }
        }
        EXPECT_EQ(store::table::USE("", nullptr, 0), 0);
        EXPECT_EQ(store::table::Select(home), 0);
        return dir_.ReadFile("PLAIN.DBF");
    }

    testing_support::TempDir dir_;
    store::testing::RecordBuffer buffer_{};
};

// fillers: none reads the whole table; 200 make the list short against it, so its records
// are read one by one. A batch of 2 names splits the list.
struct ReadingCase {
    const char* what;
    int fillers;
    std::size_t batchNames;
};
constexpr ReadingCase kReadings[] = {{"whole table", 0, kExportBatchNames},
                                     {"one by one", 200, kExportBatchNames},
                                     {"whole table, batches of 2", 0, 2},
                                     {"one by one, batches of 2", 200, 2}};

TEST_F(ExportRecords, WritesWhatAFindOfEachNameGivesInListOrder) {
    const TStringCollection names = CaseNames();
    for (const ReadingCase& reading : kReadings) {
        Open(CaseRows(), reading.fillers);
        for (const bool hidden : {false, true}) {
            store::table::SetDeleted(hidden);
            for (const FileFormat format : {FileFormat::Tab, FileFormat::Comma, FileFormat::Spreadsheet}) {
                SCOPED_TRACE(std::string(reading.what) + (hidden ? ", deleted hidden, " : ", deleted shown, ") +
                             std::string(ExtensionOf(format)) + (HasFieldNamesLine(format) ? " for spreadsheets" : ""));
                EXPECT_EQ(Exported(names, format, reading.batchNames), ExpectedByFind(names, format));
            }
        }
        EXPECT_EQ(store::table::CloseDatabases(), 0);
    }
}

TEST_F(ExportRecords, TheTableExportWritesWhatAFindAndAnAppendOfEachNameWrite) {
    const TStringCollection names = CaseNames();
    for (const ReadingCase& reading : kReadings) {
        Open(CaseRows(), reading.fillers);
        for (const bool hidden : {false, true}) {
            SCOPED_TRACE(std::string(reading.what) + (hidden ? ", deleted hidden" : ", deleted shown"));
            store::table::SetDeleted(hidden);
            ASSERT_EQ(store::table::GO(3), 0);
            const store::testing::RecordBuffer loaded = buffer_;
            std::vector<std::int64_t> counts;
            const std::string exported = Exported(names, FileFormat::Dbf, reading.batchNames, &counts);
            EXPECT_EQ(store::table::RecNo(), 3) << "the data file's table stays where it stood";
            EXPECT_EQ(buffer_, loaded) << "the record buffer holds the data file's record";
            EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7}));
            EXPECT_EQ(exported, ExpectedTableByFind(names));
        }
        EXPECT_EQ(store::table::CloseDatabases(), 0);
    }
}

// Batches of 1000 names, and lines long enough that the batch of the whole list is gathered
// in several pieces.
// The program runs with write-through on, which commits every record a command writes. The
// export's table is new and takes its name only when it is whole and committed, so it is
// committed once, on closing: as many file operations for 60 records as for 20 (both lists
// read the whole table).
TEST_F(ExportRecords, TheTableExportCommitsItsFileOnceWhateverItHolds) {
    Open({}, 60);
    store::table::SetWriteThrough(true);
    TStringCollection few, all;
    for (int i = 0; i < 60; ++i) {
        if (i % 3 == 0) few.Insert("Filler " + std::to_string(i));
        all.Insert("Filler " + std::to_string(i));
    }
    const auto operations = [this](const TStringCollection& names) {
        const platform::FaultPlan counting(1'000'000, platform::kDosWriteFault);  // counts, fails none
        Exported(names, FileFormat::Dbf);
        return counting.OperationsSeen();
    };
    EXPECT_EQ(operations(all), operations(few));
    EXPECT_TRUE(store::table::WriteThroughOn()) << "the setting comes back";
}

TEST_F(ExportRecords, AListLongerThanABatchOrThanAPieceKeepsItsOrder) {
    std::vector<PlantRow> rows;
    for (int i = 9999; i >= 0; --i) {
        rows.push_back(
            {"Plant " + std::to_string(i), "c" + std::to_string(i), "", std::string(200, 'n') + std::to_string(i)});
    }
    Open(rows);
    TStringCollection names;
    for (int i = 0; i < 10000; i += 2) names.Insert("Plant " + std::to_string(i));
    const std::string expected = ExpectedByFind(names, FileFormat::Comma);
    ASSERT_GT(expected.size(), std::size_t{1} << 20);
    std::vector<std::int64_t> everyName(names.Count());
    std::iota(everyName.begin(), everyName.end(), 1);
    for (const std::size_t batchNames : {std::size_t{1000}, kExportBatchNames}) {
        std::vector<std::int64_t> counts;
        EXPECT_EQ(Exported(names, FileFormat::Comma, batchNames, &counts), expected) << "batches of " << batchNames;
        EXPECT_EQ(counts, everyName) << "each name is counted once, in list order";
    }
}

}  // namespace
}  // namespace interchange
