// Every dialog of the program, opened as the user opens it: the control that has the focus
// when it opens, and the highlighted letters of its controls, which must differ (the first
// control with a letter takes it, so a second one could never be reached by it).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "framework/cells.h"
#include "framework/cluster.h"
#include "framework/controls.h"
#include "framework/input_line.h"
#include "framework/keys.h"
#include "framework/program.h"
#include "session/commands.h"
#include "store/plant_fixture.h"
#include "support/app_fixture.h"

namespace {

using namespace session;

// One step towards a dialog: a command posted as a menu item would, or a key.
struct Step {
    std::uint16_t command = 0;
    std::uint16_t key = 0;
};
Step Cmd(std::uint16_t command) { return {command, 0}; }
Step Key(std::uint16_t key) { return {0, key}; }

struct DialogCase {
    const char* name;
    bool withFile;  // PLANTS.DBF open with all its names listed
    std::vector<Step> steps;
    const char* title;
    const char* focused;  // as Describe gives it
};

const TLabel* LabelOf(const TGroup& dialog, const TView* control) {
    for (const TView* v : dialog.Subviews()) {
        if (const auto* label = dynamic_cast<const TLabel*>(v); label && label->link == control) return label;
    }
    return nullptr;
}

// "button <title>", or the control's kind, its label (a cluster without one: its first
// item) and its help context, which for a cluster names the focused item.
std::string Describe(const TGroup& dialog, const TView* control) {
    if (!control) return "nothing";
    if (const auto* button = dynamic_cast<const TButton*>(control)) return "button " + button->title;
    std::string kind = "view";
    std::string name;
    if (const auto* cluster = dynamic_cast<const TCluster*>(control)) {
        kind = dynamic_cast<const TRadioButtons*>(control) ? "radio" : "checks";
        if (!cluster->items.empty()) name = cluster->items.front();
    } else if (dynamic_cast<const TInputLine*>(control)) {
        kind = "input";
    }
    if (const TLabel* label = LabelOf(dialog, control)) name = label->text;
    return kind + " " + name + " " + std::to_string(control->GetHelpCtx());
}

// The texts with a highlighted letter: buttons, labels and cluster items.
std::vector<std::string> LetteredTexts(const TGroup& dialog) {
    std::vector<std::string> texts;
    for (const TView* v : dialog.Subviews()) {
        if (const auto* button = dynamic_cast<const TButton*>(v)) texts.push_back(button->title);
        if (const auto* label = dynamic_cast<const TLabel*>(v)) texts.push_back(label->text);
        if (const auto* cluster = dynamic_cast<const TCluster*>(v)) {
            texts.insert(texts.end(), cluster->items.begin(), cluster->items.end());
        }
    }
    return texts;
}

const DialogCase kDialogs[] = {
    {"About", false, {Cmd(cmAbout)}, "About ORVA", "button  O~K~ "},
    {"Information", false, {Cmd(cmInformation)}, "ORVA Information", "button ~O~K"},
    {"RegistrationQuestion", false, {Cmd(cmInformation), Key(kbTab), Key(kbEnter)}, "Information", "button O~K~"},
    {"DemoQuestion", false, {Cmd(cmDemo)}, "Information", "button ~Y~es"},
    {"ChangeDir", false, {Cmd(cmChangeDir)}, "Change Directory", "input Directory ~n~ame 0"},
    {"Open", false, {Cmd(cmOpen)}, "Open file", "input ~N~ame 0"},
    {"NewDataKind", false, {Cmd(cmNew)}, "ORVA Data File Selection", "radio Landscape Plant Data 1122"},
    {"NewName", false, {Cmd(cmNew), Key(kbEnter)}, "Save file as ...", "input ~N~ame 0"},
    {"Add", true, {Cmd(cmAddRecord)}, "Add Landscape Plant Record", "input Plant Name: 1133"},
    {"Modify", true, {Cmd(cmModifyRecord)}, "Edit Landscape Plant Record", "input Plant Name: 1133"},
    {"Delete", true, {Cmd(cmDeleteRecord)}, "Confirm", "button O~K~"},
    {"SearchPlantName", true, {Cmd(cmSearchPlantName)}, "Search By Plant Name", "input Enter a search key: 0"},
    {"SearchCharacteristics", true, {Cmd(cmSearchCharacteristics)}, "Search By Characteristics", "input Class: 1132"},
    {"LoadList", true, {Cmd(cmLoadList)}, "Open list file", "input ~N~ame 0"},
    {"SaveList", true, {Cmd(cmSaveList)}, "Save list file as ...", "input ~N~ame 0"},
    {"ExportFormat", true, {Cmd(cmExport)}, "Export File Format", "radio ORVA .~D~BF Format 1124"},
    {"ImportBackupQuestion", true, {Cmd(cmImport)}, "Warning", "button ~Y~es"},
    {"ImportFormat", true, {Cmd(cmImport), Key(kbAltN)}, "Import File Format", "radio ORVA .~D~BF Format 1124"},
    {"RebuildIndex", true, {Cmd(cmRebuildIndex)}, "Confirm", "button O~K~"},
    {"PackWarning", true, {Cmd(cmPack)}, "Warning", "button O~K~"},
    {"PrintProgress", true, {Cmd(cmPrint)}, "Print Plant List", "button ~S~tart"},
    // The borders start on Character Lines, the cluster's second item.
    {"PrinterSetup", true, {Cmd(cmPrint), Key(kbEnter)}, "Printer Setup", "radio ~P~rint Borders 1115"},
};

class Dialogs : public AppFixture, public ::testing::WithParamInterface<DialogCase> {
protected:
    // The dialog in front, or null when none runs.
    const TWindow* Front() const {
        const TView* front = app_->ModalView();
        return front == app_ ? nullptr : dynamic_cast<const TWindow*>(front);
    }
};

TEST_P(Dialogs, OpenWithTheirControlFocusedAndNoSharedLetter) {
    const DialogCase& c = GetParam();
    std::ofstream(dir_ / "DAZUZUZA.SCR", std::ios::binary) << "M Hello\r\n";  // so the demo is there
    if (c.withFile) {
        store::testing::WritePlantTable(dir_ / "PLANTS.DBF", {{"Acer rubrum"}, {"Bola tiru"}});
        Start({"plants"});
        ASSERT_TRUE(State().dataFile.IsOpen());
        Command(cmShowAllNames);
    } else {
        StartWithoutFile();
    }
    for (const Step& step : c.steps) {
        if (step.command) Command(step.command);
        if (step.key) S().Press(step.key);
    }
    const TWindow* dialog = Front();
    ASSERT_NE(dialog, nullptr) << S().Text();
    EXPECT_EQ(dialog->title, c.title);
    EXPECT_EQ(Describe(*dialog, dialog->current), c.focused);

    std::map<char, std::string> taken;
    for (const std::string& text : LetteredTexts(*dialog)) {
        const char hot = HotKey(text);
        if (hot == 0) continue;
        const auto [it, fresh] = taken.emplace(hot, text);
        EXPECT_TRUE(fresh) << text << " and " << it->second << " share " << hot;
    }
    for (int i = 0; i < 4 && Front(); ++i) S().Press(kbEsc);
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, Dialogs, ::testing::ValuesIn(kDialogs),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

}  // namespace
