// Playback timing with an injected clock: waits, default and one-off delays, the end of
// the script, and a wait across midnight.
#include <gtest/gtest.h>

#include <fstream>

#include "demo/demo_player.h"
#include "support/temp_dir.h"

using testing_support::TempDir;

namespace demo {
namespace {

class Player : public ::testing::Test {
protected:
    void Load(const std::string& script) {
        const std::string path = dir_.Dir() + "DAZUZUZA.SCR";
        std::ofstream(path, std::ios::binary) << script;
        player_.Open(path);
        ASSERT_TRUE(player_.Available());
        player_.Start();
    }
    // Steps once at clock time t; returns the keys queued by that step.
    std::string At(std::uint32_t t) {
        now_ = t;
        keys_.clear();
        player_.Step();
        return keys_;
    }

    TempDir dir_;
    std::uint32_t now_ = 0;
    std::string keys_;
    std::vector<std::string> messages_;
    TDemoPlayer player_{[this](const TEvent& e) { keys_ += static_cast<char>(e.CharCode()); },
                        [this](const std::string& m) { messages_.push_back(m); }, [this] { return now_; }};
};

TEST_F(Player, EachLineWaitsMoreThanTheDelay) {
    Load("T 500\r\nK a\r\nW 3000\r\nK b\r\nK c\r\n");
    EXPECT_EQ(At(1000), "");   // starts the first wait
    EXPECT_EQ(At(1000), "");   // 0 ms passed: not more than the delay 0
    EXPECT_EQ(At(1010), "");   // runs "T 500"
    EXPECT_EQ(player_.DefaultStepDelay(), 500);
    At(1020);                  // next wait starts
    EXPECT_EQ(At(1520), "");   // exactly 500: not yet
    EXPECT_EQ(At(1530), "a");
    At(1540);
    At(2050);                  // runs "W 3000"
    EXPECT_EQ(player_.StepDelay(), 3000);
    At(2060);
    EXPECT_EQ(At(5000), "");
    EXPECT_EQ(At(5070), "b");
    EXPECT_EQ(player_.StepDelay(), 500);  // back to the default after the one-off wait
    At(5080);
    EXPECT_EQ(At(5590), "c");
}

TEST_F(Player, InvalidDelayKeepsTheDefaultButResetsTheNextGap) {
    Load("T 200\r\nW 5000\r\nT abc\r\nK a\r\n");
    At(0); At(10);                  // T 200
    At(20); At(230);                // W 5000
    EXPECT_EQ(player_.StepDelay(), 5000);
    At(240); At(5250);              // T abc
    EXPECT_EQ(player_.DefaultStepDelay(), 200);
    EXPECT_EQ(player_.StepDelay(), 200);
    At(5260);
    EXPECT_EQ(At(5470), "a");
}

TEST_F(Player, EndOfScriptStopsAndRewinds) {
    Load("K a\r\n");
    At(0);
    EXPECT_EQ(At(10), "a");
    At(20);
    At(30);
    EXPECT_FALSE(player_.Playing());
    player_.Start();  // a second run starts from the beginning
    At(40);
    EXPECT_EQ(At(50), "a");
}

TEST_F(Player, EmptyScriptStopsAtTheFirstDueStep) {
    Load("");
    At(0);
    At(10);
    EXPECT_FALSE(player_.Playing());
}

TEST_F(Player, WaitAcrossMidnightEnds) {
    Load("W 1000\r\nK a\r\n");
    At(86'399'000 - 20);
    At(86'399'000 - 10);            // W 1000
    At(86'399'000);                 // wait starts 1 s before midnight
    EXPECT_EQ(At(86'399'990), "");
    EXPECT_EQ(At(0), "");           // midnight: 1000 ms passed, not more
    EXPECT_EQ(At(10), "a");
}

TEST_F(Player, NegativeDelayRunsOnceTheClockMoved) {
    Load("W -500\r\nK a\r\n");
    At(0); At(10);
    At(20);
    EXPECT_EQ(At(20), "");
    EXPECT_EQ(At(30), "a");
}

TEST_F(Player, MessagesShowTheirText) {
    Load("MHello\r\nM Hello\r\n");
    At(0); At(10); At(20); At(30);
    EXPECT_EQ(messages_, (std::vector<std::string>{"ello", "Hello"}));
}

TEST(PlayerOpen, MissingScriptMakesTheDemoUnavailable) {
    TempDir dir;
    TDemoPlayer p([](const TEvent&) {}, [](const std::string&) {}, [] { return 0u; });
    p.Open(dir.Dir() + "DAZUZUZA.SCR");
    EXPECT_FALSE(p.Available());
}

}  // namespace
}  // namespace demo
