/*
 * Runs a printout from the user's choices to the error box. PrintPlantList opens the progress
 * dialog, whose work is PrintProcedure; that hands PrintWithSetup a function writing the listed
 * records. PrintWithSetup asks for the settings, opens the file or printer, calls the function,
 * closes the output and only then reports. Table errors come back as the function's result, output
 * errors are collected in the device.
 */
#include "print/print_command.h"

#include "framework/controls.h"
#include "framework/msgbox.h"
#include "platform/paths.h"
#include "print/print_pages.h"
#include "print/print_source.h"
#include "print/printer_setup.h"
#include "print/printer_wait.h"
#include "session/dbf_error_box.h"
#include "session/exec_dialog.h"
#include "store/data_file_table.h"
#include "store/table/table.h"

namespace print {
namespace {

// Sets the print file as the output; false when the user cancelled or it failed.
bool OpenPrintFile(OutputDevice& device) {
    const std::string path = store::PrintPathFor(store::table::DbfName());
    bool append = false;
    if (store::RegularFileExists(path)) {
        const platform::PathParts parts = platform::SplitPath(path);
        const std::uint16_t answer =
            messageBox(parts.name + parts.ext + " exists! " + "YES to append to file, " + "NO to replace file.",
                       mfWarning | mfYesNoCancel);
        // The device has not been touched yet, so cancelling leaves no failure to report.
        if (answer == cmCancel) return false;
        append = answer == cmYes;
    }
    if (device.SetOutputFile(path, append) != 0) return false;
    // Has to follow SetOutputFile, since the switch stays off while no file is open.
    device.FileOutput(true);
    return true;
}

// Switches the printer on once it is ready; false when the user gave up.
bool OpenPrinter(OutputDevice& device, int port) {
    device.SelectPrinter(port);
    // This only sets the switch; the port itself is opened by the first write. Giving up below
    // therefore just clears the switch again.
    device.PrinterOutput(true);
    while (!OutputDevice::PrinterReady(port)) {
        if (messageBox("Printer not ready! Please put online.", mfWarning | mfOKCancel) != cmOK) {
            device.PrinterOutput(false);
            return false;
        }
    }
    return true;
}

}  // namespace

std::uint16_t PrintWithSetup(OutputDevice& device, const PrintWork& write) {
    const auto settings = RunPrinterSetup();
    if (!settings) return cmCancel;
    const store::ErrorHaltOff reportedNotHalted;
    TopLinePrinterWait topLineWait;
    // The device gets a reference to a local object, so the wait has to be taken away again before
    // this function returns.
    device.SetPrinterWait(std::ref(topLineWait));
    store::table::TableCode tableFailure = 0;
    const bool opened = settings->port == kPortFile ? OpenPrintFile(device) : OpenPrinter(device, settings->port);
    if (opened) {
        tableFailure = write(device, PrintBorders(settings->borderStyle));
        // Closing can still wait for the printer or fail on the file, so it comes while the wait
        // is set and before the failure is taken.
        device.PrinterOutput(false);
        device.FileOutput(false);
        device.SetOutputFile("");
    }
    device.SetPrinterWait({});
    // One report after the output is closed: the table's error, else the output's.
    const store::table::TableCode outputFailure = device.TakeFailure();
    if (const auto code = tableFailure ? tableFailure : outputFailure) session::DBFError(code);
    return cmOK;
}

namespace {

std::vector<std::string> ListedNames(const session::DataFileState& file) {
    std::vector<std::string> names;
    const TStringCollection& list = file.open->names;
    for (std::size_t i = 0; i < list.Count(); ++i) names.push_back(list.At(i));
    return names;
}

}  // namespace

std::unique_ptr<TStartPauseDialog> MakePrintProgressDialog(WorkProc work) {
    return std::make_unique<TStartPauseDialog>(TRect(0, 0, 40, 7), "Print Plant List", std::move(work),
                                               Centred("Ensure that the device is ready."), Centred("Printing..."),
                                               Centred("Waiting to continue..."));
}

std::uint16_t PrintProcedure(const session::DataFileState& file, OutputDevice& device) {
    return PrintWithSetup(device, [&file](OutputDevice& out, const views::BorderSet& borders) {
        ListedRecords records;
        // The result is not needed: a failed write has left its code in the device, where
        // PrintWithSetup fetches it.
        PrintPages(out, borders, views::MakeDisplayLabels(file.open->kindList, file.open->kind), ListedNames(file),
                   records.Source(WorkDialogContinue));
        return records.Failure();
    });
}

void PrintPlantList(const session::DataFileState& file, OutputDevice& device) {
    // IsOpen is asked first because the list is reached through file.open.
    if (!file.IsOpen() || file.open->names.Count() == 0) return;
    // The work holds references, so file and device must outlive the dialog.
    session::ExecDialog(MakePrintProgressDialog([&file, &device] { return PrintProcedure(file, device); }));
}

}  // namespace print
