// Export and import in the program, headless, on small data files of full records: the
// formats' bytes, the refusals, the backup, the round trip and the fault seam.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "framework/keys.h"
#include "platform/fault.h"
#include "store/plant_fixture.h"
#include "support/app_fixture.h"

namespace interchange {
namespace {

namespace fs = std::filesystem;

using Row = std::vector<std::string>;  // the 30 field values

// A record with every field filled: "<tag> <n>" cut to the field's width.
Row FullRow(const std::string& name, const std::string& tag) {
    Row row(store::kPlantFieldCount);
    row[0] = name;
    for (std::size_t i = 1; i < row.size(); ++i) row[i] = tag + std::to_string(i + 1);
    return row;
}

void WriteRows(const std::string& path, const std::vector<Row>& rows,
               store::DataKind kind = store::DataKind::Landscape) {
    ASSERT_EQ(store::CreateDataTable(path, kind), 0) << store::table::ErrorMessage();
    store::testing::RecordBuffer buffer{};
    store::ErrorHaltOff halt;
    ASSERT_EQ(store::table::USE(path, buffer.data(), buffer.size()), 0) << store::table::ErrorMessage();
    for (const Row& row : rows) {
        ASSERT_EQ(store::table::ClearRecord(), 0);
        store::table::RecordView record = store::table::CurrentRecord();
        for (std::size_t i = 0; i < row.size(); ++i) record.SetFieldText(static_cast<int>(i + 1), row[i]);
        ASSERT_EQ(store::table::Append(), 0) << store::table::ErrorMessage();
    }
    ASSERT_EQ(store::table::CloseDatabases(), 0);
}

std::vector<std::string> Split(const std::string& text, const std::string& end) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t next; (next = text.find(end, at)) != std::string::npos; at = next + end.size()) {
        parts.push_back(text.substr(at, next - at));
    }
    if (at < text.size()) parts.push_back(text.substr(at));
    return parts;
}

std::uint32_t DbfRecordCount(const std::string& bytes) {
    std::uint32_t count = 0;
    if (bytes.size() >= 8) std::memcpy(&count, bytes.data() + 4, 4);  // little-endian here
    return count;
}

int DbfFieldCount(const std::string& bytes) {
    if (bytes.size() < 10) return 0;
    const int headerLength = static_cast<std::uint8_t>(bytes[8]) | static_cast<std::uint8_t>(bytes[9]) << 8;
    return (headerLength - 33) / 32;
}

class ExportImport : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Row acer = FullRow("Acer rubrum", "a");
        acer[1] = "Red bola, tall";  // quoted in both text formats
        acer[2] = "Ros\"aceae";  // a quote stays as it is
        Row bola = FullRow("Bola", "b");
        bola[29] = "";  // empty notes: the line ends with a separator
        WriteRows(dir_ / "PLANTS.DBF", {acer, FullRow("Acer saccharum", "s"), bola, FullRow("Zelkova", "z")});
        WriteRows(dir_ / "EMPTY.DBF", {});
        WriteRows(dir_ / "HERBS.DBF", {FullRow("Aster", "h")}, store::DataKind::Herbaceous);
        WriteRows(dir_ / "BLANKS.DBF", {FullRow(" \tTaxus baccata", "t")});
        Start({"plants"});
        ASSERT_TRUE(State().dataFile.IsOpen());
    }

    void ShowAll() { Command(session::cmShowAllNames); }
    void SearchPrefix(const std::string& key) {
        Command(session::cmSearchPlantName);
        S().Type(key);
        S().Press(kbEnter);
    }
    // Picks the format (0 .DBF, 1 tab, 2 comma) in an open format dialog.
    void PickFormat(int format) {
        for (int i = 0; i < format; ++i) S().Press(kbDown);
        S().Press(kbEnter);
    }
    void Export(int format, const std::string& name) {
        Command(session::cmExport);
        PickFormat(format);
        S().Type(name);
        S().Press(kbEnter);
    }
    // Runs Import up to its file dialog; backup is the answer's key ("y", "n").
    void StartImport(const std::string& backup, int format, const std::string& name) {
        Command(session::cmImport);
        S().Type(backup);
        PickFormat(format);
        S().Type(name);
    }
    void Import(const std::string& backup, int format, const std::string& name) {
        StartImport(backup, format, name);
        S().Press(kbEnter);
    }
    void Reopen(const std::string& name) {
        Command(session::cmCloseFile);
        Open(name);
        ASSERT_TRUE(State().dataFile.IsOpen()) << S().Text();
    }
    // All records of the open file, as the comma export writes them.
    std::string AllAsCsv(const std::string& name) {
        ShowAll();
        Export(2, name);
        return dir_.ReadFile(name + ".CSV");
    }
};

