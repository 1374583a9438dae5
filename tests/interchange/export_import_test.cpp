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
#include "support/swept_faults.h"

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

// The bytes of the first record of a plant table whose name starts with name.
std::string RecordOf(const std::string& table, const std::string& name) {
    const std::uint32_t count = DbfRecordCount(table);
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = store::kPlantHeaderLength + n * store::kPlantRecordLength;
        if (at + store::kPlantRecordLength > table.size()) break;
        std::string record = table.substr(at, store::kPlantRecordLength);
        if (record.compare(1, name.size(), name) == 0) return record;
    }
    return {};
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
        acer[2] = "Ros\"aceae";  // quoted, its quote doubled
        acer[29] = "Notes, \"quoted\" and na\x8Bve caf\x82";  // the code page's letters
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
    // Picks the format (0 .DBF, 1 tab, 2 comma, 3 CSV for spreadsheets) in an open format dialog.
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
    EXPECT_EQ(lines[0].substr(0, 48), "Acer rubrum\t\"Red bola, tall\"\t\"Ros\"\"aceae\"\ta4\ta5\t");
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
        // The file dialog again, on the name as typed; Esc ends the command.
        EXPECT_TRUE(Has("Save file as ...")) << S().Text();
        EXPECT_TRUE(TypedBeforeCursor(c.typed)) << S().Text();
        S().Press(kbEsc);
        EXPECT_FALSE(Has("Save file as ...")) << S().Text();
    }
    EXPECT_EQ(dir_.ReadFile("PLANTS.DBF"), data);
    EXPECT_EQ(dir_.ReadFile("OLD.CSV"), "keep");

    Export(2, "old");
    S().Press(kbEnter);
    S().Type("new");  // in place of the refused name, in the format chosen
    S().Press(kbEnter);
    EXPECT_EQ(dir_.ReadFile("new.CSV").substr(0, 5), "Bola,");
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
    Export(3, "sheet");
    for (int format : {0, 1, 2, 3}) {
        const char* names[] = {"copy", "copy.TXT", "orig.CSV", "sheet.CSV"};
        const std::string name = names[format];
        fs::copy_file(dir_ / "EMPTY.DBF", dir_ / "ROUND.DBF", fs::copy_options::overwrite_existing);
        fs::remove(dir_ / "ROUND.IND");
        Reopen("round");
        Import("n", format, name);
        EXPECT_TRUE(Has("Plant Record File Count: 4")) << "format " << format << "\n" << S().Text();
        fs::remove(dir_ / "back.CSV");
        EXPECT_EQ(AllAsCsv("back"), original) << "format " << format;
    }
}

TEST_F(ExportImport, TheSpreadsheetFormatWritesFieldNamesThenUtf8Lines) {
    SearchPrefix("acer");
    Command(session::cmExport);
    S().Press(kbDown);
    S().Press(kbDown);
    S().Press(kbDown);
    EXPECT_TRUE(Has("CSV for spreadsheets (UTF-8, field names)")) << S().Text();
    EXPECT_NE(StatusRow().find("field names first, UTF-8"), std::string::npos) << StatusRow();
    S().Press(kbEnter);
    S().Type("sheet");
    S().Press(kbEnter);
    const std::string bytes = dir_.ReadFile("sheet.CSV");  // the comma format's extension
    const std::vector<std::string> lines = Split(bytes, "\r\n");
    ASSERT_EQ(lines.size(), 3u) << bytes;
    std::string names;
    for (const store::table::FieldDef& def : store::FieldDefinitions(store::DataKind::Landscape)) {
        names += (names.empty() ? "" : ",") + def.name;
    }
    EXPECT_EQ(lines[0], names);
    EXPECT_TRUE(lines[1].starts_with("Acer rubrum,\"Red bola, tall\",\"Ros\"\"aceae\",a4,")) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(",\"Notes, \"\"quoted\"\" and na\xC3\xAFve caf\xC3\xA9\"")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("Acer saccharum,s2,")) << lines[2];
}

