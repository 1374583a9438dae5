#include "example/example_app.h"

#include "framework/controls.h"
#include "framework/desktop.h"
#include "framework/menu.h"
#include "framework/msgbox.h"
#include "framework/status_line.h"
#include "framework/window.h"

namespace {

class TExampleStatusLine : public TStatusLine {
public:
    TExampleStatusLine(const TRect& r, std::vector<TStatusDef> defs, const TResourceFile& res)
        : TStatusLine(r, std::move(defs)), resources_(res) {}
    std::string Hint(std::uint16_t ctx) override {
        if (ctx == hcNoContext) return "EXAMPLE";
        const auto hints = resources_.LoadStringList("HINT_1");
        const std::string text = hints ? hints->Get(ctx) : std::string();
        return text.empty() ? "No hint for this context" : text;
    }

private:
    const TResourceFile& resources_;
};

}  // namespace

TExampleApp::TExampleApp(TScreenDriver& driver, const TResourceFile& resources)
    : TApplication(driver), resources_(resources) {
    Init();
    OpenWindow();
    OpenWindow();
}

std::unique_ptr<TMenuBar> TExampleApp::InitMenuBar(TRect bounds) {
    return std::make_unique<TMenuBar>(bounds, resources_.LoadMenu("MENUBAR_1"));
}

std::unique_ptr<TStatusLine> TExampleApp::InitStatusLine(TRect bounds) {
    auto defs = resources_.LoadStatusLine("STATUSLINE_1");
    if (!defs) return TApplication::InitStatusLine(bounds);
    return std::make_unique<TExampleStatusLine>(bounds, std::move(*defs), resources_);
}

void TExampleApp::OpenWindow() {
    ++windows_;
    const int offset = (windows_ - 1) * 4;
    TRect r(2 + offset * 2, 1 + offset, 40 + offset * 2, 12 + offset);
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
        case cmShowMessage:
            lastMessageResult = messageBox("\x03Hello from the example.\n\x03" "Close me with Enter.",
                                           mfInformation | mfOKButton | mfCancelButton);
            break;
        case cmExampleAbout: messageBox("\x03The framework's example program.", mfInformation | mfOKButton); break;
        case cmPaletteColor: SetScreenMode(static_cast<std::uint16_t>((screenMode & smFont8x8) | smCO80)); break;
        case cmPaletteMono: SetScreenMode(static_cast<std::uint16_t>((screenMode & smFont8x8) | smMono)); break;
        default: return;
    }
    ClearEvent(event);
}
