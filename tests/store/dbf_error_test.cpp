// The DBFError report text, and which failure a report names.
#include "store/dbf_error.h"

#include <gtest/gtest.h>

namespace store {
namespace {

TEST(DBFError, CodeTexts) {
    // Codes 14 and 20 share one text, while 7, 226 and 1300 have none of their own and fall back
    // to "Undefined error".
    const std::pair<store::table::TableCode, const char*> cases[] = {
        {7, "Undefined error"}, {14, "Unknown Unit"}, {20, "Unknown Unit"}, {101, "Disk write error"},
        {store::table::kNotDbase, "Not a dBASE data file"}, {1050, "Memo File Error"}, {1250, "Network Error"},
        {253, "Not enough memory for spooler buffer"}, {226, "Undefined error"}, {1300, "Undefined error"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(DBFErrorText(code), text) << code;
}

TEST(DBFError, TheMessageTakesTheLayersText) {
    // Code 0 means no failure, so there is no report at all rather than an empty one.
    EXPECT_EQ(TakeDBFErrorReport(0), std::nullopt);
    store::table::SetErrorHalt(false);
    store::table::ReportError(store::table::kNotDbase, "/d/X.DBF is not a dBASE database.");
    EXPECT_EQ(TakeDBFErrorReport(store::table::kNotDbase),
              "DBFError:210 Not a dBASE data file\r/d/X.DBF is not a dBASE database.");
    // Taking the report also empties the layer's message, so the next report, for code 2, ends
    // right after its "\r".
    EXPECT_EQ(store::table::ErrorMessage(), "");
    EXPECT_EQ(TakeDBFErrorReport(2), "DBFError:2 File not found\r");
    store::table::ResetTableLayer();
}

TEST(DBFError, TheFirstFailureOutlivesTheCleanUpsErrors) {
    store::table::SetErrorHalt(false);
    store::table::ReportError(4, "cleaning up");
    EXPECT_EQ(FirstFailure(0, "", 4), 4) << "no first failure: the later code";
    EXPECT_EQ(store::table::ErrorMessage(), "cleaning up");
    store::table::ReportError(5, "closing failed too");
    // A nonzero first code wins: 29 is returned and put back into the layer with its own text,
    // replacing the 5 reported just before.
    EXPECT_EQ(FirstFailure(29, "the write failed", 5), 29);
    EXPECT_EQ(store::table::ErrorCode(), 29);
    EXPECT_EQ(store::table::ErrorMessage(), "the write failed");
    // The halt setting and last error are shared by the whole process, so they are reset for the
    // next test.
    store::table::ResetTableLayer();
}

}  // namespace
}  // namespace store