TEST_F(ExportImport, AUtf8ImportIsConvertedAndTheEndMessageCountsTheReplacedValues) {
    dir_.WriteFile("IN.CSV",
                   "\xEF\xBB\xBFPLANTNAME,COMMONNAME\r\n"
                   "acer m\xC3\xBCller,Abelia \xC3\x97 grandiflora\r\n"
                   "Bola \xE2\x80\x9Cnova\xE2\x80\x9D,5 \xE2\x82\xAC\r\n");
    Import("n", 2, "in");
    EXPECT_TRUE(Has("3 imported values had characters")) << S().Text();
    S().Press(kbEnter);
    EXPECT_TRUE(Has("Plant Record File Count: 6")) << S().Text();  // no record of field names
    SearchPrefix("acer m");
    ASSERT_EQ(State().dataFile.open->names.Count(), 1u) << S().Text();
    EXPECT_EQ(State().dataFile.open->names.At(0), "acer m\x81ller");
    const std::vector<std::string> all = Split(AllAsCsv("all"), "\r\n");
    EXPECT_NE(std::ranges::find(all, "\"Bola \"\"nova\"\"\",5 EUR" + std::string(28, ',')), all.end())
        << AllAsCsv("all");

    // A code page 437 file with the same letters is read as it stands, without a message.
    dir_.WriteFile("OLD.CSV", "acer m\x81ller two\r\n");
    Import("n", 2, "old");
    EXPECT_FALSE(Has("had characters")) << S().Text();
    Command(session::cmClearList);
    SearchPrefix("acer m\x81ller");  // both spellings are one and the same now
    EXPECT_EQ(State().dataFile.open->names.Count(), 2u) << S().Text();
}

// A plant added with accented letters in its name and notes keeps them through Modify,
// export in every format and import back: the imported record is the record, byte for byte.
TEST_F(ExportImport, AnAccentedPlantSurvivesModifyAndEveryFormatByteForByte) {
    const std::string name =
        "\x90"
        "chinac\x82"
        "e purpurea";
    Command(session::cmAddRecord);
    S().Type(name);
    for (int i = 0; i < 29; ++i) S().Press(kbTab);  // to the notes
    S().Type("na\x8Bve caf\x82, \"the\" coneflower");
    S().Press(kbAltA);
    S().Press(kbAltN);  // no further record
    ASSERT_EQ(State().dataFile.open->names.Count(), 1u) << S().Text();
    Command(session::cmModifyRecord);
    for (int i = 0; i < 4; ++i) S().Press(kbTab);  // to the class
    S().Type("Herbaceous Orn.");
    S().Press(kbAltD);
    const std::string record = RecordOf(dir_.ReadFile("PLANTS.DBF"), name);
    ASSERT_NE(record.find("na\x8Bve caf\x82, `the` coneflower"), std::string::npos) << record;
    ASSERT_NE(record.find("Herbaceous Orn."), std::string::npos) << record;

    const char* exported[] = {"one", "one.TXT", "one.CSV", "sheet.CSV"};
    for (int format : {0, 1, 2}) Export(format, "one");
    Export(3, "sheet");
    for (int format : {0, 1, 2, 3}) {
        fs::copy_file(dir_ / "EMPTY.DBF", dir_ / "ROUND.DBF", fs::copy_options::overwrite_existing);
        fs::remove(dir_ / "ROUND.IND");
        Reopen("round");
        Import("n", format, exported[format]);
        EXPECT_TRUE(Has("Plant Record File Count: 1")) << "format " << format << "\n" << S().Text();
        Command(session::cmCloseFile);
        EXPECT_EQ(RecordOf(dir_.ReadFile("ROUND.DBF"), name), record) << "format " << format;
        Open("plants");
    }
}

