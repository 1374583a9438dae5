/*
 * Reads a 10000-byte file in blocks of 100 on one or more threads and checks the bytes handed to
 * the callback against the source string. A fault plan set too high to fire counts the file
 * operations. A second plan then fails the first one.
 */
#include "platform/parallel_read.h"

#include <fstream>
#include <map>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "platform/fault.h"
#include "platform/file.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;

TEST(ReadInParallel, EveryBlockOnceWithItsBytesAndOneOperationAtTheSeam) {
    TempDir dir;
    std::string bytes(10000, ' ');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
    std::ofstream(dir / "t.dbf", std::ios::binary) << bytes;
    File file;
    ASSERT_EQ(file.Open(dir / "t.dbf", OpenMode::Read), kDosOk);

    const struct { std::int64_t offset; std::size_t length; unsigned threads; bool whole; } cases[] = {
        {100, 9900, 4, true},    // 99 blocks of 100 over four threads
        {0, 10000, 1, true},     // all of it on this thread
        {5, 0, 4, true},         // nothing to read
        {9000, 2000, 3, false},  // runs past the end
    };
    for (const auto& c : cases) {
        // The callback may run on several threads at once, so the map is filled under a lock.
        // emplace reports false for an offset already present, which catches a block delivered
        // twice.
        std::mutex lock;
        std::map<std::int64_t, std::string> seen;
        FaultPlan count(1000, kDosReadFault);
        bool whole = false;
        const DosCode rc = ReadInParallel(
            file, c.offset, c.length, 100, c.threads,
            [&](std::int64_t at, const std::uint8_t* p, std::size_t n) {
                const std::lock_guard<std::mutex> hold(lock);
                EXPECT_TRUE(seen.emplace(at, std::string(reinterpret_cast<const char*>(p), n)).second);
            },
            &whole);
        EXPECT_EQ(rc, kDosOk) << c.offset;
        EXPECT_EQ(whole, c.whole) << c.offset;
        EXPECT_EQ(count.OperationsSeen(), 1u);
        for (const auto& [at, got] : seen) {
            EXPECT_EQ(got, bytes.substr(static_cast<std::size_t>(at), got.size())) << at;
        }
        if (c.whole) {
            // Rounds up to whole blocks: 9900 bytes give 9999 / 100 = 99, and a length of 0 gives
            // 99 / 100 = 0.
            EXPECT_EQ(seen.size(), (c.length + 99) / 100) << c.offset;
        }
    }
    // With the first operation failing, no block may reach the callback.
    FaultPlan fail(1, kDosReadFault);
    bool whole = false;
    EXPECT_EQ(ReadInParallel(file, 0, 100, 10, 2, [](std::int64_t, const std::uint8_t*, std::size_t) { FAIL(); }, &whole),
              kDosReadFault);
}

}  // namespace
}  // namespace platform
