/*
 * Answers cmShowRecord by adding a record's block to the scrolling log. ShowRecord first looks the
 * name up, which settles the record that FieldText then reads; WriteRecordBlock passes the
 * finished text through output_ and device_ to Terminal.
 */
#include "views/record_display_window.h"

#include "framework/scroll_bar.h"
#include "session/commands.h"
#include "store/data_file_table.h"
#include "store/table/table.h"

namespace views {
namespace {

TTerminal* MakeTerminal(TWindow& window) {
    TScrollBar* h = StandardScrollBar(window, false);
    TScrollBar* v = StandardScrollBar(window, true);
    return window.Insert(std::make_unique<TTerminal>(window.Interior(), h, v, kRecordLogSize));
}

}  // namespace

// The order of the members matters: Terminal is declared first, so it exists when device_ is built
// from it, and output_ follows the device_ it writes to.
TRecordDisplayWindow::TRecordDisplayWindow(std::string_view fileName, store::DataKind kind,
                                           const TStringList& kindList)
    : TWindow(TRect(42, 0, 77, 23), "Record Display:" + std::string(fileName), wnNoNumber),
      Terminal(MakeTerminal(*this)),
      labels_(MakeDisplayLabels(kindList, kind)),
      device_(*Terminal),
      output_(&device_) {
    flags = wfMove | wfGrow | wfZoom;
}

void TRecordDisplayWindow::ShowRecord(const std::string& name) {
    bool found = false;
    // A failed lookup (nonzero) and a name that is not found both leave the log as it was.
    if (store::FindListedName(name, &found) != 0 || !found) return;
    const auto write = [this](std::string_view text) {
        return static_cast<bool>(output_.write(text.data(), static_cast<std::streamsize>(text.size())));
    };
    WriteRecordBlock(write, DisplayBorders(), labels_, [](int n, std::string& out) {
        out += store::table::FieldText(n);
    });
}

void TRecordDisplayWindow::HandleEvent(TEvent& event) {
    TWindow::HandleEvent(event);
    if (event.what == evBroadcast && event.command == session::cmShowRecord) {
        if (event.info) ShowRecord(*static_cast<const std::string*>(event.info));
        // The event is used up even when info is null or no block was added.
        ClearEvent(event);
    }
}

void SendShowRecord(TView* display, const std::string& name) {
    message(display, evBroadcast, session::cmShowRecord, const_cast<std::string*>(&name));
}

}  // namespace views