TEST_F(ExportImport, TextImportTakesEachLineAsTheValuesCome) {
    const std::string longName = "Long " + std::string(60, 'x');  // wider than the name field
    std::string lines = "Yucca\n";  // LF alone ends a line
    lines += "\n";  // an empty line and one of blanks and separators: no record
    lines += " \t, ,\"  \",\r\n";
    lines += longName + ",\"Red \"\"Sunset\"\" form\"\r\n";
    std::string wide;  // 35 values
    for (int i = 1; i <= 35; ++i) wide += "w" + std::to_string(i) + ",";
    lines += "Wide," + wide + "\r";
    lines += "Bin\x01\xff,tail\x1a";
    dir_.WriteFile("IN.CSV", lines);
    Import("n", 2, "in");
    EXPECT_TRUE(Has("Plant Record File Count: 8")) << S().Text();
    EXPECT_EQ(State().dataFile.open->names.Count(), 0u);  // the list does not take the new names

    // Every record has its name in the list, and so in the export.
    const std::vector<std::string> all = Split(AllAsCsv("all"), "\r\n");
    ASSERT_EQ(all.size(), 8u) << S().Text();
    const auto line = [&all](const std::string& prefix) {
        const auto it = std::ranges::find_if(all, [&](const std::string& l) { return l.starts_with(prefix); });
        return it == all.end() ? std::string() : *it;
    };
    EXPECT_EQ(line("Yucca"), "Yucca" + std::string(29, ','));
    EXPECT_EQ(line("Long"), longName.substr(0, 50) + ",\"Red \"\"Sunset\"\" form\"" + std::string(28, ','));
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

// A file of many read blocks, its lines ending every way: each line is one record, in the
// file's order, whatever block boundary it straddles; a long name with blanks before it is
// cut to its field's width before it is trimmed.
TEST_F(ExportImport, AFileOfManyBlocksImportsEachLineOnceAsItStands) {
    const std::vector<std::string> before = Split(AllAsCsv("before"), "\r\n");
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string file = "   " + std::string(60, 'L') + "\t,x\r\n";
    std::vector<std::string> expected = {std::string(47, 'L') + ",x" + std::string(28, ',')};
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "Zz " + std::to_string(100000 + i);
        const std::string family(static_cast<std::size_t>(i % 97), 'f');
        file.append(name)
            .append(",\"common, ")
            .append(std::to_string(i))
            .append("\",")
            .append(family)
            .append(ends[i % 3]);
        expected.push_back(name + ",\"common, " + std::to_string(i) + "\"," + family.substr(0, 15) +
                           std::string(27, ','));
    }
    ASSERT_GT(file.size(), 3u * 64 * 1024);
    dir_.WriteFile("MANY.CSV", file);
    Import("n", 2, "many");
    ASSERT_TRUE(Has("Plant Record File Count: " + std::to_string(before.size() + expected.size()))) << S().Text();
    fs::remove(dir_ / "after.CSV");
    std::vector<std::string> after = Split(AllAsCsv("after"), "\r\n");
    expected.insert(expected.end(), before.begin(), before.end());
    std::ranges::sort(after);
    std::ranges::sort(expected);
    EXPECT_EQ(after, expected);
}