TEST_F(ExportImport, TabExportWritesOneLineOf30ValuesPerListedName) {
    SearchPrefix("acer");
    Export(1, "two");
    const std::string bytes = dir_.ReadFile("two.TXT");
    const std::vector<std::string> lines = Split(bytes, "\r\n");
    ASSERT_EQ(lines.size(), 2u) << bytes;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (const std::string& line : lines) EXPECT_EQ(Split(line + "\t", "\t").size(), 30u) << line;
    EXPECT_EQ(lines[0].substr(0, 45), "Acer rubrum\t\"Red bola, tall\"\tRos\"aceae\ta4\ta5\t");
    EXPECT_EQ(lines[1].substr(0, 21), "Acer saccharum\ts2\ts3\t");
    EXPECT_FALSE(fs::exists(dir_ / "two.TXT.$$$"));
}

TEST_F(ExportImport, CommaExportAddsItsExtensionOnlyWhenNoneIsTyped) {
    SearchPrefix("bola");
    Export(2, "ALL");
    Export(2, "ALL.DAT");
    EXPECT_EQ(dir_.ReadFile("ALL.CSV"), dir_.ReadFile("ALL.DAT"));
    const std::string line = dir_.ReadFile("ALL.CSV");
    EXPECT_EQ(line.substr(0, 8), "Bola,b2,");
    EXPECT_EQ(line.substr(line.size() - 7), ",b29,\r\n");  // empty notes
}

TEST_F(ExportImport, ExportNeverOverwritesAFileNorTheOpenDataFile) {
    SearchPrefix("bola");
    const std::string data = dir_.ReadFile("PLANTS.DBF");
    dir_.WriteFile("OLD.CSV", "keep");
    struct Case {
        int format;
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{0, "plants", "PLANTS.DBF"}, Case{2, "old", "OLD.CSV"}}) {
        Export(c.format, c.typed);
        EXPECT_TRUE(Has(std::string(c.shown) + " already exists.  Try")) << S().Text();
        S().Press(kbEnter);
    }
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF"), data);
    EXPECT_EQ(dir_.ReadFile("OLD.CSV"), "keep");
}

TEST_F(ExportImport, TheFormatDialogsHintFollowsTheSelectedFormat) {
    SearchPrefix("bola");
    Command(session::cmExport);
    EXPECT_TRUE(Has("The import/export file is in a:")) << S().Text();
    EXPECT_NE(StatusRow().find(".DBF format, same as DOVUZA."), std::string::npos) << StatusRow();
    S().Press(kbDown);
    EXPECT_NE(StatusRow().find("Tabs between fields"), std::string::npos) << StatusRow();
    S().Press(kbEsc);
    EXPECT_FALSE(Has("Save file as"));
}

// An export that fails at any one file operation, or at every one from there on, leaves
// nothing under the chosen name; one that succeeds leaves the whole file.
TEST_F(ExportImport, AFailedExportLeavesNoPartialFile) {
    SearchPrefix("acer");
    Export(2, "whole");
    Export(0, "whole");
    for (int format : {0, 2}) {
        const std::string name = format == 0 ? "part.DBF" : "part.CSV";
        const std::string whole = dir_.ReadFile(format == 0 ? "whole.DBF" : "whole.CSV");
        for (platform::FaultMode mode : {platform::FaultMode::Once, platform::FaultMode::FromThenOn}) {
            bool fired = true;
            for (std::uint64_t k = 1; fired; ++k) {
                Command(session::cmExport);
                PickFormat(format);
                S().Type("part");
                {
                    platform::FaultPlan plan(k, platform::kDosWriteFault, mode);
                    S().Press(kbEnter);
                    fired = plan.Fired();
                }
                const std::string trace = name + ", fault at operation " + std::to_string(k);
                if (Has("DBFError")) S().Press(kbEnter);
                ASSERT_FALSE(Has("DBFError")) << trace << "\n" << S().Text();
                if (fs::exists(dir_ / name)) {
                    EXPECT_EQ(dir_.ReadFile(name), whole) << trace;
                    fs::remove(dir_ / name);
                }
            }
        }
    }
}

TEST_F(ExportImport, ExportOfAnEmptyListDoesNothing) {
    Command(session::cmExport);
    EXPECT_FALSE(Has("Export File Format"));
}

