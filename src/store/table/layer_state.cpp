/*
 * Holds the changeable state of the table layer in a single object, which the functions here reach
 * through Layer(). Work areas are found by number in its array, and the selected number decides
 * what SelectedArea returns. Failures pass through ReportError, which stores code and message and
 * then calls a handler if halting is on. No lock guards the object, so threads must not change it
 * at the same time.
 */
#include "store/table/layer_state.h"

#include <array>
#include <utility>

#include "store/table/fatal_report.h"
#include "store/table/table_internal.h"
#include "store/table/work_area.h"

namespace store::table {
namespace {

struct Settings {
    bool deletedFilter = false;
    bool errorHalt = true;
    bool writeThrough = false;
};

struct LayerState {
    // Gives each area its own index as its number, slot 0 included, so that an area can be named
    // from a reference alone.
    LayerState() {
        for (int i = 0; i <= kInternalArea; ++i) areas[static_cast<std::size_t>(i)].number = i;
    }
    std::array<WorkArea, kInternalArea + 1> areas;  // index 0 unused
    int selected = 1;
    Settings settings;
    TableCode errorCode = 0;
    std::string errorMessage;
    FatalHandler fatalHandler;
};

LayerState& Layer() {
    // Built on the first call, so other static objects can use the layer during their own
    // start-up.
    static LayerState state;
    return state;
}

}  // namespace

// The number is not checked; it must lie within 0 to kInternalArea.
WorkArea& Area(int number) { return Layer().areas[static_cast<std::size_t>(number)]; }
WorkArea& SelectedArea() { return Area(Layer().selected); }
void SelectArea(int number) { Layer().selected = number; }
int CurrentArea() { return Layer().selected; }

TableCode ErrorCode() { return Layer().errorCode; }
const std::string& ErrorMessage() { return Layer().errorMessage; }
std::string TakeErrorMessage() { return std::exchange(Layer().errorMessage, std::string()); }
void ClearErrorCode() { Layer().errorCode = 0; }

TableCode ReportError(TableCode code, std::string message) {
    LayerState& s = Layer();
    s.errorCode = code;
    s.errorMessage = std::move(message);
    // Code and message are stored before the handler runs, so it can read ErrorCode(); the message
    // has been moved into its argument, and ErrorMessage() is empty by then. Code 0 does not halt.
    if (s.settings.errorHalt && code != 0) {
        if (s.fatalHandler) {
            s.fatalHandler(code, TakeErrorMessage());
        } else {
            DefaultFatalHandler(code, TakeErrorMessage());
        }
    }
    return code;
}

void SetDeleted(bool on) { Layer().settings.deletedFilter = on; }
bool DeletedFilterOn() { return Layer().settings.deletedFilter; }
void SetErrorHalt(bool on) { Layer().settings.errorHalt = on; }
bool ErrorHaltOn() { return Layer().settings.errorHalt; }
void SetWriteThrough(bool on) { Layer().settings.writeThrough = on; }
bool WriteThroughOn() { return Layer().settings.writeThrough; }

FatalHandler SetFatalHandler(FatalHandler handler) {
    return std::exchange(Layer().fatalHandler, std::move(handler));
}

void ResetTableLayer() {
    LayerState& s = Layer();
    // Must come before the closing loop: with halting on, a table that fails to close would call
    // the fatal handler, which may end the program.
    s.settings.errorHalt = false;
    // A reset starts afresh: a table that fails to write out on the way is given up.
    for (int i = 1; i <= kInternalArea; ++i) (void)CloseArea(Area(i));
    s.settings = Settings{};
    s.fatalHandler = nullptr;
    s.errorCode = 0;
    s.errorMessage.clear();
    s.selected = 1;
}

}  // namespace store::table
