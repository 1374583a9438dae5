// Keys named as tmux names them, as an xterm sends them.
#include "bench/app/terminal/key_bytes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using bench_terminal::KeyBytes;

// Hands KeyBytes lists of key names separated by spaces and compares the joined bytes; one unknown
// name anywhere must make it throw.
TEST(KeyBytes, NamesAsTmuxHasThem) {
    EXPECT_EQ(KeyBytes("Enter"), "\r");
    // The literal is split because e is a hex digit and would be taken into \x1b.
    EXPECT_EQ(KeyBytes("M-e s"),
              "\x1b"
              "es");
    EXPECT_EQ(KeyBytes("F4 F10 Escape"), "\x1bOS\x1b[21~\x1b");
    EXPECT_EQ(KeyBytes("M-BSpace Down NPage"), "\x1b\x7f\x1b[B\x1b[6~");
    EXPECT_EQ(KeyBytes("C-c Tab BTab"), "\x03\t\x1b[Z");
    EXPECT_EQ(KeyBytes(""), "");
}

TEST(KeyBytes, RefusesAnUnknownName) {
    for (const char* keys : {"Return", "M-", "C-Up", "Enter ab"}) {
        EXPECT_THROW(KeyBytes(keys), std::invalid_argument) << keys;
    }
}

}  // namespace
