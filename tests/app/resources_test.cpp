// The program's resource file: the menu bar, the status line definitions and the hints.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "app/orva_status_line.h"
#include "framework/cells.h"
#include "framework/help_file.h"
#include "framework/keys.h"
#include "framework/resource.h"
#include "session/commands.h"

namespace {

using namespace app;
using namespace session;

// Opens the file anew on each call. Tests load a menu from the temporary returned here and go on
// using it after that temporary is gone, so a loaded menu must not depend on this object.
TResourceFile Resources() {
    std::string error;
    auto r = TResourceFile::Open(ORVA_RESOURCE_FILE, &error);
    EXPECT_TRUE(r) << error;
    return std::move(*r);
}

// The expected values of one menu item that gives a command. `menu` is the name of the item whose
// submenu holds it, tildes included, as Walk passes it; an item without a shortcut has key 0 and
// an empty `shortcut`.
struct ItemCase {
    const char* menu;
    const char* label;
    std::uint16_t command;
    std::uint16_t key;
    const char* shortcut;
    std::uint16_t help;
    bool disabled;
};

// The menu bar, menu by menu (submenus by their title, items in order, separators skipped).
const ItemCase kItems[] = {
    {"~\xF0~", "~A~bout ORVA", cmAbout, 0, "", 1091, false},
    {"~\xF0~", "ORVA ~I~nformation", cmInformation, 0, "", 1092, false},
    {"~\xF0~", "ORVA ~D~emo", cmDemo, kbAltD, "Alt-D", 1656, false},
    {"~F~ile", "~N~ew...", cmNew, kbF2, "F2", 65281, false},
    {"~F~ile", "~O~pen...", cmOpen, kbF3, "F3", 65282, false},
    {"~F~ile", "~C~lose", cmCloseFile, kbF4, "F4", 65319, false},
    {"~F~ile", "~P~rint...", cmPrint, 0, "", 1062, false},
    {"~F~ile", "C~h~ange dir...", cmChangeDir, 0, "", 65286, false},
    {"~F~ile", "~D~OS shell", cmDosShell, 0, "", 65287, false},
    {"~F~ile", "E~x~it", cmQuit, kbAltX, "Alt-X", 65288, false},
    {"~E~dit", "Cu~t~ Name", cmCutName, kbShiftDel, "Shift-Del", 1065, false},
    {"~E~dit", "C~l~ear List", cmClearList, kbCtrlDel, "Ctrl-Del", 1066, false},
    {"~E~dit", "~U~ndo list change", cmUndoListChange, kbAltBack, "Alt-Backspace", 1063, false},
    {"~E~dit", "~S~how All Names", cmShowAllNames, 0, "", 1067, false},
    {"~E~dit", "L~o~ad list...", cmLoadList, 0, "", 1060, false},
    {"~E~dit", "Sa~v~e list...", cmSaveList, 0, "", 1061, false},
    {"~R~ecord", "~A~dd...", cmAddRecord, 0, "", 1069, false},
    {"~R~ecord", "~M~odify...", cmModifyRecord, 0, "", 1071, false},
    {"~R~ecord", "~D~elete...", cmDeleteRecord, 0, "", 1072, false},
    {"~R~ecord", "Com~p~are marked...", cmCompareMarked, 0, "", 1070, false},
    {"~S~earch", "~P~lant name...", cmSearchPlantName, 0, "", 1074, false},
    {"~S~earch", "~C~ommon name...", cmSearchCommonName, 0, "", 1075, false},
    {"~S~earch", "~F~amily...", cmSearchFamily, 0, "", 1076, false},
    {"~S~earch", "C~h~aracteristics...", cmSearchCharacteristics, 0, "", 1077, false},
    {"~S~earch", "~N~otes...", cmSearchNotes, 0, "", 1078, false},
    {"~S~earch", "~A~ny name...", cmSearchAnyName, 0, "", 1080, false},
    {"~U~tility", "~R~ebuild Index", cmRebuildIndex, 0, "", 1787, false},
    {"~U~tility", "~U~ndelete Records", cmUndelete, 0, "", 1816, false},
    {"~U~tility", "~P~ack File", cmPack, 0, "", 1786, false},
    {"~U~tility", "~E~xport Plant List", cmExport, 0, "", 1148, false},
    {"~U~tility", "~I~mport Records", cmImport, 0, "", 1454, false},
    {"~U~tility", "Update ~F~ield Lists", cmUpdateFieldLists, 0, "", 1085, false},
    {"~W~indow", "~S~ize/move", cmResize, kbCtrlF5, "Ctrl-F5", 1096, true},
    {"~W~indow", "~Z~oom", cmZoom, kbF5, "F5", 65316, true},
    {"~W~indow", "~N~ext", cmNext, kbF6, "F6", 65317, true},
    {"~W~indow", "~P~revious", cmPrev, kbShiftF6, "Shift-F6", 1103, true},
    {"~W~indow", "~T~ile", cmTile, 0, "", 1097, false},
    {"~W~indow", "~V~ideo Mode", cmVideoMode, 0, "", 1108, false},
    {"P~a~lette", "~C~olor", cmColor, 0, "", 1105, false},
    {"P~a~lette", "~B~lack & White", cmBlackWhite, 0, "", 1106, false},
    {"P~a~lette", "~M~onochrome", cmMonochrome, 0, "", 1107, false},
};

// Every item of the tree, with the title of the menu it is in, depth first.
void Walk(const TMenu& menu, const std::string& title,
          const std::function<void(const std::string&, const TMenuItem&)>& visit) {
    for (const TMenuItem& item : menu.items) {
        if (item.IsSeparator()) continue;
        // An item that opens a submenu is visited too, before its children: first P~a~lette
        // itself, then ~C~olor with the title P~a~lette. A visitor that wants commands alone has
        // to skip items with a subMenu.
        visit(title, item);
        if (item.subMenu) Walk(*item.subMenu, item.name, visit);
    }
}

// Checks the bar's own titles and help contexts first, then walks the whole tree in step with
// kItems. Adding, removing or moving an item in the resource needs the same change in that table.
TEST(Resources, MenuBarItemsInOrder) {
    const auto menu = Resources().LoadMenu("MENUBAR_1");
    ASSERT_TRUE(menu);
    std::vector<std::string> titles;
    std::vector<std::uint16_t> submenuHelp;
    for (const TMenuItem& m : menu->items) {
        titles.push_back(m.name);
        submenuHelp.push_back(m.helpCtx);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"~\xF0~", "~F~ile", "~E~dit", "~R~ecord", "~S~earch", "~U~tility",
                                                "~W~indow"}));
    EXPECT_EQ(submenuHelp, (std::vector<std::uint16_t>{1090, 1056, 1064, 1068, 1073, 1079, 1095}));

    // Counts the command items met so far. Submenu items return before it moves, since kItems has
    // no rows for them.
    std::size_t i = 0;
    Walk(*menu, "", [&](const std::string& title, const TMenuItem& item) {
        if (item.subMenu) {
            // The loop over the bar does not descend, so the help context of this nested menu is
            // checked here.
            if (item.name == "P~a~lette") {
                EXPECT_EQ(item.helpCtx, 1104);
            }
            return;
        }
        // Keeps the index inside kItems when the menu has more items than the table. The assertion
        // leaves this lambda alone, so the walk goes on and each further item fails here as well.
        ASSERT_LT(i, std::size(kItems));
        // The index moves on even when the row does not match, so one item inserted in the middle
        // makes the rows after it fail too; the first failure shows the place.
        const ItemCase& c = kItems[i++];
        EXPECT_EQ(title, c.menu) << c.label;
        EXPECT_EQ(item.name, c.label);
        EXPECT_EQ(item.command, c.command) << c.label;
        EXPECT_EQ(item.keyCode, c.key) << c.label;
        EXPECT_EQ(item.param, c.shortcut) << c.label;
        EXPECT_EQ(item.helpCtx, c.help) << c.label;
        EXPECT_EQ(item.disabled, c.disabled) << c.label;
    });
    // Catches the opposite case, a menu with fewer items than the table, which the check inside
    // the walk cannot see.
    EXPECT_EQ(i, std::size(kItems));
}