TEST_F(ExportImport, DbfExportHoldsTheListedRecordsAndLeavesTheDataFileAlone) {
    const std::string data = dir_.ReadFile("PLANTS.DBF");
    SearchPrefix("acer");
    Export(0, "trees");
    const std::string table = dir_.ReadFile("trees.DBF");
    EXPECT_EQ(DbfRecordCount(table), 2u);
    EXPECT_EQ(DbfFieldCount(table), 30);
    EXPECT_EQ(table.substr(32, 32 * 30), data.substr(32, 32 * 30));  // the same field descriptors
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF"), data);
    EXPECT_FALSE(fs::exists(dir_ / "trees.IND"));
}

TEST_F(ExportImport, EveryFormatRoundTripsEveryFieldOfEveryRecord) {
    const std::string original = AllAsCsv("orig");
    ShowAll();
    Export(0, "copy");
    Export(1, "copy");
    for (int format : {0, 1, 2}) {
        const std::string name = format == 0 ? "copy" : format == 1 ? "copy.TXT" : "orig.CSV";
        fs::copy_file(dir_ / "EMPTY.DBF", dir_ / "ROUND.DBF", fs::copy_options::overwrite_existing);
        fs::remove(dir_ / "ROUND.IND");
        Reopen("round");
        Import("n", format, name);
        EXPECT_TRUE(Has("Plant Record File Count: 4")) << "format " << format << "\n" << S().Text();
        fs::remove(dir_ / "back.CSV");
        EXPECT_EQ(AllAsCsv("back"), original) << "format " << format;
    }
}

TEST_F(ExportImport, TextImportTakesEachLineAsTheValuesCome) {
    const std::string longName = "Long " + std::string(60, 'x');  // wider than the name field
    std::string lines = "Yucca\n";  // LF alone ends a line
    lines += "\n";  // an empty line: a blank record
    lines += longName + ",\"Red \"\"Sunset\"\" form\"\r\n";
    std::string wide;  // 35 values
    for (int i = 1; i <= 35; ++i) wide += "w" + std::to_string(i) + ",";
    lines += "Wide," + wide + "\r";
    lines += "Bin\x01\xff,tail\x1a";
    dir_.WriteFile("IN.CSV", lines);
    Import("n", 2, "in");
    EXPECT_TRUE(Has("Plant Record File Count: 9")) << S().Text();
    EXPECT_EQ(State().dataFile.open->names.Count(), 0u);  // the list does not take the new names

    // The blank record has no name to list, so it is not exported.
    const std::vector<std::string> all = Split(AllAsCsv("all"), "\r\n");
    ASSERT_EQ(all.size(), 8u) << S().Text();
    const auto line = [&all](const std::string& prefix) {
        const auto it = std::ranges::find_if(all, [&](const std::string& l) { return l.starts_with(prefix); });
        return it == all.end() ? std::string() : *it;
    };
    EXPECT_EQ(line("Yucca"), "Yucca" + std::string(29, ','));
    EXPECT_EQ(line("Long"), longName.substr(0, 50) + ",Red \"Sunset\" form" + std::string(28, ','));
    EXPECT_EQ(Split(line("Wide") + ",", ",").size(), 30u);
    EXPECT_TRUE(line("Wide").ends_with(",w27,w28,w29")) << line("Wide");
    EXPECT_EQ(line("Bin"), "Bin\x01\xff,tail" + std::string(28, ','));
}

