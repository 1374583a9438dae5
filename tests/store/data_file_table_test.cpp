#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "plant_fixture.h"
#include "platform/dos_error.h"
#include "store/data_file_table.h"
#include "store/index/index_commands.h"
#include "support/temp_dir.h"

namespace store::testing {
namespace {

using testing_support::TempDir;

class DataFileTable : public ::testing::Test {
protected:
    void SetUp() override { store::table::ResetTableLayer(); }
    void TearDown() override { store::table::ResetTableLayer(); }

    // Records each call of the notice callback: true as an index build starts, false when it ends.
    // An open that keeps the existing index leaves notices empty.
    OpenedTable Open(const std::string& path) {
        return OpenTableAndIndex(path, buffer, [this](bool starting) { notices.push_back(starting); });
    }
    // Walks from the top in the order of the open index, skipping hidden records. The step past
    // the last record must itself return 0 and only then raise end of file, which ends the loop.
    std::vector<std::string> WalkNames() {
        std::vector<std::string> names;
        EXPECT_EQ(store::table::GoTop(), 0);
        while (!store::table::dEOF()) {
            names.push_back(TrimmedRight(store::table::FieldText(kNameField)));
            EXPECT_EQ(store::table::SKIP(1), 0);
        }
        return names;
    }

    TempDir dir;
    RecordBuffer buffer{};
    std::vector<bool> notices;
};

TEST_F(DataFileTable, MissingIndexIsBuiltUnderTheNoticeAndDeletedRecordsAreHidden) {
    WritePlantTable(dir / "PLANTS.DBF", {{"Quercus alba"}, {"Acer rubrum"}, {"Betula nigra", "", "", "", true}});
    const OpenedTable opened = Open(dir / "PLANTS.DBF");
    ASSERT_EQ(opened.code, 0) << store::table::ErrorMessage();
    EXPECT_TRUE(opened.indexRebuilt);
    // One pair, in this order: the notice goes up once and is taken down again.
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
    EXPECT_TRUE(std::filesystem::exists(dir / "PLANTS.IND"));
    EXPECT_EQ(opened.kind, DataKind::Landscape);
    EXPECT_EQ(WalkNames(), (std::vector<std::string>{"Acer rubrum", "Quercus alba"}));
    EXPECT_TRUE(store::table::ErrorHaltOn()) << "error halting is restored";

    // The index now on disk is the one just built, so the second open has nothing to repair and
    // gives no notice.
    store::table::CloseDatabases();
    notices.clear();
    ASSERT_EQ(Open(dir / "PLANTS.DBF").code, 0);
    EXPECT_TRUE(notices.empty()) << "a valid index is used as it is";
}

TEST_F(DataFileTable, ADamagedOrEmptyIndexIsRebuiltUnderTheNotice) {
    WritePlantTable(dir / "PLANTS.DBF", {{"Ilex opaca"}, {"Cornus florida"}});
    for (const std::string& index : {std::string("garbage that is no index"), std::string()}) {
        dir.WriteFile("PLANTS.IND", index);
        notices.clear();
        const OpenedTable opened = Open(dir / "PLANTS.DBF");
        ASSERT_EQ(opened.code, 0) << store::table::ErrorMessage();
        EXPECT_TRUE(opened.indexRebuilt);
        EXPECT_EQ(notices, (std::vector<bool>{true, false})) << "the notice is up while the index is built";
        EXPECT_EQ(WalkNames(), (std::vector<std::string>{"Cornus florida", "Ilex opaca"}));
        // The key is found by its beginning and in capitals, although the name is stored as "Ilex
        // opaca".
        ASSERT_EQ(index::FIND("ILEX"), 0);
        EXPECT_TRUE(index::Found());
        // Releases the index file before the next round overwrites it.
        store::table::CloseDatabases();
    }
}

TEST_F(DataFileTable, AnIndexWhoseKeysDoNotBelongToTheTableIsRebuilt) {
    namespace fs = std::filesystem;
    const std::vector<PlantRow> maples = {{"Acer rubrum"}, {"Acer saccharum"}, {"Ilex opaca"}};
    // Closes first so that the files are read afresh, and clears the notices so they tell of this
    // open alone. Returns whether the index was rebuilt.
    const auto reopen = [this] {
        store::table::CloseDatabases();
        notices.clear();
        const OpenedTable opened = Open(dir / "PLANTS.DBF");
        EXPECT_EQ(opened.code, 0) << store::table::ErrorMessage();
        return opened.indexRebuilt;
    };
    // Both parts are needed: FIND returns 0 also when it ran without error but met no such key.
    const auto found = [](const char* name) { return index::FIND(name) == 0 && index::Found(); };

    // Another table's index of the same size.
    WritePlantTable(dir / "OTHER.DBF", {{"Zelkova"}, {"Betula nigra"}, {"Cornus florida"}});
    ASSERT_EQ(Open(dir / "OTHER.DBF").code, 0);
    WritePlantTable(dir / "PLANTS.DBF", maples);
    ASSERT_EQ(Open(dir / "PLANTS.DBF").code, 0);
    store::table::CloseDatabases();
    // PLANTS.IND exists from the open above, hence the overwrite option. Both tables have three
    // records and the same key length, so the foreign index has the right size and only its keys
    // give it away.
    fs::copy_file(dir / "OTHER.IND", dir / "PLANTS.IND", fs::copy_options::overwrite_existing);
    EXPECT_TRUE(reopen());
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
    EXPECT_TRUE(found("ACER"));
    EXPECT_FALSE(reopen()) << "the rebuilt index is used as it is";

    // The table changed elsewhere, or a Replace cut short after the record and before the
    // key: the first record's name is another one than its key says.
    store::table::CloseDatabases();
    std::string bytes = dir.ReadFile("PLANTS.DBF");
    // A dBASE record starts with one byte for the deletion mark, so the first name begins one byte
    // after the header. Replacing four letters by four keeps the file's size: "Acer rubrum"
    // becomes "Bola rubrum" while the index still says Acer.
    const std::size_t firstName = kPlantHeaderLength + 1;
    bytes.replace(firstName, 4, "Bola");
    dir.WriteFile("PLANTS.DBF", bytes);
    EXPECT_TRUE(reopen());
    EXPECT_TRUE(found("BOLA RUBRUM"));
    EXPECT_FALSE(found("ACER RUBRUM"));
}

// A header counting more records than the file holds opens with the complete records, and
// OpenedTable gives both counts; a header counting fewer keeps its count. Either way
// opening and closing leave the table's bytes as they were, and the index of three
// records is rebuilt over those the table opens with.
TEST_F(DataFileTable, BothCountsOfATableCutShortAreGivenAndTheFileIsLeftAsItIs) {
    struct Case {
        const char* what;
        std::uint32_t headerCount;
        std::size_t size;  // of the file, cut from its end
        store::table::RecordNumber opened;
    };
    const std::size_t threeRecords = kPlantHeaderLength + 3 * kPlantRecordLength + 1;
    const Case cases[] = {
        {"a copy that stopped in record 3", 1000, threeRecords - kPlantRecordLength / 2, 2},
        {"the last record partly written", 3, threeRecords - 2, 2},
    };
    for (const Case& c : cases) {
        WritePlantTable(dir / "PLANTS.DBF", {{"Acer"}, {"Ilex"}, {"Zelkova"}});
        ASSERT_EQ(Open(dir / "PLANTS.DBF").code, 0) << c.what;
        store::table::CloseDatabases();
        std::string table = dir.ReadFile("PLANTS.DBF");
        SetHeaderRecordCount(table, c.headerCount);
        table.resize(c.size);
        dir.WriteFile("PLANTS.DBF", table);

        const OpenedTable opened = Open(dir / "PLANTS.DBF");
        ASSERT_EQ(opened.code, 0) << c.what << ": " << store::table::ErrorMessage();
        EXPECT_EQ(opened.headerCount, c.headerCount) << c.what;
        EXPECT_EQ(opened.recordCount, c.opened) << c.what;
        EXPECT_EQ(opened.CutShort(), c.opened < c.headerCount) << c.what;
        EXPECT_EQ(store::table::RecCount(), c.opened) << c.what;
        EXPECT_EQ(store::table::HeaderRecCount(), c.headerCount) << c.what;
        EXPECT_TRUE(opened.indexRebuilt) << c.what;
        EXPECT_EQ(WalkNames().size(), static_cast<std::size_t>(c.opened)) << c.what;
        EXPECT_TRUE(index::FIND("ZELKOVA") != 0 || !index::Found()) << c.what << ": the index holds no lost record";
        store::table::CloseDatabases();
        EXPECT_EQ(dir.ReadFile("PLANTS.DBF"), table) << c.what;
    }
}

// An append the header never counted (a kill before the header was written): the records
// after the counted ones are cut off at open, which says how many, so that no other reader
// shows them; a read-only table is left as it is.
TEST_F(DataFileTable, RecordsPastTheHeadersCountAreCutOff) {
    WritePlantTable(dir / "PLANTS.DBF", {{"Acer"}, {"Ilex"}, {"Zelkova"}});
    std::string table = dir.ReadFile("PLANTS.DBF");
    SetHeaderRecordCount(table, 1);
    dir.WriteFile("PLANTS.DBF", table);
    for (const bool readOnly : {true, false}) {
        if (readOnly) std::filesystem::permissions(dir / "PLANTS.DBF", std::filesystem::perms::owner_read);
        const OpenedTable opened = Open(dir / "PLANTS.DBF");
        ASSERT_EQ(opened.code, 0) << store::table::ErrorMessage();
        EXPECT_EQ(opened.readOnly, readOnly);
        EXPECT_EQ(opened.uncountedRemoved, readOnly ? 0 : 2);
        EXPECT_EQ(WalkNames(), std::vector<std::string>{"Acer"});
        store::table::CloseDatabases();
        std::filesystem::permissions(dir / "PLANTS.DBF", std::filesystem::perms::owner_all);
    }
    std::string cut = table.substr(0, kPlantHeaderLength + kPlantRecordLength) + "\x1a";
    const std::string now = dir.ReadFile("PLANTS.DBF");
    ASSERT_EQ(now.size(), cut.size());
    EXPECT_EQ(now.substr(8), cut.substr(8));  // all but the header's date
    EXPECT_EQ(Open(dir / "PLANTS.DBF").uncountedRemoved, 0);
}

// A table or an index without write permission, in a folder that can be written: the data
// file is read-only (its first change would have been refused by the file system, or by
// the rule that such a file is not replaced); a plain one is not.
TEST_F(DataFileTable, ATableOrIndexWithoutWritePermissionIsReadOnly) {
    WritePlantTable(dir / "PLANTS.DBF", {{"Acer"}});
    ASSERT_EQ(Open(dir / "PLANTS.DBF").code, 0);  // builds the index
    store::table::CloseDatabases();
    EXPECT_FALSE(Open(dir / "PLANTS.DBF").readOnly);
    store::table::CloseDatabases();
    for (const char* name : {"PLANTS.IND", "PLANTS.DBF"}) {
        std::filesystem::permissions(dir / name, std::filesystem::perms::owner_read);
        EXPECT_TRUE(Open(dir / "PLANTS.DBF").readOnly) << name;
        store::table::CloseDatabases();
        std::filesystem::permissions(dir / name, std::filesystem::perms::owner_all);
    }
    EXPECT_TRUE(OpenTableAndIndex(dir / "PLANTS.DBF", buffer, {}, OpenFor::Reading).readOnly) << "asked for";
}

// The other tests open the same file name as Landscape, so the kind comes from the table's content
// and not from its path.
TEST_F(DataFileTable, TheFirstFieldDecidesTheKind) {
    WritePlantTable(dir / "PLANTS.DBF", {{"Hosta"}}, DataKind::Herbaceous);
    EXPECT_EQ(Open(dir / "PLANTS.DBF").kind, DataKind::Herbaceous);
}

TEST_F(DataFileTable, TablesThatCannotBeOpenedLeaveNothingOpenAndTheLayerUsable) {
    dir.WriteFile("TEXT.DBF", "This is a letter, not a table.");
    {
        // Halting is off just for this block, because the loop below expects it to be on after
        // each open.
        ErrorHaltOff halt;
        ASSERT_EQ(store::table::CreateDbf(dir / "OTHER.DBF", {{"NAME", 'C', 20, 0}}), 0);
    }
    std::filesystem::create_directory(dir / "FOLDER.DBF");
    WritePlantTable(dir / "GOOD.DBF", {{"Acer"}});
    struct Case {
        std::string file;
        store::table::TableCode code;
    };
    // OTHER.DBF is a proper dBASE table, but its single field of 20 does not fit the plant record.
    // It is therefore refused for its size and not as a foreign format.
    for (const Case& c : std::vector<Case>{{"TEXT.DBF", store::table::kNotDbase},
                                            {"OTHER.DBF", store::table::kSizeMismatch},
                                            {"FOLDER.DBF", platform::kDosAccessDenied},
                                            {"MISSING.DBF", platform::kDosFileNotFound}}) {
        const OpenedTable opened = Open(dir / c.file);
        EXPECT_EQ(opened.code, c.code) << c.file;
        EXPECT_EQ(store::table::ErrorCode(), c.code) << c.file << ": the code stays for the report";
        EXPECT_FALSE(store::table::ErrorMessage().empty()) << c.file;
        EXPECT_EQ(store::table::DbfName(), "") << c.file;
        EXPECT_TRUE(store::table::ErrorHaltOn()) << c.file;
    }
    // Four failed opens in a row must not keep this one from working.
    EXPECT_EQ(Open(dir / "GOOD.DBF").code, 0);
}

// Four fields that fill the 785-byte record buffer as the plant fields do: other fields. It is
// refused before anything is written, and no index appears beside it.
TEST_F(DataFileTable, ATableOfThePlantRecordsLengthWithOtherFieldsIsRefused) {
    {
        ErrorHaltOff halt;
        ASSERT_EQ(
            store::table::CreateDbf(dir / "FOUR.DBF",
                                    {{"A", 'C', 254, 0}, {"B", 'C', 254, 0}, {"C", 'C', 254, 0}, {"D", 'C', 18, 0}}),
            0);
    }
    const std::string before = dir.ReadFile("FOUR.DBF");
    const OpenedTable opened = Open(dir / "FOUR.DBF");
    EXPECT_EQ(opened.code, store::table::kSizeMismatch);
    EXPECT_NE(store::table::ErrorMessage().find("is not an ORVA data file"), std::string::npos)
        << store::table::ErrorMessage();
    EXPECT_EQ(store::table::DbfName(), "");
    EXPECT_EQ(dir.ReadFile("FOUR.DBF"), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "FOUR.IND"));
    EXPECT_TRUE(notices.empty());
}

// Tables of other programs (one with a memo field, dBASE IV and FoxPro headers) are
// refused and left byte for byte as they were, with nothing written beside them.
TEST_F(DataFileTable, OutsideTablesAreRefusedAndLeftAsTheyWere) {
    {
        ErrorHaltOff halt;
        ASSERT_EQ(store::table::CreateDbf(dir / "MEMO.DBF", {{"PLANTNAME", 'C', 40, 0}, {"NOTES", 'M', 10, 0}}), 0);
    }
    WritePlantTable(dir / "PLANTS.DBF", {{"Acer"}});
    const std::string plants = dir.ReadFile("PLANTS.DBF");
    std::filesystem::remove(dir / "PLANTS.DBF");
    for (const char version : {'\x04', '\x30', '\xF5'}) {  // dBASE IV, FoxPro, FoxPro with memo
        std::string other = plants;
        other[0] = version;
        dir.WriteFile("V" + std::to_string(static_cast<unsigned char>(version)) + ".DBF", other);
    }
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Dir())) {
        before[entry.path().filename()] = dir.ReadFile(entry.path().filename());
    }
    for (const auto& [name, bytes] : before) {
        if (!name.ends_with(".DBF")) continue;
        EXPECT_NE(Open(dir / name).code, 0) << name;
        EXPECT_EQ(store::table::DbfName(), "") << name;
    }
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Dir())) {
        after[entry.path().filename()] = dir.ReadFile(entry.path().filename());
    }
    EXPECT_EQ(after, before);
}