TEST_F(ExportImport, TheBackupIsTheDataFileWithItsTimeAndIsReplacedNextTime) {
    Import("y", 2, "none");
    EXPECT_TRUE(Has("none.CSV does not exist. Try again.")) << S().Text();
    S().Press(kbEnter);
    S().Press(kbEsc);  // the file dialog that opened again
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

// The boxes of a failed export or import name the user's file and say what became of it.
TEST_F(ExportImport, FailuresNameTheUsersFile) {
    ShowAll();
    for (int format : {1, 0}) {  // the path wraps in the box: its folder and name are checked
        Export(format, "nowhere/out");
        EXPECT_TRUE(Has("DBFError:2")) << S().Text();
        EXPECT_TRUE(Has("Error writing")) << S().Text();
        EXPECT_TRUE(Has("nowhere/out.")) << S().Text();
        EXPECT_FALSE(Has("$$$")) << S().Text();
        S().Press(kbEnter);
    }

    dir_.WriteFile("NEW.TXT", "Zz one\r\n");
    StartImport("n", 1, "new");
    {
        platform::FaultPlan diskFull(3, platform::kDosWriteFault, platform::FaultMode::FromThenOn);
        S().Press(kbEnter);
    }
    EXPECT_TRUE(Has("DBFError:101")) << S().Text();
    EXPECT_TRUE(Has("Nothing was imported.")) << S().Text();
    S().Press(kbEnter);
    EXPECT_TRUE(Has("Plant Record File Count: 4")) << S().Text();

    ASSERT_EQ(::mkfifo((dir_ / "PIPE.TXT").c_str(), 0600), 0);  // opening it would wait for a writer
    Import("n", 1, "pipe");
    EXPECT_TRUE(Has("is not a regular file.")) << S().Text();
    S().Press(kbEnter);
    S().Press(kbEsc);  // the file dialog that opened again
}

// A missing file to import brings back the file dialog on its name, not the backup
// question: the name mended there imports.
TEST_F(ExportImport, AMissingImportFileGoesBackToTheFileDialog) {
    dir_.WriteFile("ONE.CSV", "Yucca\r\n");
    Import("n", 2, "nofile");
    EXPECT_TRUE(Has("nofile.CSV does not exist. Try")) << S().Text();  // wrapped
    S().Press(kbEnter);
    EXPECT_FALSE(Has("Create a backup file first?")) << S().Text();
    EXPECT_TRUE(Has("Open import file ...")) << S().Text();
    EXPECT_TRUE(TypedBeforeCursor("nofile")) << S().Text();
    S().Type("one");
    S().Press(kbEnter);
    EXPECT_TRUE(Has("Plant Record File Count: 5")) << S().Text();

    Import("n", 0, "nosuch");  // a table is refused the same way
    EXPECT_TRUE(Has("nosuch.DBF does not exist. Try")) << S().Text();
    S().Press(kbEnter);
    EXPECT_TRUE(TypedBeforeCursor("nosuch")) << S().Text();
    S().Press(kbEsc);
    EXPECT_TRUE(Has("Plant Record File Count: 5")) << S().Text();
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

// An import that fails at any one file operation, or at every operation from there on, is
// all or nothing: when it says it failed, no record of it is in the list's count, in the
// index or in the file (also after the data file is opened again); when it did not, all of
// them are. The backup is the whole data file or a data file that the import did not touch.
TEST_F(ExportImport, AFailureAtAnyFileOperationOfAnImportLosesNothing) {
    const std::string before = AllAsCsv("before");
    const std::string data = dir_.ReadFile("PLANTS.DBF");
    dir_.WriteFile("NEW.CSV", "Zz one,c\r\nZz two,c\r\nZz three,c\r\n");
    const std::string blanks(28, ',');
    const std::vector<std::string> added = {"Zz one,c" + blanks, "Zz three,c" + blanks, "Zz two,c" + blanks};
    for (const testing_support::SweptFault& fault : testing_support::kSweptFaults) {
        for (platform::FaultMode mode : {platform::FaultMode::Once, platform::FaultMode::FromThenOn}) {
            bool fired = true;
            for (std::uint64_t k = 1; fired; ++k) {
                Command(session::cmCloseFile);
                dir_.WriteFile("PLANTS.DBF", data);
                fs::remove(dir_ / "PLANTS.DBK");
                Open("plants");
                StartImport("y", 2, "new");
                {
                    platform::FaultPlan plan(k, fault.code, mode, fault.write);
                    S().Press(kbEnter);
                    fired = plan.Fired();
                }
                const std::string trace = "fault " + std::to_string(fault.code) + " at operation " + std::to_string(k);
                const bool failed = Has("DBFError");
                if (failed) S().Press(kbEnter);
                ASSERT_FALSE(Has("DBFError")) << trace << "\n" << S().Text();
                EXPECT_TRUE(Has(failed ? "Plant Record File Count: 4" : "Plant Record File Count: 7"))
                    << trace << S().Text();
                SearchPrefix("zz");  // the index holds the imported names, or none of them
                ASSERT_TRUE(State().dataFile.IsOpen()) << trace;
                EXPECT_EQ(State().dataFile.open->names.Count(), failed ? 0u : 3u) << trace << "\n" << S().Text();
                if (Has("No matching plants found.")) S().Press(kbEnter);
                Command(session::cmClearList);
                SearchPrefix("zelkova");  // the data file goes on working with an index
                ASSERT_EQ(State().dataFile.open->names.Count(), 1u) << trace << "\n" << S().Text();
                const bool touched = dir_.ReadFile("PLANTS.DBF") != data;
                if (fs::exists(dir_ / "PLANTS.DBK") && touched) {
                    EXPECT_EQ(dir_.ReadFile("PLANTS.DBK"), data) << trace;
                }

                Reopen("plants");
                // Where even cutting the file back failed, the next open cuts off what the header
                // does not count, and says so.
                if (Has("They have been removed.")) {
                    EXPECT_TRUE(failed) << trace;
                    S().Press(kbEnter);
                }
                fs::remove(dir_ / "after.CSV");
                const std::string after = AllAsCsv("after");
                ASSERT_TRUE(after.starts_with(before)) << trace << "\n" << after;
                const std::vector<std::string> rest = Split(after.substr(before.size()), "\r\n");
                EXPECT_EQ(rest, failed ? std::vector<std::string>{} : added) << trace << "\n" << after;
                Command(session::cmCloseFile);
                EXPECT_EQ(DbfRecordCount(dir_.ReadFile("PLANTS.DBF")), 4 + rest.size()) << trace;
                Open("plants");
            }
        }
    }
}

}  // namespace
}  // namespace interchange
