// The benchmarks' pseudo-terminal against tmux: the real program on the landscape sample,
// run side by side on the pseudo-terminal (its screen model) and in tmux, both 80 x 25, is
// driven through a few screens (the opened file, a menu, the list of every name scrolled
// by lines and by pages, a record shown, the characteristics form, a dialog with typed
// text, the closed file); after each, the model's text must come to be tmux's capture of
// the same screen. In a UTF-8 locale: in the C locale the program draws with each
// terminal's own line-drawing set, which differ (the screen model's is a case of
// screen_model_test.cpp). Both runs must then quit with exit code 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "bench/app/terminal/pty_terminal.h"
#include "bench/app/terminal/tmux_terminal.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using bench_terminal::Clock;
using bench_terminal::PtyTerminal;
using bench_terminal::Terminal;
using bench_terminal::TmuxTerminal;

constexpr auto kSettle = std::chrono::seconds(5);

struct Step {
    const char* keys;
    const char* shows;  // what the screen shows once the step is done
};

// Keys and text typed: none of the steps needs the Esc wait of a key typed after Escape.
const Step kSteps[] = {
    {"M-e", "Show All Names"},
    {"Escape", "Plant Record File Count"},
    {"M-e s", "Plant Name List Count: "},
    {"Down Down Down", "Plant Name List Count: "},
    // Past the window's last row: the list scrolls by a line, then back up by one.
    {"Down Down Down Down Down Down Down Down Down Down Down Down Down Down", "Plant Name List Count: "},
    {"Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up", "Plant Name List Count: "},
    {"NPage NPage", "Plant Name List Count: "},
    {"Up Up PPage", "Plant Name List Count: "},
    {"Down Enter", "╒"},  // the record in the Record Display window
    {"M-s h", "Search By Characteristics"},
    {"Escape", "Plant Name List Count: "},
};

std::string DifferentRows(const std::string& model, const std::string& tmux) {
    std::istringstream modelRows(model);
    std::istringstream tmuxRows(tmux);
    std::string out;
    std::string m;
    std::string t;
    for (int row = 0; modelRows || tmuxRows; ++row) {
        m.clear();
        t.clear();
        std::getline(modelRows, m);
        std::getline(tmuxRows, t);
        if (m == t) continue;
        out += "row " + std::to_string(row);
        out += " model: " + m;
        out += "\n       tmux: " + t;
        out += '\n';
    }
    return out;
}

class PtyAgainstTmux : public testing::Test {
protected:
    void SetUp() override {
        setenv("LC_ALL", "C.UTF-8", 1);
        for (const testing_support::TempDir* dir : {&ptyDir_, &tmuxDir_}) {
            fs::copy_file(fs::path(ORVA_SAMPLE_DIR) / "PLANTS.DBF", dir->Dir() + "PLANTS.DBF");
        }
        pty_ = std::make_unique<PtyTerminal>(ptyDir_.Dir(), 80, 25);
        tmux_ = std::make_unique<TmuxTerminal>(tmuxDir_.Dir(), 80, 25);
    }
    void TearDown() override { unsetenv("LC_ALL"); }

    // The pty's screen with its folder's name as tmux's (the same length: the file's path
    // shows in the Plant List).
    std::string PtyScreen() {
        std::string screen = pty_->Screen();
        for (std::size_t at; (at = screen.find(ptyDir_.Dir())) != std::string::npos;) {
            screen.replace(at, ptyDir_.Dir().size(), tmuxDir_.Dir());
        }
        return screen;
    }

    // Both show the text, then the model's screen comes to be tmux's.
    void ExpectSameScreen(const std::string& shows, const std::string& step) {
        const auto showing = [&shows](const std::string& screen) { return screen.find(shows) != std::string::npos; };
        ASSERT_TRUE(tmux_->Reached(showing, kSettle)) << step << ": tmux never showed " << shows;
        ASSERT_TRUE(pty_->Reached(showing, kSettle)) << step << ": the model never showed " << shows;
        const auto deadline = Clock::now() + kSettle;
        std::string expected;
        std::string got;
        do {
            expected = tmux_->Screen();
            got = PtyScreen();
            if (got == expected) return;
            pty_->Reached([](const std::string&) { return false; }, std::chrono::milliseconds(20));
        } while (Clock::now() < deadline);
        ADD_FAILURE() << step << ": the rows that differ\n" << DifferentRows(got, expected);
    }

    testing_support::TempDir ptyDir_;
    testing_support::TempDir tmuxDir_;
    std::unique_ptr<Terminal> pty_;
    std::unique_ptr<Terminal> tmux_;
};

TEST_F(PtyAgainstTmux, ModelShowsWhatTmuxShows) {
    const auto opened = [](const std::string& screen) {
        return screen.find("Plant Record File Count") != std::string::npos;
    };
    pty_->Start(ORVA_PROGRAM, {"plants"}, opened);
    tmux_->Start(ORVA_PROGRAM, {"plants"}, opened);
    ExpectSameScreen("Plant Record File Count", "the opened file");
    for (const Step& step : kSteps) {
        pty_->Keys(step.keys);
        tmux_->Keys(step.keys);
        ExpectSameScreen(step.shows, step.keys);
    }
    pty_->Keys("M-s n");
    tmux_->Keys("M-s n");
    ExpectSameScreen("Search Notes", "Search Notes");
    pty_->Type("Acer é");
    tmux_->Type("Acer é");
    ExpectSameScreen("Acer", "typed text");
    pty_->Keys("Escape");
    tmux_->Keys("Escape");
    ExpectSameScreen("Plant Record File Count", "the dialog gone");
    pty_->Keys("F4");
    tmux_->Keys("F4");
    ExpectSameScreen("Alt-X Exit", "the file closed");
    EXPECT_GE(pty_->Quit("M-x"), 0.0);
    EXPECT_GE(tmux_->Quit("M-x"), 0.0);
}

}  // namespace
