#include "session/command_states.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "session/commands.h"

namespace session {
namespace {

std::vector<std::uint16_t> Sorted(std::vector<std::uint16_t> commands) {
    std::ranges::sort(commands);
    return commands;
}

// The registry's third column gives the two states: the 25 data commands (the 21 of old,
// Undo list change, Find by any name, Compare marked and Tile) while a file is open; New, Open
// and the framework's DOS shell while none is.
TEST(CommandStates, TheRegistryGivesTheTwoSets) {
    EXPECT_EQ(Sorted(CommandsEnabledWith(true)),
              (std::vector<std::uint16_t>{101, 104, 105, 106, 108, 109, 111, 113, 114, 115, 117, 118, 121,
                                          123, 124, 125, 126, 127, 128, 129, 130, 132, 133, 134, 135}));
    EXPECT_EQ(Sorted(CommandsEnabledWith(false)), (std::vector<std::uint16_t>{30, 31, ::cmDosShell}));
}

// A read-only data file: the data commands less Add, Delete, Import, Modify, Pack, Rebuild
// Index, Undelete and Update Field Lists, the commands that write it.
TEST(CommandStates, AReadOnlyFileLeavesTheCommandsThatDoNotWriteIt) {
    EXPECT_EQ(Sorted(CommandsEnabledWith(true, true)),
              (std::vector<std::uint16_t>{104, 105, 106, 108, 109, 113, 114, 117, 121, 124, 125, 127, 128, 132, 133,
                                          134, 135}));
    for (std::uint16_t cmd : {101, 111, 115, 118, 123, 126, 129, 130}) EXPECT_TRUE(WritesDataFile(cmd)) << cmd;
    EXPECT_FALSE(WritesDataFile(113));
}

}  // namespace
}  // namespace session