// A menu's letter chooses the first item that has it: each letter may stand for one item only.
void ExpectDistinctHotLetters(const TMenu& menu, const std::string& title) {
    // A new map for each menu, so letters may repeat between menus: ~N~ew in File and ~N~ext in
    // Window do not clash.
    std::map<char, std::string> taken;
    for (const TMenuItem& item : menu.items) {
        if (item.IsSeparator()) continue;
        const char hot = HotKey(item.name);
        EXPECT_NE(hot, 0) << item.name << " in " << title << " has no letter";
        // emplace keeps an entry that is already there, so on a clash `it` points to the earlier
        // item and the message can name both. A missing letter is entered as 0, so a second item
        // without one is reported here too.
        const auto [it, fresh] = taken.emplace(hot, item.name);
        EXPECT_TRUE(fresh) << item.name << " and " << it->second << " in " << title << " share " << hot;
        if (item.subMenu) ExpectDistinctHotLetters(*item.subMenu, item.name);
    }
}

TEST(Resources, NoTwoItemsOfAMenuShareTheirLetter) {
    const auto menu = Resources().LoadMenu("MENUBAR_1");
    ASSERT_TRUE(menu);
    ExpectDistinctHotLetters(*menu, "the menu bar");
}

TEST(Resources, StatusLineDefinitionsInOrder) {
    const auto defs = Resources().LoadStatusLine("STATUSLINE_1");
    ASSERT_TRUE(defs);
    // The ranges overlap: 0..0 stands twice, and 1000 lies both in 1000..1000 and in 1000..65535.
    // The definitions are therefore compared by position, not looked up by context.
    const std::pair<int, int> ranges[] = {{1, 1}, {2, 999}, {1453, 1453}, {0, 0}, {1000, 1000}, {0, 0}, {1000, 65535}};
    ASSERT_EQ(defs->size(), std::size(ranges));
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> eightKeys = {
        {kbF1, cmHelp}, {kbAltF3, cmClose}, {kbF5, cmZoom}, {kbF6, cmNext},
        {kbShiftF6, cmPrev}, {kbCtrlF5, cmResize}, {kbF10, cmMenu}, {kbAltX, cmQuit}};
    for (std::size_t d = 0; d < defs->size(); ++d) {
        const TStatusDef& def = (*defs)[d];
        EXPECT_EQ(def.min, ranges[d].first);
        EXPECT_EQ(def.max, ranges[d].second);
        // Every definition ends with the eight hidden keys.
        ASSERT_GE(def.items.size(), eightKeys.size());
        for (std::size_t k = 0; k < eightKeys.size(); ++k) {
            // Counts back from the end, because the number of visible items before the hidden keys
            // varies. With 10 items, k = 0 gives index 2 and k = 7 gives index 9; the size check
            // above keeps the unsigned subtraction from wrapping.
            const TStatusItem& item = def.items[def.items.size() - eightKeys.size() + k];
            EXPECT_TRUE(item.text.empty());
            EXPECT_EQ(item.keyCode, eightKeys[k].first) << d << "/" << k;
            EXPECT_EQ(item.command, eightKeys[k].second) << d << "/" << k;
        }
    }
    // Gives the visible texts of definition `d`, with " (label)" added to an item whose command is
    // 0. One comparison of strings thus also checks which items can be chosen; the hidden keys
    // drop out because their text is empty.
    auto shown = [&](std::size_t d) {
        std::vector<std::string> texts;
        for (const TStatusItem& item : (*defs)[d].items) {
            if (!item.text.empty()) texts.push_back(item.text + (item.command ? "" : " (label)"));
        }
        return texts;
    };
    // The texts of definitions 0, 2, 3, 4 and 6 are compared; for 1 and 5 the loop above checks
    // the range and the hidden keys.
    EXPECT_EQ(shown(0), (std::vector<std::string>{"~\x18\x19\x1A\x1B~ Move (label)", "~Shift-\x18\x19\x1A\x1B~ Resize (label)",
                                                  "~\x11\xC4\xD9~ Done (label)", "~Esc~ Cancel (label)"}));
    EXPECT_EQ(shown(2), (std::vector<std::string>{"~Esc~ Exit", "~F5~ Zoom", "~Alt-F1~ Previous (label)",
                                                  "~\xC4\xC4\x10\xB3~ Next (label)", "~\xB3\x11\xC4\xC4~ Prior (label)",
                                                  "~\x11\xC4\xD9~ Select (label)"}));
    EXPECT_EQ((*defs)[2].items[0].keyCode, kbEsc);
    EXPECT_EQ(shown(3), (std::vector<std::string>{"~F1~ Help", "~F5~ Zoom", "~F6~ Next", "~F10~ Menu", "~Alt-D~ Demo",
                                                  "~Alt-X~ Exit"}));
    // shown() tells whether an item has a command but not which one, so the command of the fifth
    // item, ~Alt-D~ Demo, is checked on its own.
    EXPECT_EQ((*defs)[3].items[4].command, cmDemo);
    EXPECT_EQ(shown(4), (std::vector<std::string>{"~F1~ Help", "~\x18\x19~ Scroll (label)", "~\x11\xD9~ Show (label)",
                                                  "~F6~ Next", "~F10~ Menu", "~Alt-D~ Demo"}));
    EXPECT_EQ(shown(6), (std::vector<std::string>{"~F1~ Help"}));
}

