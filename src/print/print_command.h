// cmPrint: prints the records of the names in the Plant List, in its order, three to a
// page (print_pages.h), through the print progress dialog "Print Plant List" (40 x 7).
// Nothing happens when the list is empty. After Start the Printer Setup dialog chooses
// borders and destination (Cancel prints nothing):
//   FILE:  NAME.PRN beside the data file; when it exists the user is asked (Yes appends,
//          No replaces it once the printout is complete, Cancel prints nothing);
//   LPTn:  "Printer not ready! Please put online." while the port is not ready (OK asks
//          again, Cancel gives up with the printer output off).
// A listed name whose record is gone (deleted since) is skipped. Output failures, giving up
// on a printer and an error of the table or index (which stops the printout) are reported
// in one DBFError box after the output has been closed; nothing is halted.
// PrintWithSetup is that path for any printout: Printer Setup, the destination as above,
// then write puts the printout to the device with the chosen borders and gives the table
// layer's first error (0 for none); the output is closed and the failures are reported as
// above. cmCancel when Printer Setup was cancelled, else cmOK.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "print/output_device.h"
#include "print/work_dialog.h"
#include "session/program_state.h"
#include "store/table/layer_state.h"
#include "views/record_block.h"

namespace print {

std::unique_ptr<TStartPauseDialog> MakePrintProgressDialog(WorkProc work);

using PrintWork = std::function<store::table::TableCode(OutputDevice& device, const views::BorderSet& borders)>;
std::uint16_t PrintWithSetup(OutputDevice& device, const PrintWork& write);

void PrintPlantList(const session::DataFileState& file, OutputDevice& device);

// The print procedure that the progress dialog runs after Start.
std::uint16_t PrintProcedure(const session::DataFileState& file, OutputDevice& device);

}  // namespace print
