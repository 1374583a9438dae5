// The resource compiler and the loader: the test resource round trip, damaged files
// and source errors.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "framework/keys.h"
#include "framework/resource.h"
#include "rescomp/compiler.h"

namespace {

// Checks the resource compiler and the loader against each other. One test opens the resource file
// made by the build and reads back a menu, a status line and strings; others compile short sources
// in memory and look at the bytes or at the error text. Damaged files are made by altering a good
// one, which this helper reads in binary mode so that no byte is changed on the way.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Resource, BuiltTestResourceHoldsTheMenuStatusLineAndStrings) {
    std::string error;
    const auto file = TResourceFile::Open(ORVA_TEST_RESOURCES, &error);
    ASSERT_TRUE(file) << error;

    const auto menu = file->LoadMenu("MENUBAR_1");
    ASSERT_TRUE(menu);
    // Ends the test on a wrong size, because the lines below index into the items.
    ASSERT_EQ(menu->items.size(), 3u);
    EXPECT_EQ(menu->items[0].name, "~\xF0~");  // the ≡ in CP437
    // The reference points into menu, which must stay alive while it is used.
    const TMenu& fileMenu = *menu->items[1].subMenu;
    EXPECT_EQ(fileMenu.items[1].name, "~M~essage...");
    EXPECT_EQ(fileMenu.items[1].command, 201);
    EXPECT_EQ(fileMenu.items[1].keyCode, kbAltM);
    EXPECT_EQ(fileMenu.items[1].param, "Alt-M");
    EXPECT_EQ(fileMenu.items[1].helpCtx, 1058);
    EXPECT_TRUE(fileMenu.items[2].IsSeparator());
    EXPECT_EQ(fileMenu.items[3].command, 1);  // cmQuit by name
    const TMenu& windowMenu = *menu->items[2].subMenu;
    EXPECT_TRUE(windowMenu.items[0].disabled);
    EXPECT_EQ(windowMenu.items[0].keyCode, kbCtrlF5);
    // Checked first because the next line dereferences the submenu.
    ASSERT_TRUE(windowMenu.items[4].subMenu);
    EXPECT_EQ(windowMenu.items[4].subMenu->items[1].command, 119);

    const auto status = file->LoadStatusLine("STATUSLINE_1");
    ASSERT_TRUE(status);
    ASSERT_EQ(status->size(), 3u);
    EXPECT_EQ((*status)[0].min, 1);
    EXPECT_EQ((*status)[0].items[0].text, "~\x18\x19\x1A\x1B~ Move");
    EXPECT_EQ((*status)[0].items[0].command, 0);
    EXPECT_EQ((*status)[0].items[2].text, "~\x11\xC4\xD9~ Done");
    EXPECT_EQ((*status)[1].items[3].text, "");  // a hidden key
    EXPECT_EQ((*status)[1].items[3].keyCode, kbAltF3);
    EXPECT_EQ((*status)[1].items[3].command, 4);

    const auto hints = file->LoadStringList("HINT_1");
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->Get(1057), "Open another window");
    EXPECT_EQ(hints->Get(1301), "Press \"F6\" for the next window");
    EXPECT_EQ(hints->Get(4242), "");

    // The name exists, as the string list loaded above shows, but a resource loads only as its own
    // kind; a wrong kind and an unknown name both give null.
    EXPECT_FALSE(file->LoadMenu("HINT_1"));          // another kind
    EXPECT_FALSE(file->LoadStringList("NOT_THERE"));
}

TEST(Resource, DamagedFilesAreRefusedWithAMessage) {
    const std::string good = ReadFile(ORVA_TEST_RESOURCES);
    // Guarantees that substr(8) and byte 8 below are within the file.
    ASSERT_GT(good.size(), 40u);
    std::vector<std::pair<const char*, std::string>> damaged = {
        {"empty", ""},
        {"wrong magic", "XXXXXXXX" + good.substr(8)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"trailing garbage", good + "x"},
    };
    std::string bigCount = good;
    // Byte 8 is the first one after the eight bytes that the wrong magic case replaces.
    bigCount[8] = '\xFF';
    damaged.emplace_back("entry count too large", bigCount);
    for (const auto& [what, bytes] : damaged) {
        // Declared inside the loop so that a message left by an earlier case cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(TResourceFile::FromBytes(bytes, &error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
    std::string error;
    EXPECT_FALSE(TResourceFile::Open("/nonexistent/x.rez", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(Resource, SubmenusNestedTooDeepAreRefused) {
    std::string source = "menubar M\n";
    // Both ends of the loop are included, so it opens kMaxMenuDepth + 2 submenus; a limit of 8
    // would give 10.
    for (int i = 0; i <= kMaxMenuDepth + 1; ++i) source += "submenu \"~x~\"\n";
    for (int i = 0; i <= kMaxMenuDepth + 1; ++i) source += "end\n";
    // Closes the menubar itself. With every block closed, depth is the one thing left to complain
    // about.
    source += "end\n";
    const auto r = rescomp::Compile(source);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("too deep"), std::string::npos);
}

TEST(Rescomp, SourceErrorsNameTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"menubar M\n  item \"x\" cmNothing\nend\n", "line 2: unknown command"},
        {"menubar M\n  item \"x\" 5 key Hyper-Q\nend\n", "line 2: unknown key"},
        {"strings S\n  1 \"a\"\n  1 \"b\"\nend\n", "line 3: key 1 appears twice"},
        {"strings S\n  1 \"no end\n", "line 2: text without its closing quote"},
        {"strings S\n  1 \"\xe2\x82\xac\"\nend\n", "line 2: a character with no code page 437 form"},
        {"statusline S\n  range 5 1\n", "line 2: a range from a higher"},
        {"menubar M\n", "missing \"end\""},
        {"strings S\nend\nstrings S\nend\n", "line 3: resource S is defined twice"},
        {"frobnicate\n", "line 1: unknown statement"},
    };
    for (const auto& [source, message] : cases) {
        const auto r = rescomp::Compile(source);
        EXPECT_FALSE(r.ok) << source;
        // Looks for a part of the message, so wording around it may change; the full error is
        // printed on failure.
        EXPECT_NE(r.error.find(message), std::string::npos) << r.error;
    }
}

TEST(Rescomp, RawBytesNumbersAndShortcutText) {
    // The doubled backslash hands the compiler the four characters \xB3, which it turns into the
    // single byte 0xB3. The key is given as a number and its menu text apart from it, so neither
    // is derived from the other here.
    const auto r = rescomp::Compile(
        "command cmX 300\n"
        "menubar M\n  item \"~A~\\xB3\" cmX key 0x2D00 text \"Alt-X\" help 7\nend\n");
    ASSERT_TRUE(r.ok) << r.error;
    // The compiled bytes go straight to the loader, with no file on disk between them.
    const auto file = TResourceFile::FromBytes(r.bytes);
    ASSERT_TRUE(file);
    const auto menu = file->LoadMenu("M");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->items[0].name, "~A~\xB3");
    EXPECT_EQ(menu->items[0].command, 300);
    EXPECT_EQ(menu->items[0].keyCode, kbAltX);
    EXPECT_EQ(menu->items[0].param, "Alt-X");
    EXPECT_EQ(menu->items[0].helpCtx, 7);
}

}  // namespace
