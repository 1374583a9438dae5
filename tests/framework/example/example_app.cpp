/*
 * Runs a small desktop application whose commands open windows, message boxes and a dialog. The
 * constructor sets the framework up and opens two windows; after that an event goes to the base
 * class first, and a command still left over is matched here. ShowDialog runs the plant dialog
 * modally, and that dialog can run a file dialog in turn. The resource file is held by reference,
 * so it must outlive the application and its status line. The plant names belong to the
 * application and are lent to the dialog.
 */
#include "example/example_app.h"

#include "framework/cluster.h"
#include "framework/controls.h"
#include "framework/data_string.h"
#include "framework/desktop.h"
#include "framework/dialog.h"
#include "framework/file_dialog.h"
#include "framework/history.h"
#include "framework/input_line.h"
#include "framework/list_viewer.h"
#include "framework/memo.h"
#include "framework/menu.h"
#include "framework/msgbox.h"
#include "framework/scroll_bar.h"
#include "framework/status_line.h"
#include "framework/window.h"

namespace {

class TExampleStatusLine : public TStatusLine {
public:
    TExampleStatusLine(const TRect& r, std::vector<TStatusDef> defs, const TResourceFile& res)
        : TStatusLine(r, std::move(defs)), resources_(res) {}
    // Looks the context up in the string list HINT_1, which is loaded anew for each lookup. A
    // missing list and an empty string both end in the fallback text.
    std::string Hint(std::uint16_t ctx) override {
        if (ctx == hcNoContext) return "EXAMPLE";
        const auto hints = resources_.LoadStringList("HINT_1");
        const std::string text = hints ? hints->Get(ctx) : std::string();
        return text.empty() ? "No hint for this context" : text;
    }

private:
    const TResourceFile& resources_;
};

// Must stay distinct from the commands in the header, which the application handles itself.
constexpr std::uint16_t cmPickFile = 203;

// The example dialog; its File... button runs the file dialog and shows the choice.
class TExampleDialog : public TDialog {
public:
    explicit TExampleDialog(TStringCollection& plants) : TDialog(TRect(0, 0, 62, 21), "Plant") {
        options |= ofCentered;
        // Insert takes ownership and gives back a plain pointer, which must not be used after the
        // dialog is gone. The control goes in before its label, because the label needs that
        // pointer.
        name = Insert(std::make_unique<TInputLine>(TRect(12, 2, 40, 3), 30));
        Insert(std::make_unique<TLabel>(TRect(2, 2, 11, 3), "~N~ame", name));
        // The name line uses history list 1 and the file dialog below list 100, so their entries
        // do not mix.
        Insert(std::make_unique<THistory>(TRect(40, 2, 43, 3), name, 1));
        kind = Insert(std::make_unique<TRadioButtons>(TRect(3, 5, 25, 7),
                                                      std::vector<std::string>{"~L~andscape", "~H~erbaceous"}));
        Insert(std::make_unique<TLabel>(TRect(2, 4, 10, 5), "K~i~nd", kind));
        // Right and bottom edges are exclusive: the list ends at column 50, where the bar begins.
        // Its 6 rows are fewer than the 8 plants, hence the bar.
        TScrollBar* bar = Insert(std::make_unique<TScrollBar>(TRect(50, 5, 51, 11)));
        list = Insert(std::make_unique<TListBox>(TRect(30, 5, 50, 11), bar));
        list->NewList(&plants);
        Insert(std::make_unique<TLabel>(TRect(29, 4, 38, 5), "~P~lants", list));
        TScrollBar* memoBar = Insert(std::make_unique<TScrollBar>(TRect(43, 12, 44, 16)));
        memo = Insert(std::make_unique<TMemo>(TRect(3, 12, 43, 16), memoBar, 254));
        Insert(std::make_unique<TLabel>(TRect(2, 11, 10, 12), "N~o~tes", memo));
        Insert(std::make_unique<TButton>(TRect(47, 13, 59, 15), "~F~ile...", cmPickFile, bfNormal));
        Insert(std::make_unique<TButton>(TRect(33, 17, 45, 19), "O~K~", cmOK, bfDefault));
        Insert(std::make_unique<TButton>(TRect(47, 17, 59, 19), "Cancel", cmCancel, bfNormal));
        file = Insert(std::make_unique<TStaticText>(TRect(3, 17, 31, 19), "No file chosen"));
        // Done last, so that the dialog opens with the name line selected whatever was inserted
        // after it.
        name->Select();
    }
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.what == evCommand && event.command == cmPickFile) {
            TFileDialog d("*", "Open file", "~N~ame", fdOpenButton, 100);
            // Shows only the part after the last slash: /a/b.dbf gives b.dbf. Without a slash
            // rfind returns npos, and npos + 1 wraps to 0, which keeps the whole name. Cancel
            // leaves the old text.
            if (owner && owner->ExecView(d) != cmCancel) file->text = "File: " + d.FileName().substr(d.FileName().rfind('/') + 1);
            DrawView();
            ClearEvent(event);
        }
    }
    TInputLine* name;
    TRadioButtons* kind;
    TListBox* list;
    TMemo* memo;
    TStaticText* file;
};

}  // namespace