TEST(Resources, EveryContextHasItsHint) {
    const TResourceFile r = Resources();
    // The definitions are left empty, as the test asks for hints alone and these come from the
    // resource file. The last argument is the text expected for context 0 below.
    TOrvaStatusLine line(TRect(0, 24, 80, 25), {}, r, "dovuza");
    std::vector<std::uint16_t> contexts = {1, 1000, 1453, 1110, 1112, 1113, 1129, 1138};
    // Together with the list above, the two loops cover 1112 to 1138 without a gap; 1129 and 1138
    // stand in the list.
    for (std::uint16_t c = 1114; c <= 1128; ++c) contexts.push_back(c);
    for (std::uint16_t c = 1130; c <= 1137; ++c) contexts.push_back(c);
    const auto menu = r.LoadMenu("MENUBAR_1");
    ASSERT_TRUE(menu);
    Walk(*menu, "", [&](const std::string&, const TMenuItem& item) { contexts.push_back(item.helpCtx); });
    for (const TMenuItem& m : menu->items) contexts.push_back(m.helpCtx);
    for (std::uint16_t c : contexts) EXPECT_NE(line.Hint(c), kMissingHint) << c;

    // Context 0 gives the name passed to the constructor. 1199 has no hint and must give
    // kMissingHint, which shows that the loop above would notice a missing one.
    EXPECT_EQ(line.Hint(0), "dovuza");
    EXPECT_EQ(line.Hint(1199), kMissingHint);
    EXPECT_EQ(line.Hint(1453), "HELP");
    EXPECT_EQ(line.Hint(1131), "Press Down Arrow (\x19) or click on [\x19] button for choices.");
    // The characteristics form's fields tell of Space in the drop-down and of |; those of an
    // ordered field, of the comparisons.
    EXPECT_EQ(line.Hint(1132), "\x19 or [\x19] for choices, Space marks several; Red|White finds either");
    EXPECT_EQ(line.Hint(1137), "\x19 for choices; <=, >=, <, > and #3..#6 compare by the list's order");
    EXPECT_EQ(line.Hint(1118), "Print to a text file with a \".PRN\" extension.");
    EXPECT_EQ(line.Hint(65288), "quit program, return to DOS");
}

