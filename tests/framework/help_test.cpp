// The help compiler, the help file loader and the help window.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "framework/desktop.h"
#include "framework/help_window.h"
#include "framework/keys.h"
#include "helpcomp/compiler.h"

namespace {

// Checks the help compiler, the loader of compiled help files and the help window against one
// small source text. CompileText turns source text into a THelpFile in memory. The compiler tests
// look at its topics or at the error message, the loader tests serialize it and damage it, and the
// window tests hand it to a THelpWindow driven by key presses. The expected offsets, contexts and
// history entries all follow from this text, so a change here means recounting them.
const char* const kSource =
    "# test topics\n"
    ".topic 0 General help\n"
    "See {Searching:1074} or {Families and names:1075}\n"
    "for more.\n"
    "\n"
    "  F1   Help\n"
    ".topic 1074 Search by plant name\n"
    "Back to {the start:0}. Text \xE2\x86\x93 with an arrow.\n"
    ".topic 1075,1076 Families\n"
    "Go {there:1074}.\n";

// Compiles the text as a single source named test.txt, the name that the expected messages start
// with. On failure it returns null and copies the message out if the caller passed a string for
// it; a caller without one must check for null itself.
std::unique_ptr<THelpFile> CompileText(const std::string& text, std::string* error = nullptr) {
    auto file = std::make_unique<THelpFile>();
    std::string e;
    if (!helpcomp::Compile({{"test.txt", text}}, file.get(), &e)) {
        if (error) *error = e;
        return nullptr;
    }
    return file;
}

TEST(HelpCompiler, BuildsTopicsParagraphsAndReferences) {
    const auto file = CompileText(kSource);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->topics.size(), 3u);
    const THelpTopic* general = file->Topic(0);
    ASSERT_TRUE(general);
    EXPECT_EQ(general->title, "General help");
    ASSERT_EQ(general->blocks.size(), 3u);
    // The two source lines are joined by one blank, and each {text:context} leaves just its text.
    EXPECT_EQ(general->blocks[0].text, "See Searching or Families and names for more.");
    ASSERT_EQ(general->blocks[0].refs.size(), 2u);
    // Offsets count in the finished text, without braces and numbers: "See " is 4, "Searching" 9
    // and " or " 4, so the second reference starts at 17, and "Families and names" is 18 long.
    EXPECT_EQ(general->blocks[0].refs[1].offset, 17);
    EXPECT_EQ(general->blocks[0].refs[1].length, 18);
    EXPECT_EQ(general->blocks[0].refs[1].target, 1075);
    EXPECT_EQ(general->blocks[1].kind, THelpBlockKind::Blank);
    EXPECT_EQ(general->blocks[2].kind, THelpBlockKind::Verbatim);
    EXPECT_EQ(general->blocks[2].text, "  F1   Help");
    // Both contexts of ".topic 1075,1076" lead to the same topic object, so the pointers are
    // equal, not just the contents.
    EXPECT_EQ(file->Topic(1076), file->Topic(1075));
    EXPECT_NE(file->Topic(1074)->blocks[0].text.find('\x19'), std::string::npos);  // ↓ in CP437
    // The written file loads back to the same topics.
    std::string error;
    const auto loaded = THelpFile::Load(file->Serialize(), &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->Serialize(), file->Serialize());
}

TEST(HelpCompiler, RefusesBadSources) {
    struct Case {
        const char* source;
        // The complete message, compared as a whole: the source name, the number of the line at
        // fault and the reason. A duplicate topic is reported at the second .topic line and also
        // names the first.
        const char* message;
    };
    const Case cases[] = {
        {".topic 1 A\n.topic 1 B\n", "test.txt:2: help context 1 already has a topic at test.txt:1"},
        {".topic 1 A\nSee {x:99}.\n", "test.txt:2: cross-reference to context 99, which no topic has"},
        {".topic 1 A\nSee {x:1.\n", "test.txt:2: a cross-reference without \"}\""},
        {".topic 1 A\nSee {x}.\n", "test.txt:2: a malformed cross-reference \"{x}\""},
        {"text first\n", "test.txt:1: text before the first .topic line"},
        {".topic x A\n", "test.txt:1: bad help context \"x\""},
        {".topic 1 A\n\xE4\xB8\x80\n", "test.txt:2: bad UTF-8 or a character that code page 437 does not have"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CompileText(c.source, &error)) << c.source;
        EXPECT_EQ(error, c.message);
    }
}

