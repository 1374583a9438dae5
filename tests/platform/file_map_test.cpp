#include "platform/file_map.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

constexpr std::size_t kPage = 4096;

std::string Filled(std::size_t n) {
    std::string bytes(n, 'x');
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

TEST(FileMap, CopiesWhatTheFileHoldsAndTellsWhatItNoLongerHolds) {
    TempDir dir;
    const std::string path = dir / "t.dbf";
    const std::string bytes = Filled(4 * kPage);
    std::ofstream(path, std::ios::binary) << bytes;
    File file;
    ASSERT_EQ(file.Open(path, OpenMode::Read), kDosOk);
    const FileMap map = FileMap::Of(file, 16 * kPage);  // room past the end
    ASSERT_TRUE(map.Covers(0, 16 * kPage));
    EXPECT_FALSE(map.Covers(16 * kPage - 1, 2));

    char out[100];
    std::size_t got = 0;
    ASSERT_EQ(map.CopyOut(kPage + 5, out, sizeof out, &got), kDosOk);
    EXPECT_EQ(got, sizeof out);
    EXPECT_EQ(std::string(out, sizeof out), bytes.substr(kPage + 5, sizeof out));

    // Another program cuts the file inside its second page: bytes in the rest of that page
    // (zeros in the map) and in the pages past it (SIGBUS) read as a short read.
    std::filesystem::resize_file(path, kPage + 50);
    const struct { std::int64_t offset; std::size_t n; std::size_t got; } cases[] = {
        {kPage + 10, 40, 40},       // still in the file
        {kPage + 10, 60, 40},       // runs past the end: what is left of it
        {kPage + 100, 20, 0},       // in the zeroed rest of the last page
        {3 * kPage, 20, 0},         // a page the file no longer reaches
        {8 * kPage, 20, 0},         // the room past the old end
    };
    for (const auto& c : cases) {
        ASSERT_EQ(map.CopyOut(c.offset, out, c.n, &got), kDosOk) << c.offset;
        EXPECT_EQ(got, c.got) << c.offset << "+" << c.n;
    }
    ASSERT_EQ(map.CopyOut(kPage + 10, out, 60, &got), kDosOk);
    EXPECT_EQ(std::string(out, 40), bytes.substr(kPage + 10, 40));

    // The copy counts at the fault seam like a read.
    FaultPlan plan(1, kDosReadFault);
    EXPECT_EQ(map.CopyOut(0, out, 10, &got), kDosReadFault);
    EXPECT_EQ(got, 0u);
}

volatile std::sig_atomic_t earlierHandlerRan = 0;

TEST(FileMap, ASigbusOutsideACopyReachesTheEarlierHandler) {
    struct sigaction earlier {};
    earlier.sa_handler = [](int) { earlierHandlerRan = 1; };
    sigemptyset(&earlier.sa_mask);
    struct sigaction saved {};
    ASSERT_EQ(::sigaction(SIGBUS, &earlier, &saved), 0);
    TempDir dir;
    std::ofstream(dir / "t.dbf", std::ios::binary) << Filled(kPage);
    File file;
    ASSERT_EQ(file.Open(dir / "t.dbf", OpenMode::Read), kDosOk);
    const FileMap map = FileMap::Of(file, kPage);  // installs the guard over the earlier handler
    ASSERT_TRUE(map.Covers(0, kPage));
    std::raise(SIGBUS);
    EXPECT_EQ(earlierHandlerRan, 1);
    ::sigaction(SIGBUS, &saved, nullptr);
}

}  // namespace
}  // namespace platform
