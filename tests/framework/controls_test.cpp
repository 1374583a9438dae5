// The dialog controls headless: input line editing, buttons, labels, clusters, the list
// box, the history drop-down, and data transfer of a whole dialog.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "app_fixture.h"
#include "framework/cluster.h"
#include "framework/controls.h"
#include "framework/data_string.h"
#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/history.h"
#include "framework/history_block.h"
#include "framework/input_line.h"
#include "framework/keys.h"
#include "framework/list_viewer.h"
#include "framework/memo.h"
#include "framework/scroll_bar.h"
#include "framework/string_collection.h"

namespace {

// The id under which the form's drop-down and the tests' direct HistoryBlock() calls meet; with
// different ids neither would see the other's entries.
constexpr std::uint8_t kHistList = 50;

// A dialog at the desktop's top left (screen row = dialog row + 1) with one of each control.
struct Form {
    // The insertion order matters twice. It is the Tab order, which runs from the input line to
    // Other and wraps, and it is the order in which the controls fill the data record, so it must
    // match the members of FormData. Labels, scroll bars, the history icon and buttons add nothing
    // to that record.
    Form() : dialog(TRect(0, 0, 70, 20), "Form") {
        name = dialog.Insert(std::make_unique<TInputLine>(TRect(10, 2, 23, 3), 10));
        dialog.Insert(std::make_unique<TLabel>(TRect(2, 2, 9, 3), "~N~ame", name));
        history = dialog.Insert(std::make_unique<THistory>(TRect(23, 2, 26, 3), name, kHistList));
        kind = dialog.Insert(std::make_unique<TRadioButtons>(TRect(3, 4, 25, 6), std::vector<std::string>{"~L~andscape", "~H~erbaceous"}));
        // The help context of the first item; the focused item's index is added to it, so
        // Herbaceous answers 1123.
        kind->helpCtx = 1122;
        flags = dialog.Insert(std::make_unique<TCheckBoxes>(TRect(3, 7, 25, 9), std::vector<std::string>{"~B~old", "~I~talic"}));
        // The bar is made before its list because the list's constructor takes the pointer. It
        // stands in column 50, right beside the list's columns 30 to 49.
        TScrollBar* bar = dialog.Insert(std::make_unique<TScrollBar>(TRect(50, 2, 51, 8)));
        list = dialog.Insert(std::make_unique<TListBox>(TRect(30, 2, 50, 8), bar));
        TScrollBar* memoBar = dialog.Insert(std::make_unique<TScrollBar>(TRect(23, 10, 24, 14)));
        memo = dialog.Insert(std::make_unique<TMemo>(TRect(3, 10, 23, 14), memoBar, 60));
        ok = dialog.Insert(std::make_unique<TButton>(TRect(55, 2, 65, 4), "O~K~", cmOK, bfDefault));
        other = dialog.Insert(std::make_unique<TButton>(TRect(55, 5, 65, 7), "~O~ther", cmYes, bfNormal));
        // Tests that type straight after RunForm() rely on the focus starting in the input line.
        name->Select();
    }
    // The dialog owns the controls inserted into it. The pointers below only borrow them and are
    // good for as long as the dialog lives.
    TDialog dialog;
    TInputLine* name;
    THistory* history;
    TRadioButtons* kind;
    TCheckBoxes* flags;
    TListBox* list;
    TMemo* memo;
    TButton* ok;
    TButton* other;
};

// Packed like every dialog record; tests read its members by value (+x), since a
// reference to a packed member may be misaligned.
#pragma pack(push, 1)
struct FormData {
    // The members follow the insertion order of the data-carrying controls in Form. A new control
    // with data needs its member at the same place, or each later member is read from the wrong
    // offset.
    TDataString<10> name;
    std::uint16_t kind;
    std::uint16_t flags;
    TListBoxRec list;
    TMemoData<60> memo;
};
#pragma pack(pop)

class Controls : public AppTest {
protected:
    // Runs the form modally; the result and the form stay readable from the test.
    void RunForm(const std::function<void(Form&)>& setup = nullptr) {
        Run([this, setup](TApplication& app) {
            Form f;
            form_ = &f;
            if (setup) setup(f);
            result_ = app.deskTop->ExecView(f.dialog);
            done_ = true;
            while (!app.Quitting() && !release_) {
                TEvent e;
                app.GetEvent(e);
            }
        });
    }
    void TearDown() override {
        release_ = true;
        session_.Stop();
    }
    Form* form_ = nullptr;
    std::uint16_t result_ = 0;
    bool done_ = false;
    bool release_ = false;
};

TEST_F(Controls, InputLineEditing) {
    RunForm();
    TInputLine& line = *form_->name;
    session_.Type("abc def");
    EXPECT_EQ(line.data, "abc def");
    session_.Press(kbCtrlLeft);
    // The cursor goes from 7, the end of the text, to 4, the start of "def".
    EXPECT_EQ(line.curPos, 4);
    session_.Press(kbHome);
    session_.Type("X");
    EXPECT_EQ(line.data, "Xabc def");
    session_.Press(kbEnd);
    session_.Press(kbBack);
    session_.Press(kbHome);
    session_.Press(kbDel);
    EXPECT_EQ(line.data, "abc de");
    // Shift-Right selects, typing replaces the selection.
    session_.Press(kbRight, kbShift);
    // The two steps select "ab" of "abc de", and the typed Z takes its place.
    session_.Press(kbRight, kbShift);
    session_.Type("Z");
    EXPECT_EQ(line.data, "Zc de");
    // The maximum length holds; overwrite replaces.
    session_.Type("123456789");
    // "Zc de" has five characters and the limit is ten, so only five of the nine digits find room.
    EXPECT_EQ(line.data.size(), 10u);
    session_.Press(kbHome);
    // The line is full, so only overwriting lets the Q in: it takes the place of the Z and the
    // length stays ten.
    session_.Press(kbIns);
    session_.Type("Q");
    EXPECT_EQ(line.data.substr(0, 2), "Q1");
    EXPECT_EQ(line.data.size(), 10u);
    // The screen shows the text; a click places the cursor.
    EXPECT_NE(session_.Row(3).find("Q1"), std::string::npos);
    // The line starts in column 10 and its text one cell further in, so column 13 is text position
    // 13 - 11 = 2.
    session_.Click(13, 3);
    EXPECT_EQ(line.curPos, 2);
    EXPECT_EQ(session_.Cursor().x, 13);
}

TEST_F(Controls, InputLineShowsATextThatFitsWholeAndItsStartWhenLeft) {
    TInputLine* zone = nullptr;
    RunForm([&zone](Form& f) {
        zone = f.dialog.Insert(std::make_unique<TInputLine>(TRect(30, 16, 37, 17), 20));  // 5 cells of text
        zone->SetText("3/-40");
    });
    const auto shown = [this] { return session_.Row(17).substr(30, 7); };
    EXPECT_EQ(shown(), " 3/-40 ") << "a text as wide as the line, without the focus";
    session_.Click(32, 17);
    session_.Press(kbEnd);
    EXPECT_EQ(shown(), " 3/-40 ") << "with the cursor after its end";
    EXPECT_EQ(session_.Cursor().x, 36);
    session_.Type(" F");
    EXPECT_EQ(shown(),
              "\x11"
              "40 F  ")
        << "a longer text scrolls while edited";
    session_.Press(kbTab);
    EXPECT_EQ(shown(), " 3/-40\x10") << "leaving the line scrolls it back to its start";
}

TEST_F(Controls, FocusedButtonTakesEnterElseTheDefault) {
    RunForm();
    session_.Press(kbEnter);  // in the input line: the default button
    EXPECT_TRUE(done_);
    EXPECT_EQ(result_, cmOK);
}

TEST_F(Controls, EnterPressesTheFocusedButton) {
    RunForm([](Form& f) { f.other->Select(); });
    session_.Press(kbEnter);
    EXPECT_EQ(result_, cmYes);
}

TEST_F(Controls, TheDefaultHighlightFollowsTheFocusedButton) {
    RunForm();
    // Both probes read one cell inside the button's left edge. The rows are the buttons' top rows,
    // 2 and 5, plus one for the menu bar.
    const auto okFace = [&] { return session_.AttrAt(56, 3); };
    const auto otherFace = [&] { return session_.AttrAt(56, 6); };
    // Sampled while the input line has the focus, so Other is plain and OK carries the default
    // highlight. The rest of the test compares against these two values instead of fixed colours.
    const std::uint8_t normal = otherFace();
    const std::uint8_t asDefault = okFace();
    ASSERT_NE(normal, asDefault);
    session_.Press(kbShiftTab);  // from the input line back to Other
    ASSERT_EQ(form_->dialog.current, form_->other);
    EXPECT_EQ(okFace(), normal) << "OK keeps its default highlight while Other has the focus";
    const std::uint8_t focused = otherFace();
    EXPECT_NE(focused, normal);
    session_.Press(kbShiftTab);  // to OK
    EXPECT_EQ(okFace(), focused);
    EXPECT_EQ(otherFace(), normal);
    session_.Press(kbTab);  // to Other again, then away from the buttons
    session_.Press(kbTab);
    EXPECT_EQ(okFace(), asDefault);
    EXPECT_EQ(otherFace(), normal);
    session_.Press(kbEnter);  // outside the buttons Enter still presses OK
    EXPECT_EQ(result_, cmOK);
}

TEST_F(Controls, ButtonByAltLetterAndMouseAndTitleChange) {
    RunForm([](Form& f) { f.other->SetTitle("~R~etry"); });
    EXPECT_TRUE(session_.Contains("Retry"));
    // Hits the face of Other: dialog row 5 is screen row 6. The click returns that button's
    // command although OK is the default.
    session_.Click(58, 6);
    EXPECT_EQ(result_, cmYes);
}

TEST_F(Controls, LabelFocusesItsControl) {
    // The focus starts in the memo, so that finding it in the input line proves the label moved
    // it.
    RunForm([](Form& f) { f.memo->Select(); });
    session_.Press(kbAltN);
    EXPECT_TRUE(form_->name->GetState(sfFocused));
    form_->memo->Select();
    session_.Click(3, 3);
    EXPECT_TRUE(form_->name->GetState(sfFocused));
}

TEST_F(Controls, RadioButtonsAndCheckBoxes) {
    RunForm([](Form& f) { f.kind->Select(); });
    TRadioButtons& kind = *form_->kind;
    EXPECT_EQ(kind.GetHelpCtx(), 1122);
    // In radio buttons moving to an item also chooses it. In the check boxes below, an arrow only
    // moves and Space does the marking.
    session_.Press(kbDown);
    EXPECT_EQ(kind.value, 1);
    EXPECT_EQ(kind.GetHelpCtx(), 1123);
    EXPECT_NE(session_.Row(6).find("(\x07) Herbaceous"), std::string::npos) << session_.RowUtf8(6);
    session_.Press(kbAltL);
    EXPECT_EQ(kind.value, 0);
    session_.Click(5, 6);  // the second item
    EXPECT_EQ(kind.value, 1);

    TCheckBoxes& flags = *form_->flags;
    session_.Press(kbAltI);
    // Each box is one bit of the value: Bold is 1 and Italic is 2. Alt-I gives 2, marking Bold
    // makes it 3, and clearing Italic leaves 1.
    EXPECT_EQ(flags.value, 2);
    session_.Press(kbUp);
    session_.Type(" ");
    EXPECT_EQ(flags.value, 3);
    session_.Click(5, 9);  // Italic off again
    EXPECT_EQ(flags.value, 1);
}

TEST_F(Controls, SettingARadioValuePutsTheFocusOnTheChosenItem) {
    RunForm([](Form& f) {
        const std::uint16_t herbaceous = 1;
        const std::uint16_t italic = 2;
        f.kind->SetData(&herbaceous);
        f.flags->SetData(&italic);
        f.kind->Select();
    });
    TRadioButtons& kind = *form_->kind;
    EXPECT_EQ(kind.sel, 1);
    EXPECT_EQ(kind.GetHelpCtx(), 1123) << "the hint is the chosen item's";
    EXPECT_EQ(form_->flags->sel, 0) << "check boxes keep their focused item";
    session_.Press(kbUp);
    EXPECT_EQ(kind.value, 0) << "Up from the chosen item goes to the one above it";
    session_.Press(kbDown);
    EXPECT_EQ(kind.value, 1);
}

TEST_F(Controls, ListBoxKeysMouseAndScrollBar) {
    TStringCollection names;
    // Inserted out of order on purpose. The collection sorts them, so Ilex is item 2 and Viburnum
    // is item 7.
    for (const char* n : {"Viburnum", "Acer", "Malus", "Quercus", "Betula", "Picea", "Taxus", "Ilex"}) names.Insert(n);
    std::vector<int> selected;
    RunForm([&](Form& f) {
        f.list->NewList(&names);
        f.list->Select();
    });
    TListBox& list = *form_->list;
    EXPECT_EQ(list.range, 8);
    EXPECT_NE(session_.Row(3).find("Acer"), std::string::npos);
    session_.Press(kbDown);
    session_.Press(kbDown);
    EXPECT_EQ(list.GetText(list.focused, 20), "Ilex");
    session_.Press(kbCtrlPgDn);
    EXPECT_EQ(list.focused, 7);
    // The list shows six rows, so with item 7 at the bottom the top one is 8 - 6 = 2.
    EXPECT_EQ(list.topItem, 2);
    EXPECT_NE(session_.Row(8).find("Viburnum"), std::string::npos);
    session_.Press(kbCtrlPgUp);
    session_.Click(33, 5);  // third row shown
    EXPECT_EQ(list.focused, 2);
    session_.Click(50, 8);  // the scroll bar's lower arrow steps the focus
    EXPECT_EQ(list.focused, 3);
    FormData out{};
    form_->dialog.GetData(&out);
    // The record carries the pointer to the collection itself, not a copy of the names.
    EXPECT_EQ(+out.list.items, &names);
    EXPECT_EQ(+out.list.selection, 3);
}

// A change of the range (a name added or cut) keeps the focus on its row; only a
// range that no longer reaches it moves it, to the new last item.
TEST_F(Controls, ListBoxKeepsItsFocusWhenTheRangeChanges) {
    TStringCollection names;
    for (const char* n : {"Acer", "Betula", "Ilex", "Malus", "Picea", "Quercus"}) names.Insert(n);
    RunForm([&](Form& f) {
        f.list->NewList(&names);
        f.list->Select();
    });
    TListBox& list = *form_->list;
    session_.Press(kbDown);
    session_.Press(kbDown);
    session_.Press(kbDown);
    struct Step {
        int range, focused;
    };
    // The steps build on each other: the focus stays on 3 while the range is 5 and 6, falls to 2
    // when three items are left, and is 0 for an empty list. The scroll bar has to follow each
    // time.
    for (const Step s : {Step{5, 3}, Step{6, 3}, Step{3, 2}, Step{0, 0}}) {
        list.SetRange(s.range);
        session_.RunUntilIdle();
        EXPECT_EQ(list.focused, s.focused) << s.range;
        EXPECT_EQ(list.vScrollBar->value, s.focused) << s.range;
    }
}

TEST_F(Controls, ListBoxDoubleClickSelects) {
    TStringCollection names;
    names.Insert("Acer");
    names.Insert("Betula");
    int selections = 0;
    struct Watch : TView {
        // A view without area that takes part in the dialog only to hear broadcasts, since its
        // event mask lets nothing else through.
        explicit Watch(int* n) : TView(TRect(0, 0, 0, 0)), count(n) { eventMask = evBroadcast; }
        void HandleEvent(TEvent& e) override {
            if (e.what == evBroadcast && e.command == cmListItemSelected) ++*count;
        }
        int* count;
    };
    RunForm([&](Form& f) {
        f.list->NewList(&names);
        f.dialog.Insert(std::make_unique<Watch>(&selections));
    });
    // Screen row 4 is the list's second row, Betula. The last argument makes it a double click,
    // which must announce the selection exactly once.
    session_.Click(33, 4, mbLeftButton, true);
    EXPECT_EQ(form_->list->focused, 1);
    EXPECT_EQ(selections, 1);
}

TEST_F(Controls, HistoryDropDownRecordsOpensAndCopies) {
    // The history block is shared by the whole program, so the test empties it before and after;
    // leftovers would shift the entry numbers.
    HistoryBlock().Clear();
    HistoryBlock().Add(kHistList, "An entry longer than ten");
    HistoryBlock().Add(kHistList, "Second");
    RunForm();
    session_.Type("Typed");
    session_.Press(kbDown);  // records "Typed", then drops the list down
    EXPECT_EQ(HistoryBlock().Entry(kHistList, 0), "Typed");
    const int row = session_.FindRow("Second");
    ASSERT_GT(row, 3);
    EXPECT_NE(session_.Row(5).find("Typed"), std::string::npos);  // newest first, under the line
    session_.Press(kbDown);
    session_.Press(kbDown);
    session_.Press(kbEnter);
    EXPECT_EQ(form_->name->data, "An entry l");  // cut to the line's 10 characters
    EXPECT_EQ(form_->name->selEnd, 10);          // and selected
    EXPECT_EQ(session_.FindRow("Second"), -1);
    // A click on the icon opens it too; Esc closes without a change.
    session_.Click(24, 3);
    EXPECT_GT(session_.FindRow("Second"), 0);
    session_.Press(kbEsc);
    EXPECT_EQ(form_->name->data, "An entry l");
    // Esc ended only the drop-down list; the dialog under it is still running.
    EXPECT_FALSE(done_);
    // Leaving the line records its text.
    session_.Press(kbTab);
    EXPECT_EQ(HistoryBlock().Entry(kHistList, 0), "An entry l");
    HistoryBlock().Clear();
}

TEST_F(Controls, HistoryDropDownMarksSeveralEntriesAndRecordsWhatItMay) {
    HistoryBlock().Clear();
    for (const char* entry : {"Dd", "Ccc", "Bb", "Aa"}) HistoryBlock().Add(kHistList, entry);  // Aa newest
    RunForm([](Form& f) {
        f.history->markSeparator = '|';
        f.history->recordable = [](std::string_view text) { return text.find('|') == std::string_view::npos; };
    });
    // None marked: Enter takes the highlighted entry, as without marking.
    session_.Press(kbDown);
    EXPECT_GT(session_.FindRow("  Aa"), 0) << "room for the mark before each entry";
    session_.Press(kbDown);
    session_.Press(kbEnter);
    EXPECT_EQ(form_->name->data, "Bb");
    // A line of one entry opens unmarked (Bb, recorded and so the newest now). Marked ones
    // go in, in list order, joined; Space again unmarks; one that would not fit is not marked.
    session_.Press(kbDown);
    EXPECT_GT(session_.FindRow("  Bb"), 0);
    session_.Type(" ");
    for (int i = 0; i < 3; ++i) {
        session_.Press(kbDown);
        session_.Type(" ");  // Aa, Ccc, then Dd, for which "Bb|Aa|Ccc|Dd" would be too long
    }
    EXPECT_GT(session_.FindRow("\xFB Ccc"), 0);
    EXPECT_GT(session_.FindRow("  Dd"), 0);
    session_.Press(kbUp);
    session_.Type(" ");
    EXPECT_GT(session_.FindRow("  Ccc"), 0);
    session_.Press(kbEnter);
    EXPECT_EQ(form_->name->data, "Bb|Aa");
    // A line of several opens with them marked.
    session_.Press(kbDown);
    EXPECT_GT(session_.FindRow("\xFB Aa"), 0);
    EXPECT_GT(session_.FindRow("\xFB Bb"), 0);
    session_.Press(kbEsc);
    // A text the drop-down may not record is not recorded on leaving the line either.
    session_.Press(kbTab);
    EXPECT_EQ(HistoryBlock().Entries(kHistList), (std::vector<std::string>{"Bb", "Aa", "Ccc", "Dd"}));
    HistoryBlock().Clear();
}

TEST_F(Controls, DialogDataRoundTrip) {
    TStringCollection names;
    names.Insert("Acer");
    names.Insert("Betula");
    FormData in{};
    in.name.Set("Maple");
    in.kind = 1;
    in.flags = 2;
    in.list.items = &names;
    in.list.selection = 1;
    const std::string notes = "line one\r\nline two";
    in.memo.length = static_cast<std::uint16_t>(notes.size());
    std::copy(notes.begin(), notes.end(), in.memo.buffer);
    RunForm([&](Form& f) {
        // Checked before SetData(), which reads the record by the controls' own sizes; with a
        // different layout it would read wrong fields or run past the end.
        ASSERT_EQ(f.dialog.DataSize(), sizeof(FormData));
        f.dialog.SetData(&in);
    });
    EXPECT_EQ(form_->name->data, "Maple");
    EXPECT_EQ(form_->kind->value, 1);
    EXPECT_EQ(form_->memo->Text(), notes);
    // The text is still selected as a whole after the transfer, so one key replaces "Maple" while
    // the other fields come back as they went in.
    session_.Type("s");  // replaces the selected text
    FormData out{};
    form_->dialog.GetData(&out);
    EXPECT_EQ(out.name.Str(), "s");
    EXPECT_EQ(+out.kind, 1);
    EXPECT_EQ(+out.flags, 2);
    EXPECT_EQ(+out.list.selection, 1);
    EXPECT_EQ(std::string(out.memo.buffer, out.memo.length), notes);
}

TEST(StringCollection, SortedByBytesWithoutDuplicates) {
    TStringCollection c;
    for (const char* n : {"b", "B", "a", "\x81x", "b", "ab"}) c.Insert(n);
    ASSERT_EQ(c.Count(), 5u);
    EXPECT_EQ(c.At(0), "B");
    EXPECT_EQ(c.At(1), "a");
    EXPECT_EQ(c.At(2), "ab");
    // With signed characters 0x81 would be negative and sort before "B".
    EXPECT_EQ(c.At(4), "\x81x");  // bytes compare unsigned
    EXPECT_FALSE(c.Insert("ab"));
    std::size_t at = 0;
    EXPECT_TRUE(c.Search("b", &at));
    EXPECT_EQ(at, 3u);
    EXPECT_FALSE(c.Search("aa", &at));
    // For a text that is absent, Search() gives the place where it would go: "aa" belongs between
    // "a" at 1 and "ab" at 2.
    EXPECT_EQ(at, 2u);
    c.AtRemove(0);
    EXPECT_EQ(c.At(0), "a");
    c.Clear();
    EXPECT_EQ(c.Count(), 0u);
}

// The collection holds the texts of the set, in its order, found where they are.
void ExpectSameTexts(const TStringCollection& c, const std::set<std::string>& reference) {
    // The count is compared first, so that no index in the loop lies beyond the collection.
    ASSERT_EQ(c.Count(), reference.size());
    std::size_t i = 0;
    for (const std::string& name : reference) {
        ASSERT_EQ(c.At(i), name);
        std::size_t found = 0;
        ASSERT_TRUE(c.Search(name, &found));
        ASSERT_EQ(found, i);
        ++i;
    }
    std::vector<std::string> visited;
    // Walks the collection a second way, because ForEach() could go wrong where At() does not.
    c.ForEach([&visited](const std::string& name) { visited.push_back(name); });
    EXPECT_EQ(visited, std::vector<std::string>(reference.begin(), reference.end()));
}

// Random inserts, with a removal at a random place every seventh one, on c and reference alike.
void InsertAndRemove(TStringCollection& c, std::set<std::string>& reference, std::mt19937& rng) {
    for (int i = 0; i < 5000; ++i) {
        const std::string name = std::to_string(rng() % 3000);
        // 5000 draws from 3000 numbers give many duplicates, so both answers of Insert() are
        // compared with those of the set.
        EXPECT_EQ(c.Insert(name), reference.insert(name).second);
        if (i % 7 == 0 && c.Count() > 0) {
            const std::size_t at = rng() % c.Count();
            // The set goes first, since the text has to be read from the collection before
            // AtRemove() takes it out.
            reference.erase(c.At(at));
            c.AtRemove(at);
        }
    }
}

TEST(StringCollection, ManyNamesAcrossBlockSplitsMatchAnOrderedSet) {
    // A fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    TStringCollection c;
    std::set<std::string> reference;
    InsertAndRemove(c, reference, rng);
    ExpectSameTexts(c, reference);
}

TEST(StringCollection, AppendInOrderTakesOnlyABatchInOrderAfterTheLastText) {
    TStringCollection c;
    ASSERT_TRUE(c.Insert("b"));
    const auto append = [&c](std::vector<std::string_view> texts) { return c.AppendInOrder(texts); };
    EXPECT_FALSE(append({"a"}));
    // The first two texts would fit, but the batch is refused as a whole because "d" comes after
    // "e".
    EXPECT_FALSE(append({"c", "e", "d"}));
    EXPECT_EQ(c.Count(), 1u) << "a refused batch changes nothing";
    // "b" equals the last text already held and is accepted without being added again, which
    // leaves b, c and d.
    EXPECT_TRUE(append({"b", "c", "c", "d"}));  // equal neighbours once, as Insert keeps them
    EXPECT_TRUE(append({}));
    ASSERT_EQ(c.Count(), 3u);
    EXPECT_EQ(c.At(0), "b");
    EXPECT_EQ(c.At(2), "d");
}

TEST(StringCollection, AppendedBlocksTakeInsertsAndRemovalsAsInsertedOnesDo) {
    std::set<std::string> reference;
    for (int i = 10000; i < 40000; i += 2) reference.insert(std::to_string(i));  // some 60 blocks
    const std::vector<std::string> ordered(reference.begin(), reference.end());
    TStringCollection c;
    const std::vector<std::string_view> texts(ordered.begin(), ordered.end());
    for (std::size_t from = 0; from < texts.size(); from += 300) {
        ASSERT_TRUE(c.AppendInOrder(std::span(texts).subspan(from, std::min<std::size_t>(300, texts.size() - from))));
    }
    ExpectSameTexts(c, reference);
    std::mt19937 rng(5);
    InsertAndRemove(c, reference, rng);
    ExpectSameTexts(c, reference);
}

}  // namespace
