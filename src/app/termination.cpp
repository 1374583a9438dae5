/*
 * Reads the allocator's statistics at exit and turns them into one line of text. The exit handler
 * looks at the armed flag only when it runs, so arming and disarming work at any time after
 * installation.
 */
#include "app/termination.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

namespace app {
namespace {

bool armed = false;

void OnProgramEnd() {
    if (!armed) return;
    const std::string text = MemoryReportText(CurrentHeapFigures());
    if (text.empty()) return;
    std::fputs("\a", stdout);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

}  // namespace

HeapFigures CurrentHeapFigures() {
    const struct mallinfo2 info = ::mallinfo2();
    HeapFigures f;
    f.used = info.uordblks + info.hblkhd;
    // The fields are unsigned, so the test keeps the difference from wrapping: 500 free with 200
    // releasable give 300, 200 with 300 give 0.
    f.stuck = info.fordblks > info.keepcost ? info.fordblks - info.keepcost : 0;
    return f;
}

std::string MemoryReportText(const HeapFigures& figures) {
    if (figures.used == 0 && figures.stuck == 0) return {};
    return "MEMORY NOT RELEASED!  " + std::to_string(figures.used) + " bytes used, " +
           std::to_string(figures.stuck) + " bytes stuck\r\n";
}

void InstallTerminationHandler() {
    static bool installed = false;
    // A second registration would run the handler twice.
    if (!installed) std::atexit(OnProgramEnd);
    installed = true;
}

void ArmMemoryReport() { armed = true; }
void DisarmMemoryReport() { armed = false; }

}  // namespace app
