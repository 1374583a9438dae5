// The print output device: a text output with two destinations that are switched on
// independently, an output file and a printer port. Text is CP437 (a printer port may
// convert it, platform/printer.h); nothing is echoed on the screen.
//   SetOutputFile(name, append)  closes any output file first; an empty name only closes.
//       The name is used as it stands (blanks and all), expanded to a full path, and gets
//       ".TXT" when it has no extension (OutputFilePath). Append mode adds to an existing
//       file (or makes it); a symbolic link there is refused (5), not followed;
//       otherwise the output is written beside the file and replaces it only when it is
//       closed, so a failure leaves the old file as it was. A failure in append mode cuts
//       the file back to its old length. A file that may not be written is neither
//       replaced nor appended to (5, access denied). A file that cannot be made reports "Error
//       creating alternate file: " and the path, a failing write "Output error, alternate
//       file: " and the path, both through the table layer's error reporting; then no
//       file is set (after a write failure the device drops further file output).
//   SelectPrinter(n)     port 1..3; any other number gives port 1.
//   PrinterOutput(on)    off sends what is pending and closes the port; a print command
//       that has not ended yet is waited for like a busy printer.
//   PrinterReady(n)      whether port n (1..3, else 1) can be opened.
//   Write                to the file while file output is on, to the printer while printer
//       output is on. A printer that is not fine is waited for through the PrinterWait
//       (shown the status each time, it waits a little and says whether to go on); giving
//       up drops the printer output and reports error 160, "Program Aborted by User due
//       to Printer Error.". A busy printer (a slow pipe command) is first waited for
//       without the PrinterWait, for the device's busy patience, as a slow printer is. A
//       pipe command that ends with a failure reports 160 as well, with the last line that
//       the command wrote on its standard error.
// Destroying the device closes any output file still set, as at program end.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file.h"
#include "platform/printer.h"
#include "store/table/layer_state.h"

namespace print {

std::string OutputFilePath(std::string_view name);

// Shown the status of a printer that is not fine, and what its print command last said on
// its standard error (CP437; empty when nothing); waits a short while and returns false
// when the user gives up. Called once more with Ready when the printer is fine again.
using PrinterWait = std::function<bool(platform::PrinterStatus status, const std::string& commandMessage)>;

inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr store::table::TableCode kPrinterAborted = 160;
inline constexpr std::chrono::milliseconds kBusyPatience{1000};

class OutputDevice {
public:
    explicit OutputDevice(PrinterWait wait = {}, std::chrono::milliseconds busyPatience = kBusyPatience);
    ~OutputDevice();
    OutputDevice(const OutputDevice&) = delete;
    OutputDevice& operator=(const OutputDevice&) = delete;

    void SetPrinterWait(PrinterWait wait) { wait_ = std::move(wait); }

    // 0, or the code that was reported.
    store::table::TableCode SetOutputFile(std::string_view name, bool append = false);
    void FileOutput(bool on) { fileOn_ = on && file_.IsOpen(); }
    bool HasOutputFile() const { return file_.IsOpen(); }
    const std::string& OutputPath() const { return path_; }

    void SelectPrinter(int port);
    void PrinterOutput(bool on);
    static bool PrinterReady(int port);

    // The first code reported since the last call, or 0: the table layer's own code is
    // reset by the next table operation, so the caller reads it here.
    store::table::TableCode TakeFailure();

    // False when a destination failed on this write.
    bool Write(std::string_view text);
    bool WriteLine(std::string_view text = {}) { return Write(std::string(text) + std::string(kLineEnd)); }

private:
    bool WriteFile(std::string_view text);
    bool FlushFile();
    bool WritePrinter(std::string_view text);
    // Waits while the printer's status is not Ready; false when the user gave up.
    bool WaitForPrinter(const std::function<platform::PrinterStatus()>& attempt, platform::PrinterStatus status);
    void GiveUpPrinter();
    std::string CommandMessage() const;  // the port's, in CP437
    void Report(store::table::TableCode code, std::string message);
    void CloseFile();
    void DiscardFile();

    PrinterWait wait_;
    std::chrono::milliseconds busyPatience_;
    store::table::TableCode failure_ = 0;
    platform::File file_;
    std::string path_;  // the output file's name
    std::string writePath_;  // where the bytes go: path_, or the file beside it that replaces it
    bool appending_ = false;  // to an existing file, from appendStart_
    std::int64_t appendStart_ = -1;  // the old length, once known
    bool fileOn_ = false;
    std::string buffer_;
    int printerNumber_ = 1;
    bool printerOn_ = false;
    platform::PrinterPort printer_;
};

}  // namespace print
