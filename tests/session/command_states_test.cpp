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

// The registry's third column gives the two states: the 21 data commands and Find by any
// name while a file is open; New, Open and the framework's DOS shell while none is.
TEST(CommandStates, TheRegistryGivesTheTwoSets) {
    EXPECT_EQ(Sorted(CommandsEnabledWith(true)),
              (std::vector<std::uint16_t>{101, 104, 105, 106, 108, 109, 111, 113, 114, 115, 117,
                                          118, 121, 123, 124, 125, 126, 127, 128, 129, 130, 132}));
    EXPECT_EQ(Sorted(CommandsEnabledWith(false)), (std::vector<std::uint16_t>{30, 31, ::cmDosShell}));
}

}  // namespace
}  // namespace session
