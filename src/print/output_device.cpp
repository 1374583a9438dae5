/*
 * Sends text to an output file, a printer port or both, as two switches say. File text gathers in
 * buffer_ and goes out in large blocks; CloseFile flushes it and, unless appending, moves the
 * finished file into place, while DiscardFile undoes the output after a failure. Printer calls
 * that do not succeed at once go through WaitForPrinter, which repeats them until the port is
 * ready or the wait is given up. Failures from both sides pass through Report, which holds the
 * first code for TakeFailure.
 */
#include "print/output_device.h"

#include "platform/codepage.h"
#include "platform/paths.h"

namespace print {
namespace {

using platform::DosCode;
using platform::PrinterStatus;
using store::table::ReportError;

constexpr std::size_t kFileBufferSize = 1024 * 1024;
constexpr int kPrinterPollMs = 20;  // between two attempts, besides what the PrinterWait waits
constexpr std::string_view kCreateError = "Error creating alternate file: ";
constexpr std::string_view kWriteError = "Output error, alternate file: ";

}  // namespace

// The extension is added first, so "LIST" is looked up as LIST.TXT. A path that ResolveExisting
// does not find stays as expanded.
std::string OutputFilePath(std::string_view name) {
    if (name.empty()) return {};
    std::string path(name);
    if (platform::SplitPath(path).ext.empty()) path += ".TXT";
    path = platform::ExpandPath(path);
    return platform::ResolveExisting(path).value_or(path);
}

OutputDevice::OutputDevice(PrinterWait wait, std::chrono::milliseconds busyPatience)
    : wait_(std::move(wait)), busyPatience_(busyPatience) {}

OutputDevice::~OutputDevice() { CloseFile(); }

store::table::TableCode OutputDevice::SetOutputFile(std::string_view name, bool append) {
    // Must come before the fields below change: closing still needs the old file's path_ and
    // appending_.
    CloseFile();
    path_ = OutputFilePath(name);
    if (path_.empty()) return 0;
    // Appending to a file that does not exist yet is handled as a new file.
    appending_ = append && platform::EntryExists(path_, platform::EntryKind::RegularFile);
    writePath_ = appending_ ? path_ : platform::BesidePath(path_);
    appendStart_ = -1;  // not known yet: nothing to cut back to
    // Asked up front because replacing never opens the old file for writing, so a read-only one
    // would not show itself later.
    DosCode code = platform::RefuseReadOnly(path_);
    if (code == 0 && appending_) {
        code = file_.Open(path_, platform::OpenMode::ReadWriteNotLink);
        std::int64_t length = 0;
        if (code == 0) code = file_.Size(&length);
        if (code == 0) code = file_.Seek(length);
        // Set only once the end has been reached; after an earlier failure it stays -1 and
        // DiscardFile cuts nothing.
        if (code == 0) appendStart_ = length;
    } else if (code == 0) {
        code = file_.Create(writePath_);
    }
    if (code != 0) {
        DiscardFile();
        Report(code, std::string(kCreateError) + path_);
        return code;
    }
    return 0;
}

// Each step needs the success of those before it, so the old file is replaced only after the new
// one has been flushed, committed and closed. A failure at any of them ends in DiscardFile.
void OutputDevice::CloseFile() {
    fileOn_ = false;
    if (!file_.IsOpen()) return;
    DosCode code = FlushFile() ? 0 : DosCode{101};
    if (code == 0) code = file_.Commit();
    // Best effort: a new file that keeps default permissions still holds the output.
    if (code == 0 && !appending_ && platform::EntryExists(path_, platform::EntryKind::RegularFile)) {
        (void)file_.TakeModeOf(path_);
    }
    if (code == 0) code = file_.Close();
    if (code == 0 && !appending_) code = platform::ReplaceWithBeside(path_);
    if (code != 0) {
        DiscardFile();
        Report(code, std::string(kWriteError) + path_);
    }
}

void OutputDevice::DiscardFile() {
    fileOn_ = false;
    buffer_.clear();
    if (appending_) {
        // Best effort, the error is reported already: back to the old length, also after
        // a failed close.
        const bool lengthKnown = appendStart_ >= 0;
        // A failed Close may have left the file closed, so it is opened again to be cut.
        if (lengthKnown && (file_.IsOpen() || file_.Open(path_, platform::OpenMode::ReadWriteNotLink) == 0)) {
            static_cast<void>(file_.Truncate(appendStart_));
        }
        static_cast<void>(file_.Close());
    } else {
        static_cast<void>(file_.Close());
        static_cast<void>(platform::RemoveFile(writePath_));  // may not exist
    }
}

// The buffer is emptied even when the write fails; the bytes are not tried again, as both callers
// then discard the file.
bool OutputDevice::FlushFile() {
    if (buffer_.empty()) return true;
    const DosCode code = file_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
    file_.StartWriteBack();  // the disk works on it while the next buffer fills
    return code == 0;
}

bool OutputDevice::WriteFile(std::string_view text) {
    buffer_ += text;
    // Text is held until 1,048,576 bytes are reached: 1,048,570 held and 10 more make 1,048,580,
    // written in one go. A disk error can therefore surface long after the text that met it, or
    // only in CloseFile.
    if (buffer_.size() < kFileBufferSize || FlushFile()) return true;
    DiscardFile();
    Report(101, std::string(kWriteError) + path_);
    return false;
}

void OutputDevice::SelectPrinter(int port) { printerNumber_ = (port >= 1 && port <= 3) ? port : 1; }

bool OutputDevice::PrinterReady(int port) {
    return platform::PrinterPort::Ready((port >= 1 && port <= 3) ? port : 1) == PrinterStatus::Ready;
}

void OutputDevice::PrinterOutput(bool on) {
    if (on) {
        printerOn_ = true;
        return;
    }
    printerOn_ = false;
    // The port is opened by the first write, so with nothing printed there is nothing to finish.
    if (!printer_.IsOpen()) return;
    if (!WaitForPrinter([this] { return printer_.Drain(); }, printer_.Drain())) return;
    // A print command that is still at work is waited for like a busy printer.
    PrinterStatus result = PrinterStatus::Ready;
    // Every result but Busy is passed on as Ready to end the wait; the true one stays in result. A
    // failed command is thus reported once below and not waited for.
    const auto finish = [this, &result] {
        result = printer_.Finish();
        return result == PrinterStatus::Busy ? result : PrinterStatus::Ready;
    };
    if (!WaitForPrinter(finish, finish())) return;
    if (result != PrinterStatus::Ready) {
        const std::string said = CommandMessage();
        Report(kPrinterAborted, "The command of printer LPT" + std::to_string(printerNumber_) +
                                    ": ended with an error." + (said.empty() ? "" : " " + said));
    }
}

bool OutputDevice::WritePrinter(std::string_view text) {
    if (!printer_.IsOpen() &&
        !WaitForPrinter([this] { return printer_.Open(printerNumber_); }, printer_.Open(printerNumber_)))
        return false;
    // The text is handed over once, by Write; the repeats only drain what is pending, so nothing
    // is printed twice.
    return WaitForPrinter([this] { return printer_.Drain(); }, printer_.Write(text));
}

// status is the outcome of a first attempt the caller has already made. With a patience of 1000
// ms, Busy after 400 ms is just polled again, and from 1000 ms on wait_ is asked; any other
// trouble asks at once. Without a wait_, that moment gives up.
bool OutputDevice::WaitForPrinter(const std::function<PrinterStatus()>& attempt, PrinterStatus status) {
    if (status == PrinterStatus::Ready) return true;
    // A busy printer is simply waited for at first; the wait is shown when it stays busy.
    const auto showBusyAt = std::chrono::steady_clock::now() + busyPatience_;
    bool shown = false;
    do {
        if (status != PrinterStatus::Busy || std::chrono::steady_clock::now() >= showBusyAt) {
            if (!wait_ || !wait_(status, CommandMessage())) {
                GiveUpPrinter();
                return false;
            }
            shown = true;
        }
        printer_.WaitWritable(kPrinterPollMs);
        status = attempt();
    } while (status != PrinterStatus::Ready);
    // shown is set only after wait_ has agreed to go on, so wait_ is not empty here.
    if (shown) wait_(PrinterStatus::Ready, {});  // the wait is over
    return true;
}

std::string OutputDevice::CommandMessage() const { return platform::Utf8ToCp437(printer_.CommandMessage()); }

void OutputDevice::GiveUpPrinter() {
    printer_.Abandon();
    // Later writes skip the printer, while file output goes on.
    printerOn_ = false;
    Report(kPrinterAborted, "Program Aborted by User due to Printer Error.");
}

void OutputDevice::Report(store::table::TableCode code, std::string message) {
    // When 101 is followed by 160, TakeFailure gives 101; both still reach ReportError.
    if (failure_ == 0) failure_ = code;
    ReportError(code, std::move(message));
}

store::table::TableCode OutputDevice::TakeFailure() {
    const store::table::TableCode code = failure_;
    failure_ = 0;
    return code;
}

bool OutputDevice::Write(std::string_view text) {
    bool ok = true;
    if (fileOn_) ok = WriteFile(text) && ok;
    // The call stands before "&& ok", so a failed file does not keep the text from the printer.
    if (printerOn_) ok = WritePrinter(text) && ok;
    return ok;
}

}  // namespace print