TExampleApp::TExampleApp(TScreenDriver& driver, const TResourceFile& resources)
    : TApplication(driver), resources_(resources) {
    // Called here and not left to the base constructor: virtual calls made there would not reach
    // the overrides below, and resources_ would not be set yet. The windows need deskTop, so they
    // come after it.
    Init();
    OpenWindow();
    OpenWindow();
}

std::unique_ptr<TMenuBar> TExampleApp::InitMenuBar(TRect bounds) {
    return std::make_unique<TMenuBar>(bounds, resources_.LoadMenu("MENUBAR_1"));
}

std::unique_ptr<TStatusLine> TExampleApp::InitStatusLine(TRect bounds) {
    auto defs = resources_.LoadStatusLine("STATUSLINE_1");
    // Without the resource the plain status line is used, and the hints from HINT_1 are then not
    // shown.
    if (!defs) return TApplication::InitStatusLine(bounds);
    return std::make_unique<TExampleStatusLine>(bounds, std::move(*defs), resources_);
}

void TExampleApp::OpenWindow() {
    ++windows_;
    // Each window moves 4 rows down and 8 columns right: the first is (2, 1, 40, 12), the second
    // (10, 5, 48, 16), both 38 by 11. windows_ is never lowered, so a closed window's number is
    // not used again.
    const int offset = (windows_ - 1) * 4;
    TRect r(2 + offset * 2, 1 + offset, 40 + offset * 2, 12 + offset);
    // From the tenth window on the number passed is 0, while the title goes on counting.
    auto w = std::make_unique<TWindow>(r, "Window " + std::to_string(windows_), windows_ < 10 ? windows_ : 0);
    w->helpCtx = windows_ == 1 ? 1300 : 1301;
    if (windows_ % 2 == 0) w->palette = wpCyanWindow;
    w->Insert(std::make_unique<TStaticText>(TRect(2, 2, 34, 6),
                                            "Drag the title to move, the corner to resize; F5 zooms, F6 switches."));
    deskTop->Insert(std::move(w));
}

void TExampleApp::HandleEvent(TEvent& event) {
    TApplication::HandleEvent(event);
    if (event.what != evCommand) return;
    switch (event.command) {
        case cmOpenWindow: OpenWindow(); break;
        case cmShowDialog: ShowDialog(); break;
        case cmShowMessage:
            // The literal is split before "Close" because C is a hex digit and would become part
            // of \x03.
            lastMessageResult = messageBox("\x03Hello from the example.\n\x03" "Close me with Enter.",
                                           mfInformation | mfOKButton | mfCancelButton);
            break;
        case cmExampleAbout: messageBox("\x03The framework's example program.", mfInformation | mfOKButton); break;
        // Masking with smFont8x8 carries the present font setting over, so only the colour mode
        // changes.
        case cmPaletteColor: SetScreenMode(static_cast<std::uint16_t>((screenMode & smFont8x8) | smCO80)); break;
        case cmPaletteMono: SetScreenMode(static_cast<std::uint16_t>((screenMode & smFont8x8) | smMono)); break;
        // Returns without ClearEvent, so a command not known here stays in the event.
        default: return;
    }
    ClearEvent(event);
}

void TExampleApp::ShowDialog() {
    // Fills the list on first use only; later calls find it filled and add no duplicates.
    if (plants_.Count() == 0) {
        for (const char* n : {"Acer rubrum", "Betula nigra", "Cornus florida", "Ilex opaca", "Magnolia virginiana",
                              "Picea abies", "Quercus alba", "Taxus baccata"}) {
            plants_.Insert(n);
        }
    }
    TExampleDialog dialog(plants_);
    if (deskTop->ExecView(dialog) != cmOK) return;
    const int lines = static_cast<int>(dialog.memo->Shown().size());
    // The value 0 means the first radio button, so this choice must follow the order of the
    // strings in TExampleDialog.
    messageBox("\x03Name: " + dialog.name->data + "\n\x03Kind: " + (dialog.kind->value ? "Herbaceous" : "Landscape") +
                   "\n\x03Plant: " + dialog.list->GetText(dialog.list->focused, 30) + "\n\x03Notes: " +
                   std::to_string(lines) + " lines",
               mfInformation | mfOKButton);
}