TEST_F(DataFileTable, AnIndexThatCannotBeRebuiltClosesTheTable) {
    WritePlantTable(dir / "PLANTS.DBF", {{"Acer"}});
    // A directory in the index's place can be neither read as an index nor replaced by a new one.
    // The notice must still be taken down after the failed build, and the table must not stay open
    // without its index.
    std::filesystem::create_directory(dir / "PLANTS.IND");
    const OpenedTable opened = Open(dir / "PLANTS.DBF");
    EXPECT_NE(opened.code, 0);
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
    EXPECT_EQ(store::table::DbfName(), "");
}

TEST_F(DataFileTable, ExistenceTestsAndDerivedNames) {
    dir.WriteFile("plants.dbf", "x");
    dir.WriteFile("plants.hst", "x");
    std::filesystem::create_directory(dir / "FOLDER.DBF");
    EXPECT_TRUE(FileExists(dir / "PLANTS.DBF"));  // case-blind
    EXPECT_TRUE(FileExists(dir / "FOLDER.DBF"));  // a directory counts
    EXPECT_FALSE(RegularFileExists(dir / "FOLDER.DBF"));
    // Wildcards are not expanded: the name is refused although .DBF files lie in the directory.
    EXPECT_FALSE(FileExists(dir / "*.DBF"));
    EXPECT_FALSE(FileExists(dir / "NONE.DBF"));
    EXPECT_EQ(HistoryPathFor(dir / "plants.dbf"), dir / "plants.hst");
    // No index exists here, so the name is derived: the base keeps its small letters and the
    // extension is in capitals.
    EXPECT_EQ(IndexPathFor(dir / "plants.dbf"), dir / "plants.IND");
}

TEST_F(DataFileTable, CreatedTablesHaveTheKindsFields) {
    ASSERT_EQ(CreateDataTable(dir / "NEW.DBF", DataKind::Herbaceous), 0);
    // The folder NOWHERE does not exist, and creating a table does not make it.
    EXPECT_NE(CreateDataTable(dir / "NOWHERE/NEW.DBF", DataKind::Landscape), 0);
    const OpenedTable opened = Open(dir / "NEW.DBF");
    ASSERT_EQ(opened.code, 0);
    EXPECT_EQ(store::table::FieldCount(), kPlantFieldCount);
    EXPECT_EQ(store::table::Field(1), "HPLANTNAME");
    // A table without records opens normally, index included.
    EXPECT_EQ(store::table::RecCount(), 0);
}

}  // namespace
}  // namespace store::testing