// The fixed contexts differ from those of the hints test: 0 is added, while 1, 1113 and 1137 are
// not in the list. The contexts of the menu are added in the same way.
TEST(Resources, HelpFileHasATopicForEveryContext) {
    std::string error;
    const auto help = THelpFile::Open(ORVA_HELP_FILE, &error);
    ASSERT_TRUE(help) << error;
    std::vector<std::uint16_t> contexts = {0, 1000, 1453, 1110, 1112, 1129, 1138};
    for (std::uint16_t c = 1114; c <= 1128; ++c) contexts.push_back(c);
    for (std::uint16_t c = 1130; c <= 1136; ++c) contexts.push_back(c);
    const auto menu = Resources().LoadMenu("MENUBAR_1");
    ASSERT_TRUE(menu);
    Walk(*menu, "", [&](const std::string&, const TMenuItem& item) { contexts.push_back(item.helpCtx); });
    for (const TMenuItem& m : menu->items) contexts.push_back(m.helpCtx);
    for (std::uint16_t c : contexts) EXPECT_NE(help->Topic(c), nullptr) << c;
}

// The text of the help topic of a context, its blocks one per line; empty without one.
std::string HelpText(std::uint16_t context) {
    // The help file is opened for each call and closed on return, so the text is copied out rather
    // than handed back as a pointer to the topic.
    std::string error;
    const auto help = THelpFile::Open(ORVA_HELP_FILE, &error);
    EXPECT_TRUE(help) << error;
    // Without a help file the topic stays null: the failures are recorded and the caller gets an
    // empty text instead of a crash.
    const THelpTopic* topic = help ? help->Topic(context) : nullptr;
    EXPECT_NE(topic, nullptr) << context;
    std::string text;
    if (topic) {
        // Each block ends with a line end, the last one too, so a phrase that runs across two
        // blocks is not found by a search for it on one line.
        for (const THelpBlock& block : topic->blocks) text += block.text + "\n";
    }
    return text;
}

// The Plant List's help names the keys as its list moves the highlight: Home and End go
// to the top and bottom row shown, Ctrl-PgUp and Ctrl-PgDn to the first and last name.
TEST(Resources, PlantListHelpNamesTheListKeysAsTheyWork) {
    // The runs of spaces belong to the match: each description starts 12 characters after its key,
    // 8 + 4 for "Home End" and 9 + 3 for "Ctrl-PgUp". Changing that column in the help text breaks
    // these checks.
    const std::string text = HelpText(1000);
    EXPECT_NE(text.find("Home End    Top or bottom row shown"), std::string::npos) << text;
    EXPECT_NE(text.find("Ctrl-PgUp   First name"), std::string::npos) << text;
    EXPECT_NE(text.find("Ctrl-PgDn   Last name"), std::string::npos) << text;
}

TEST(Resources, DemoHelpSaysThatAnyKeyStopsIt) {
    // 1656 is the help context of the ORVA ~D~emo item in kItems. An empty text would pass the
    // second check, so the first one is needed to show that the topic was read.
    const std::string text = HelpText(1656);
    EXPECT_NE(text.find("Any key stops it at once"), std::string::npos) << text;
    EXPECT_EQ(text.find("no key stops it"), std::string::npos) << text;
}

}  // namespace
