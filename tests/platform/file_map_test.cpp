#include "platform/file_map.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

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

// A byte of the map read as the processor reads it, never kept in a register.
std::uint8_t ByteAt(const FileMap& map, std::size_t offset) {
    return *static_cast<const volatile std::uint8_t*>(map.Data() + offset);
}

TEST(FileMap, ReadsTheFileInPlaceAndTellsWhenItWasCutShort) {
    TempDir dir;
    const std::string path = dir / "t.ind";
    const std::string bytes = Filled(4 * kPage);
    std::ofstream(path, std::ios::binary) << bytes;
    File file;
    ASSERT_EQ(file.Open(path, OpenMode::ReadWrite), kDosOk);
    const FileMap map = FileMap::Of(file, 16 * kPage);  // room past the end
    ASSERT_TRUE(map.Covers(0, 16 * kPage));
    EXPECT_FALSE(map.Covers(16 * kPage - 1, 2));
    map.Populate(4 * kPage);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.Data()) + kPage + 5, 100), bytes.substr(kPage + 5, 100));

    // What is written through the file shows in the map; pages given back come again.
    ASSERT_EQ(file.WriteAt(2 * kPage, "NEW", 3), kDosOk);
    map.Release();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.Data()) + 2 * kPage, 3), "NEW");
    EXPECT_FALSE(map.WasCut());

    // Another program cuts the file inside its second page: the rest of that page reads
    // as zeros, and so does a page the file no longer reaches, which marks the map cut.
    std::filesystem::resize_file(path, kPage + 50);
    EXPECT_EQ(ByteAt(map, kPage + 10), static_cast<std::uint8_t>(bytes[kPage + 10]));
    EXPECT_EQ(ByteAt(map, kPage + 100), 0);
    EXPECT_FALSE(map.WasCut());
    EXPECT_EQ(ByteAt(map, 3 * kPage + 7), 0);
    EXPECT_TRUE(map.WasCut());
    EXPECT_EQ(ByteAt(map, 8 * kPage), 0);  // the room past the old end
    EXPECT_EQ(ByteAt(map, kPage + 10), static_cast<std::uint8_t>(bytes[kPage + 10]));  // what is left still reads

    // Another map of the file knows nothing of this one's cut.
    const FileMap other = FileMap::Of(file, kPage);
    EXPECT_FALSE(other.WasCut());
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
    const FileMap map = FileMap::Of(file, kPage);  // installs its handler over the earlier one
    ASSERT_TRUE(map.Covers(0, kPage));
    std::raise(SIGBUS);
    EXPECT_EQ(earlierHandlerRan, 1);
    ::sigaction(SIGBUS, &saved, nullptr);
}

}  // namespace
}  // namespace platform
