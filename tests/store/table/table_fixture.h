// A clean table layer for each test (error halting off so that errors are returned),
// a temporary directory, and a small table of names to work on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/table/layer_state.h"
#include "store/table/record_view.h"
#include "store/table/table.h"
#include "support/temp_dir.h"

namespace store::table::testing {

// NAME C 10, QTY N 5, the fields of the small test table.
inline const std::vector<FieldDef> kSmallFields = {{"NAME", 'C', 10, 0}, {"QTY", 'N', 5, 0}};
inline constexpr std::size_t kSmallBuffer = 1 + 11 + 4;

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTableLayer();
        SetErrorHalt(false);
    }
    void TearDown() override { ResetTableLayer(); }

    std::string Path(const std::string& name) const { return dir / name; }

    // Creates name with the small fields and one record per entry (a leading "*" marks
    // the record deleted), and leaves it open in the selected work area.
    void MakeSmallTable(const std::string& name, const std::vector<std::string>& names) {
        ASSERT_EQ(CreateDbf(Path(name), kSmallFields), 0) << ErrorMessage();
        ASSERT_EQ(USE(Path(name), buffer.data(), buffer.size()), 0) << ErrorMessage();
        int qty = 0;
        for (const std::string& entry : names) {
            const bool deleted = !entry.empty() && entry[0] == '*';
            ASSERT_EQ(ClearRecord(), 0);
            View().SetFieldText(1, deleted ? entry.substr(1) : entry);
            View().SetFieldText(2, std::to_string(++qty));
            View().SetDeleted(deleted);
            ASSERT_EQ(Append(), 0) << ErrorMessage();
        }
        ASSERT_EQ(FlushDbf(), 0);
    }

    RecordView View() { return RecordView(layout, buffer); }
    // The name field of the buffer without trailing blanks.
    std::string Name() {
        std::string text = FieldText(1);
        return text.erase(text.find_last_not_of(' ') + 1);
    }
    // Names of the records a GoTop/SKIP(1) loop visits; a failing step ends the loop.
    std::vector<std::string> VisitedNames() {
        std::vector<std::string> names;
        TableCode rc = GoTop();
        for (; rc == 0 && !dEOF(); rc = SKIP(1)) names.push_back(Name());
        EXPECT_EQ(rc, 0) << ErrorMessage();
        return names;
    }

    testing_support::TempDir dir;
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kSmallBuffer);
    TableLayout layout = BuildLayout(kSmallFields);
};

}  // namespace store::table::testing
