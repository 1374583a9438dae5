// Links planted at the names of the temporaries a writer uses: a link to a file of
// someone else's, and one that leads nowhere. Every writer replaces the link with a file of
// its own; the linked file keeps its bytes and nothing appears where the dangling link
// points. Opening the data file removes such links like any stale temporary, and appending
// to a print file that is a link is refused.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "datafile/choice_lists_file.h"
#include "framework/history_block.h"
#include "framework/string_collection.h"
#include "interchange/export_records.h"
#include "print/output_device.h"
#include "search/list_file.h"
#include "store/data_file_table.h"
#include "store/plant_fixture.h"
#include "store/table/table.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using store::table::TableCode;
using testing_support::TempDir;

// One case for the first test: it plants a link at `temporary` in a fresh folder, then calls `run`
// on that folder, which has to return 0. `what` labels the failure messages.
struct Writer {
    const char* what;
    std::string temporary;  // in the folder
    std::function<TableCode(const TempDir&)> run;
};

// The first non-zero code wins: a failed open returns without running `work`, and the code of the
// close counts only when `work` returned 0. `buffer` lives in this function, so both `work` and
// the close have to run before it returns.
TableCode WithTableOpen(const TempDir& dir, const std::function<TableCode()>& work) {
    store::testing::RecordBuffer buffer{};
    store::OpenedTable opened = store::OpenTableAndIndex(dir / "PLANTS.DBF", buffer, {});
    if (opened.code != 0) return opened.code;
    const TableCode rc = work();
    // Closes after a failed `work` too, so the next case does not start with this table still
    // open.
    const TableCode closed = store::table::CloseDatabases();
    return rc != 0 ? rc : closed;
}

// The one name is that of the first record the test writes to PLANTS.DBF, so the exports are asked
// for a plant the table holds.
TStringCollection Listed() {
    TStringCollection names;
    names.Insert("Acer rubrum");
    return names;
}

// Naming the file and then the empty name brackets the page; the result is the first call's code
// if it fails, otherwise the last call's.
TableCode Print(const std::string& path) {
    print::OutputDevice device;
    if (TableCode rc = device.SetOutputFile(path)) return rc;
    device.FileOutput(true);
    device.WriteLine("page");
    return device.SetOutputFile("");
}

std::vector<Writer> Writers() {
    // Static because the "export table" lambda uses it after this function has returned; a static
    // needs no capture.
    static store::testing::RecordBuffer exportBuffer{};
    // The "index" row passes work that does nothing and returns 0, so that case tests the open and
    // close themselves. "print" and "form" run the same code on two file names.
    return {
        {"history", "PLANTS.HST.$$$",
         [](const TempDir& dir) { return TableCode{datafile::SaveChoiceLists(dir / "PLANTS.HST", THistoryBlock())}; }},
        {"index", "PLANTS.IND.$$$", [](const TempDir& dir) { return WithTableOpen(dir, [] { return TableCode{0}; }); }},
        {"pack", "PLANTS.DBF.pack", [](const TempDir& dir) { return WithTableOpen(dir, store::table::Pack); }},
        {"backup", "PLANTS.DBK.$$$",
         [](const TempDir& dir) { return store::table::CopyFile(dir / "PLANTS.DBF", dir / "PLANTS.DBK"); }},
        {"print", "PLANTS.PRN.$$$", [](const TempDir& dir) { return Print(dir / "PLANTS.PRN"); }},
        {"form", "DOVUZA.FRM.$$$", [](const TempDir& dir) { return Print(dir / "DOVUZA.FRM"); }},
        {"export text", "OUT.TXT.$$$",
         [](const TempDir& dir) {
             return WithTableOpen(dir, [&] {
                 return interchange::ExportDelimited(Listed(), dir / "OUT.TXT", interchange::FileFormat::Tab, {});
             });
         }},
        {"export table", "OUT.DBF.$$$",
         [](const TempDir& dir) {
             return WithTableOpen(
                 dir, [&] { return interchange::ExportTable(Listed(), dir / "OUT.DBF", exportBuffer, {}); });
         }},
        {"list", "NAMES.LST.$$$",
         [](const TempDir& dir) { return TableCode{search::WriteListFile(dir / "NAMES.LST", Listed())}; }},
    };
}

TEST(PlantedLinks, NoWriterFollowsALinkAtItsTemporary) {
    for (const Writer& writer : Writers()) {
        for (const bool dangling : {false, true}) {
            // Both folders are new for each case, so no case sees the files or links of the one
            // before.
            TempDir dir;
            TempDir elsewhere;
            store::testing::WritePlantTable(dir / "PLANTS.DBF", {{"Acer rubrum"}, {"Gone", "", "", "", true}});
            elsewhere.WriteFile("sentinel", "precious");
            // The two targets catch different damage: truncating through the link would lose
            // "precious", while creating through it would make "created", which the test itself
            // never writes.
            const std::string target = elsewhere / (dangling ? "created" : "sentinel");
            ASSERT_EQ(::symlink(target.c_str(), (dir / writer.temporary).c_str()), 0);
            EXPECT_EQ(writer.run(dir), 0) << writer.what << ": " << store::table::TakeErrorMessage();
            EXPECT_EQ(elsewhere.ReadFile("sentinel"), "precious") << writer.what;
            EXPECT_FALSE(fs::exists(elsewhere / "created")) << writer.what;
            // symlink_status looks at the link itself. A plain exists() follows it, and would
            // report a dangling link still in place as absent.
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / writer.temporary))) << writer.what;
        }
    }
}

// Here the link stands at the print file's own name rather than at a temporary, and the file is
// opened with the second argument true. The call has to return 5 and leave the target's bytes
// alone.
TEST(PlantedLinks, APrintFileThatIsALinkIsNotAppendedTo) {
    TempDir dir;
    dir.WriteFile("sentinel", "precious");
    ASSERT_EQ(::symlink((dir / "sentinel").c_str(), (dir / "PLANTS.PRN").c_str()), 0);
    print::OutputDevice device;
    store::ErrorHaltOff halt;
    EXPECT_EQ(device.SetOutputFile(dir / "PLANTS.PRN", true), 5);
    EXPECT_EQ(dir.ReadFile("sentinel"), "precious");
}

}  // namespace
