// The any-name catalogue: its ranking on a table of cases, reading it from a table file,
// and the background reader's once-per-file reading.
#include "store/name_catalogue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "store/name_catalogue_reader.h"
#include "store/plant_fixture.h"
#include "support/temp_dir.h"

namespace store {
namespace {

// Record numbers and fields of the matches, "3:2" for record 3 by its common name; a
// substring match (not at the start of the field) is marked with a "~".
std::vector<std::string> Ranked(const NameMatches& matches) {
    std::vector<std::string> out;
    for (const NameMatch& m : matches.best) {
        out.push_back(std::to_string(m.record) + ":" + std::to_string(m.field) + (m.prefix ? "" : "~"));
    }
    return out;
}

NameCatalogue Catalogue() {
    // CP437: 0x82 é, 0x90 É, 0x84 ä, 0xA4 ñ.
    const std::string_view rows[][NameCatalogue::kFields] = {
        {"Acer rubrum   ", "Red maple", "Aceraceae", "ACE1"},
        {"Bola tiru", "Macer bush", "Rosaceae", "BOL2"},
        {"\x90rable \x82l\x82gans", "Sugar maple", "Aceraceae", "ERA3"},
        {"Zelkova", "Japanese zelkova", "Ulmaceae", "ZEL4"},
        {"M\x84ple", "", "", "acer9"},
        {"Pi\xa4on", "Nut pine", "Pinaceae", "PIN6"},
    };
    NameCatalogue catalogue;
    std::uint32_t record = 1;
    for (const auto& row : rows) catalogue.Add(record++, row);
    return catalogue;
}

TEST(NameCatalogue, RanksPrefixBeforeSubstringThenByFieldAndName) {
    const NameCatalogue catalogue = Catalogue();
    struct Case {
        std::string typed;
        std::size_t limit;
        std::vector<std::string> ranked;
        std::size_t count;
    };
    const Case cases[] = {
        // Name, family and ID code begin with it, a common name only contains it.
        {"acer", 10, {"1:1", "3:3", "5:4", "2:2~"}, 4},
        {"ACER", 10, {"1:1", "3:3", "5:4", "2:2~"}, 4},
        // Accents on either side do not matter.
        {"elegans", 10, {"3:1~"}, 1},
        {"\x90L\x82GANS", 10, {"3:1~"}, 1},
        {"erable", 10, {"3:1"}, 1},
        {"pinon", 10, {"6:1"}, 1},
        // The plant name begins with it; two common names contain it, ordered by plant name.
        {"maple", 10, {"5:1", "1:2~", "3:2~"}, 3},
        // The best of a record's fields counts: Zelkova by its name, not its common name.
        {"zelkova", 10, {"4:1"}, 1},
        {"zel4", 10, {"4:4"}, 1},
        // Only the best are given, the count is of all.
        {"ace", 2, {"1:1", "3:3"}, 6},
        {"xyz", 10, {}, 0},
        {"", 10, {}, 0},
        // Blanks count as typed; the trailing blanks of a field are not there.
        {"r rub", 10, {"1:1~"}, 1},
        {"rubrum ", 10, {}, 0},
    };
    for (const Case& c : cases) {
        for (const unsigned threads : {1u, 4u}) {
            const NameMatches found = catalogue.Find(FoldText(c.typed), c.limit, threads);
            EXPECT_EQ(Ranked(found), c.ranked) << c.typed << " on " << threads << " threads";
            EXPECT_EQ(found.count, c.count) << c.typed;
        }
    }
}

class CatalogueFile : public ::testing::Test {
protected:
    void SetUp() override {
        testing::WritePlantTable(path_, {{"Acer rubrum", "Red maple", "Aceraceae"},
                                         {"Acer gone", "", "", "", true},
                                         {"Ilex opaca", "American holly", "Aquifoliaceae"}});
    }
    testing_support::TempDir dir_;
    std::string path_ = dir_ / "PLANTS.DBF";
};

TEST_F(CatalogueFile, ReadsTheVisibleRecordsThroughItsOwnDescriptor) {
    platform::File file;
    ASSERT_EQ(file.Open(path_, platform::OpenMode::Read), 0);
    NameCatalogue catalogue;
    platform::DosCode code = 0;
    ASSERT_EQ(ReadNameCatalogue(std::move(file), {}, &catalogue, &code), CatalogueEnd::Complete);
    EXPECT_EQ(catalogue.Count(), 2U);
    EXPECT_EQ(Ranked(catalogue.Find(FoldText("a"), 10, 2)), (std::vector<std::string>{"1:1", "3:2"}));
    EXPECT_EQ(Ranked(catalogue.Find(FoldText("holly"), 10, 2)), (std::vector<std::string>{"3:2~"}));
}

TEST_F(CatalogueFile, ANonTableIsRefused) {
    dir_.WriteFile("NOTES.TXT", "not a table at all, only some text that goes on and on");
    platform::File file;
    ASSERT_EQ(file.Open(dir_ / "NOTES.TXT", platform::OpenMode::Read), 0);
    NameCatalogue catalogue;
    platform::DosCode code = 0;
    EXPECT_EQ(ReadNameCatalogue(std::move(file), {}, &catalogue, &code), CatalogueEnd::NotATable);
}

std::shared_ptr<const NameCatalogue> WaitForCatalogue(NameCatalogueReader& reader) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto catalogue = reader.Catalogue()) return catalogue;
        if (reader.Failure()) return nullptr;
        std::this_thread::yield();
    }
    return nullptr;
}

TEST_F(CatalogueFile, TheReaderReadsOnceAndAgainAfterAChange) {
    NameCatalogueReader reader;
    reader.Refresh(path_);
    const auto first = WaitForCatalogue(reader);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Count(), 2U);
    reader.Refresh(path_);
    EXPECT_EQ(reader.Catalogue(), first);  // the same file as it was: not read again

    testing::WritePlantTable(path_, {{"Zelkova"}});
    reader.Refresh(path_);
    const auto second = WaitForCatalogue(reader);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(Ranked(second->Find(FoldText("zel"), 10, 1)), (std::vector<std::string>{"1:1"}));
}

TEST_F(CatalogueFile, AMissingFileIsAFailureAtOnce) {
    NameCatalogueReader reader;
    reader.Refresh(dir_ / "NONE.DBF");
    EXPECT_EQ(reader.Failure(), 2);
    EXPECT_FALSE(reader.Catalogue());
}

}  // namespace
}  // namespace store
