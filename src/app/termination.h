// The termination report. Installed at start-up, it runs at every end of the program;
// while the report is armed (from the application's start until its normal shut-down)
// and the heap holds memory, it beeps and writes to standard output:
//   "MEMORY NOT RELEASED!  " used " bytes used, " stuck " bytes stuck" CR LF
// where used is the heap in use and stuck the free heap that cannot be given back
// (free space outside the releasable top of the heap), from the C library's statistics.
#pragma once

#include <cstddef>
#include <string>

namespace app {

struct HeapFigures {
    std::size_t used = 0;
    std::size_t stuck = 0;
};

HeapFigures CurrentHeapFigures();
// Empty when both figures are 0.
std::string MemoryReportText(const HeapFigures& figures);

void InstallTerminationHandler();
void ArmMemoryReport();
void DisarmMemoryReport();

}  // namespace app
