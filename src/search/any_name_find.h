// Find by any name (Search menu): one input line, and under it, as the user types, the
// plants one of whose plant name, common name, family or ID code contains the typed text in
// any case and with or without accents, best first (store/name_catalogue.h gives the
// order), each with the field that matched. Enter (the "List" button) puts the highlighted
// plant into the Plant List, "List all shown" every plant shown; Esc lists nothing. The Plant
// List's highlight then stands on the (first) plant listed, also one that was listed before.
// The names come from the open file's any-name catalogue (session::OpenDataFile), read in
// the background on the first use and again after the file has changed; until it is read
// the dialog says so and searches when it is. Each search runs on threads of its own while
// typing goes on and wakes the event loop when it is done (TScreenDriver::Wake); the
// dialog looks for its result whenever no input waits, shows it when it is for the text
// now typed, and searches again when the text has changed meanwhile.
// Only this thread touches the screen and the table layer (which gives the names shown).
#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialog.h"
#include "framework/list_viewer.h"
#include "session/program_state.h"
#include "store/name_catalogue.h"

class TInputLine;
class TStaticText;

namespace search {

// The plants shown at most.
inline constexpr std::size_t kAnyNameShown = 100;

// The rows of the list: the plant name and, for a match in another field, that field's
// label and text; the names of the rows are kept for listing.
class TFoundList : public TListViewer {
public:
    TFoundList(const TRect& bounds, TScrollBar* vScrollBar);
    std::string GetText(int item, int maxChars) const override;
    void Show(std::vector<std::string> rows, std::vector<std::string> names);
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> rows_;
    std::vector<std::string> names_;
};

class TAnyNameDialog : public TDialog {
public:
    // The chosen names go to *chosen when the dialog ends with List or List all shown.
    TAnyNameDialog(store::NameCatalogueReader& reader, std::vector<std::string>* chosen);
    ~TAnyNameDialog() override;
    void HandleEvent(TEvent& event) override;

private:
    void Poll();  // takes a finished search, starts the next one
    void Settle();  // the results of the text now typed, waited for
    void Start(const std::string& text);
    void ShowResult(const store::NameMatches& matches);
    void SetStatus(const std::string& text);
    std::string Typed() const;

    store::NameCatalogueReader& reader_;
    std::vector<std::string>* chosen_;
    std::shared_ptr<const store::NameCatalogue> catalogue_;
    TInputLine* line_;
    TStaticText* status_;
    TFoundList* list_;
    std::future<store::NameMatches> search_;
    std::string searching_;  // the text of the search under way
    std::string shown_;  // the text whose result is shown
    bool anyShown_ = false;
};

void FindByAnyName(const session::DataFileState& file);

}  // namespace search