TEST_F(ExportImport, ImportedPlantNamesAreTrimmedSoThatTheIndexFindsThem) {
    dir_.WriteFile("BLANKS.TXT", "  Pinus nigra \tpine\r\n");
    Import("n", 0, "blanks");
    Import("n", 1, "blanks");
    SearchPrefix("taxus");
    SearchPrefix("pinus");
    const TStringCollection& names = State().dataFile.open->names;
    ASSERT_EQ(names.Count(), 2u) << S().Text();
    EXPECT_EQ(names.At(0), "Pinus nigra");
    EXPECT_EQ(names.At(1), "Taxus baccata");
    Export(1, "found");
    const std::vector<std::string> lines = Split(dir_.ReadFile("found.TXT"), "\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("Pinus nigra\tpine\t")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("Taxus baccata\tt2\t")) << lines[1];
}

TEST_F(ExportImport, TheBackupIsTheDataFileWithItsTimeAndIsReplacedNextTime) {
    Import("y", 2, "none");
    EXPECT_TRUE(Has("none.CSV does not exist. Try again.")) << S().Text();
    S().Press(kbEnter);
    const std::string data = dir_.ReadFile("PLANTS.DBF");
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBK"), data);
    struct stat dataStat = {};
    struct stat backupStat = {};
    ASSERT_EQ(::stat((dir_ / "PLANTS.DBF").c_str(), &dataStat), 0);
    ASSERT_EQ(::stat((dir_ / "PLANTS.DBK").c_str(), &backupStat), 0);
    EXPECT_EQ(backupStat.st_mtime, dataStat.st_mtime);

    dir_.WriteFile("ONE.TXT", "Yucca\r\n");
    Import("y", 1, "one");
    Import("y", 1, "one");  // the backup now holds the first import
    EXPECT_EQ(DbfRecordCount(dir_.ReadFile("PLANTS.DBK")), 5u);
}

TEST_F(ExportImport, DbfImportTakesOnlyATableOfTheSameKind) {
    Import("n", 0, "herbs");
    EXPECT_TRUE(Has("Import Plant Name fieldname does")) << S().Text();
    S().Press(kbEnter);
    EXPECT_TRUE(Has("Plant Record File Count: 4")) << S().Text();

    Import("n", 0, "missing");
    EXPECT_TRUE(Has("DBFError:2")) << S().Text();
    S().Press(kbEnter);

    ShowAll();
    Export(0, "same");
    Import("n", 0, "same");  // every name a second time
    EXPECT_TRUE(Has("Plant Record File Count: 8")) << S().Text();
}

TEST_F(ExportImport, TheOpenDataFileIsNoTextToImport) {
    Import("n", 1, "plants.dbf");
    EXPECT_TRUE(Has("DBFError:214")) << S().Text();
    S().Press(kbEnter);
    EXPECT_TRUE(Has("Plant Record File Count: 4")) << S().Text();
}

TEST_F(ExportImport, CancelAtAnyStepImportsNothing) {
    Command(session::cmImport);
    S().Press(kbEsc);  // the backup question
    StartImport("n", 2, "");
    S().Press(kbEsc);  // the file dialog
    EXPECT_FALSE(Has("Open import file"));
    EXPECT_TRUE(Has("Plant Record File Count: 4")) << S().Text();
    EXPECT_FALSE(fs::exists(dir_ / "PLANTS.DBK"));
}

// An import that fails at any one file operation, or at every operation from there on,
// leaves the records before it unchanged, an index that lists every record (rebuilt on the
// next open if need be), and a backup that is the whole data file or a data file that the
// import did not touch.
TEST_F(ExportImport, AFailureAtAnyFileOperationOfAnImportLosesNothing) {
    const std::string before = AllAsCsv("before");
    const std::string data = dir_.ReadFile("PLANTS.DBF");
    dir_.WriteFile("NEW.CSV", "Zz one,c\r\nZz two,c\r\nZz three,c\r\n");
    const std::string blanks(28, ',');
    const std::vector<std::string> added = {"Zz one,c" + blanks, "Zz three,c" + blanks, "Zz two,c" + blanks};
    for (platform::FaultMode mode : {platform::FaultMode::Once, platform::FaultMode::FromThenOn}) {
        bool fired = true;
        for (std::uint64_t k = 1; fired; ++k) {
            Command(session::cmCloseFile);
            dir_.WriteFile("PLANTS.DBF", data);
            fs::remove(dir_ / "PLANTS.DBK");
            Open("plants");
            StartImport("y", 2, "new");
            {
                platform::FaultPlan plan(k, platform::kDosWriteFault, mode);
                S().Press(kbEnter);
                fired = plan.Fired();
            }
            const std::string trace = "fault at operation " + std::to_string(k);
            if (Has("DBFError")) S().Press(kbEnter);
            ASSERT_FALSE(Has("DBFError")) << trace << "\n" << S().Text();
            SearchPrefix("zelkova");  // the data file goes on working with an index
            ASSERT_TRUE(State().dataFile.IsOpen()) << trace;
            ASSERT_EQ(State().dataFile.open->names.Count(), 1u) << trace << "\n" << S().Text();
            const bool touched = dir_.ReadFile("PLANTS.DBF") != data;
            if (fs::exists(dir_ / "PLANTS.DBK") && touched) {
                EXPECT_EQ(dir_.ReadFile("PLANTS.DBK"), data) << trace;
            }

            Reopen("plants");
            fs::remove(dir_ / "after.CSV");
            const std::string after = AllAsCsv("after");
            ASSERT_TRUE(after.starts_with(before)) << trace << "\n" << after;
            const std::vector<std::string> rest = Split(after.substr(before.size()), "\r\n");
            EXPECT_TRUE(std::ranges::includes(added, rest)) << trace << "\n" << after;
            Command(session::cmCloseFile);
            EXPECT_EQ(DbfRecordCount(dir_.ReadFile("PLANTS.DBF")), 4 + rest.size()) << trace;
            Open("plants");
        }
    }
}

}  // namespace
}  // namespace interchange