TEST(HelpFile, LoaderRefusesDamage) {
    const std::string good = CompileText(kSource)->Serialize();
    std::string error;
    ASSERT_TRUE(THelpFile::Load(good, &error));
    // Every cut is refused.
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_FALSE(THelpFile::Load(good.substr(0, n), &error)) << n;
    }
    // One byte too many is refused as well, so a file has to end exactly where its last topic
    // ends.
    EXPECT_FALSE(THelpFile::Load(good + "x", &error));
    EXPECT_EQ(error, "damaged help file: bytes after the last topic");
    // A reference outside its text, and one to a missing topic.
    THelpFile bad = *CompileText(kSource);
    // The text has 45 characters, so offset 200 lies outside it. Each damage is done to a fresh
    // copy, so that one fault does not hide behind another.
    bad.topics[0].blocks[0].refs[0].offset = 200;
    EXPECT_FALSE(THelpFile::Load(bad.Serialize(), &error));
    bad = *CompileText(kSource);
    // The source defines contexts 0, 1074, 1075 and 1076 only.
    bad.topics[0].blocks[0].refs[0].target = 5;
    EXPECT_FALSE(THelpFile::Load(bad.Serialize(), &error));
    EXPECT_EQ(error, "damaged help file: a cross-reference to a missing topic");
    bad = *CompileText(kSource);
    // Context 0 now belongs to two topics, and the references to 1074 lose their target; just the
    // refusal is checked, not the message.
    bad.topics[1].contexts[0] = 0;
    EXPECT_FALSE(THelpFile::Load(bad.Serialize(), &error));
    EXPECT_FALSE(THelpFile::Open("/nonexistent/DOVUZA.HLP", &error));
}

// Runs a help window modally inside the test application. The window lives on the lambda's stack,
// so window_ may be used only until the window closes; after that a test can look at closed_,
// which is set once ExecView returns.
class HelpWindow : public AppTest {
protected:
    void Open(std::uint16_t context) {
        Run([this, context](TApplication& app) {
            THelpWindow w(CompileText(kSource), context);
            window_ = &w;
            app.deskTop->ExecView(w);
            closed_ = true;
        });
    }
    // The lambda in Open writes to this fixture's fields, so the session is stopped before they
    // are destroyed.
    void TearDown() override { session_.Stop(); }
    THelpWindow* window_ = nullptr;
    bool closed_ = false;
};

TEST_F(HelpWindow, LooksAsSpecified) {
    Open(0);
    const int top = session_.FindRow("Help");
    ASSERT_GT(top, 0);
    // 50 x 18, centred on the 80 x 23 desktop.
    EXPECT_EQ(window_->size, (TPoint{50, 18}));
    // (80 - 50) / 2 is 15, and (23 - 18) / 2 is 2 with the half row dropped.
    EXPECT_EQ(window_->origin, (TPoint{15, 2}));
    EXPECT_TRUE(session_.Contains("General help"));
    EXPECT_TRUE(session_.Contains("  F1   Help"));
    // The first cross-reference is selected and drawn in the selected colour.
    const int row = session_.FindRow("See Searching");
    // The position in the row's string is used as the screen column, which holds as long as a row
    // has one byte for each cell.
    const int x = static_cast<int>(session_.Row(row).find("Searching"));
    const int other = static_cast<int>(session_.Row(row).find("Families"));
    EXPECT_NE(session_.AttrAt(x, row), session_.AttrAt(other, row));
    // Column x - 2 is the last letter of "See", so plain text, an unselected and the selected
    // reference are compared.
    EXPECT_NE(session_.AttrAt(other, row), session_.AttrAt(x - 2, row));
    session_.Press(kbF5);
    EXPECT_EQ(window_->size.x, 80);
    session_.Press(kbEsc);
    EXPECT_TRUE(closed_);
}

TEST_F(HelpWindow, FollowsReferencesAndGoesBack) {
    Open(0);
    session_.Press(kbTab);  // the second reference
    session_.Press(kbEnter);
    EXPECT_TRUE(session_.Contains("Families"));
    EXPECT_EQ(window_->viewer->Context(), 1075);
    session_.Press(kbEnter);  // "there" leads to 1074
    EXPECT_EQ(window_->viewer->Context(), 1074);
    // The newest context comes first, and the one being shown is part of the history.
    EXPECT_EQ(window_->History(), (std::deque<std::uint16_t>{1074, 1075, 0}));
    session_.Press(kbShiftTab);  // one reference only: stays on it
    session_.Press(kbAltF1);
    EXPECT_EQ(window_->viewer->Context(), 1075);
    session_.Press(kbAltF1);
    session_.Press(kbAltF1);  // only the first left: context 0
    EXPECT_EQ(window_->viewer->Context(), 0);
    // A click selects, a double click follows.
    const int row = session_.FindRow("See Searching");
    const int x = static_cast<int>(session_.Row(row).find("Searching"));
    session_.Click(x, row, mbLeftButton, true);
    EXPECT_EQ(window_->viewer->Context(), 1074);
}

TEST_F(HelpWindow, KeepsEightTopicsAndShowsMissingOnes) {
    Open(4711);
    EXPECT_TRUE(session_.Contains(" No help available in this context."));
    // Successive contexts differ, so each call is a real change of topic. With the 4711 from Open
    // that makes eleven, of which eight are kept, repeated contexts included.
    for (int i = 0; i < 10; ++i) window_->Show(static_cast<std::uint16_t>(i % 2 ? 1074 : 0));
    EXPECT_EQ(window_->History().size(), 8u);
    session_.Press(kbEsc);
}

}  // namespace
