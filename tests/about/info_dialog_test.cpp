// The information dialog and the registration form: the form's lines from the program's
// own texts, and the command run through the real command table.
#include "about/info_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/controls.h"
#include "framework/keys.h"
#include "platform/fault.h"
#include "support/app_fixture.h"

namespace about {
namespace {

// Runs the information command on a headless screen and compares the form on disk with lines built
// from the program's own hint texts. OpenForm stops at the box that names the file, where nothing
// is written yet, so each test goes on with Enter or Esc itself and then looks at the file through
// Form. Hints reads the running program's list, so the program must be started first. The last
// test starts no program and gives the line builder an empty list.
class Information : public AppFixture {
protected:
    void OpenForm() {
        StartWithoutFile();
        Command(session::cmInformation);
        ASSERT_TRUE(Has("ORVA Information"));
        S().Press(kbTab);  // to Create Registration Form
        S().Press(kbEnter);
        ASSERT_TRUE(Has("DOVUZA.FRM")) << S().Text();
    }
    std::string Form() const { return dir_.ReadFile(kFormFileName); }
    const TStringList& Hints() const { return *State().hintList; }
};

TEST_F(Information, TheDialogShowsItsFifteenLines) {
    StartWithoutFile();
    Command(session::cmInformation);
    EXPECT_TRUE(Has("The Orvantis is a specialized database"));
    EXPECT_TRUE(Has("the landscape and gardens."));
    EXPECT_TRUE(Has("Create Registration Form"));
    // This second dialog is built only to be measured; the one on screen stays in front and takes
    // the Enter below.
    auto dialog = MakeInfoDialog(Hints());
    EXPECT_EQ(dialog->size.x, 75);
    EXPECT_EQ(dialog->size.y, 21);
    S().Press(kbEnter);  // OK has the focus
    EXPECT_FALSE(Has("ORVA Information"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / kFormFileName));
}

// The texts of the About box, the dialog and the form: real words, no "[...]" left to fill
// in, the licence and where to read more; each line fits where it is shown.
TEST_F(Information, TheTextsSayWhatOrvaIsItsLicenceAndWhereToReadMore) {
    StartWithoutFile();
    // Checks hints first to last, both included, and joins them with spaces, so that a phrase
    // broken between two lines is still found: "MIT" ending one and "licence" starting the next
    // give "MIT licence".
    const auto joined = [this](std::uint16_t first, std::uint16_t last, std::size_t width) {
        std::string text;
        for (std::uint16_t n = first; n <= last; ++n) {
            const std::string line = Hints().Get(n);
            EXPECT_EQ(line.find('['), std::string::npos) << n << ": " << line;
            EXPECT_LE(line.size(), width) << n << ": " << line;
            text += line + " ";
        }
        return text;
    };
    for (const std::string& text : {joined(1143, 1147, 38), joined(1455, 1469, 70), joined(1808, 1815, 60)}) {
        EXPECT_NE(text.find("MIT licence"), std::string::npos) << text;
        EXPECT_NE(text.find("README"), std::string::npos) << text;
        EXPECT_NE(text.find("manual page"), std::string::npos) << text;
    }
    EXPECT_NE(joined(1455, 1469, 70).find("free software"), std::string::npos);
}

TEST_F(Information, EveryFieldLineOfTheFormIsSixtyFiveCharacters) {
    OpenForm();
    S().Press(kbEnter);  // OK
    const std::string form = Form();
    ASSERT_FALSE(form.empty());
    std::vector<std::string> lines;
    // Each turn takes the text before a CR LF and skips those two characters: "\r\nA\r\n" gives ""
    // and "A". Text after the last CR LF would be dropped unseen, which is why the file's ending
    // is checked separately.
    for (std::size_t start = 0, end; (end = form.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(form.substr(start, end - start));
    }
    EXPECT_EQ(form.substr(form.size() - 2), "\r\n");
    EXPECT_EQ(lines, RegistrationFormLines(Hints()));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "");
    // A margin of 5, then the 8 letters centred in 60 columns: 26 + 8 + 26.
    EXPECT_EQ(lines[3], "     " + std::string(26, ' ') + "Orvantis" + std::string(26, ' '));
    int fields = 0;
    for (const std::string& line : lines) {
        // The line of disk sizes has blanks too, but its inch marks keep it out of the count; its
        // text is checked at the end.
        if (line.find("___") == std::string::npos || line.find('"') != std::string::npos) continue;
        EXPECT_EQ(line.size(), 65u) << line;
        EXPECT_EQ(line.rfind("     ", 0), 0u) << line;
        ++fields;
    }
    EXPECT_EQ(fields, 14);  // nine labels, the source, four blank fields
    EXPECT_NE(form.find("     Name:_____"), std::string::npos);
    EXPECT_NE(form.find("5.25\" 360K___ 5.25\" 1.2 meg___ 3.5\" 720k___ 3.5\" 1.44 meg___"), std::string::npos);
}

TEST_F(Information, CancelWritesNothingAndOkReplacesTheOldForm) {
    OpenForm();
    S().Press(kbEsc);
    EXPECT_FALSE(std::filesystem::exists(dir_ / kFormFileName));
    dir_.WriteFile(kFormFileName, "old form");
    Command(session::cmInformation);
    S().Press(kbTab);
    S().Press(kbEnter);
    // The first Enter presses the button that asks for the form, this one accepts the question.
    S().Press(kbEnter);
    EXPECT_NE(Form().find("Registration Form"), std::string::npos);
}

TEST_F(Information, AFormThatCannotBeWrittenLeavesTheOldOneAndSaysSo) {
    dir_.WriteFile(kFormFileName, "old form");
    OpenForm();
    {
        // The block keeps the plan to the one key press that writes the form; 101 comes back as
        // the code in the error box.
        platform::FaultPlan diskFull(1, 101, platform::FaultMode::FromThenOn);
        S().Press(kbEnter);
    }
    EXPECT_TRUE(Has("DBFError:101"));
    EXPECT_TRUE(Has("Error creating alternate file: "));
    S().Press(kbEnter);
    EXPECT_EQ(Form(), "old form");
}

TEST(RegistrationForm, MissingTextsGiveEmptyLabelsOfFullLength) {
    const std::vector<std::string> lines = RegistrationFormLines(TStringList());
    EXPECT_EQ(lines[3], std::string(65, ' '));
    // Without a label the blank takes all 60 columns after the margin, so the line still has 65.
    EXPECT_EQ(lines[6], "     " + std::string(60, '_'));
}

}  // namespace
}  // namespace about
