#include "print/output_device.h"

#include "platform/paths.h"

namespace print {
namespace {

using platform::DosCode;
using platform::PrinterStatus;
using store::table::ReportError;

constexpr std::size_t kFileBufferSize = 1024 * 1024;
constexpr int kPrinterPollMs = 20;  // between two attempts, besides what the PrinterWait waits
constexpr std::string_view kAppendWord = "APPEND";
constexpr std::string_view kCreateError = "Error creating alternate file: ";
constexpr std::string_view kWriteError = "Output error, alternate file: ";

// Leading and trailing blanks removed, inner runs of blanks reduced to one.
std::string SingleBlanks(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

OutputName ParseOutputName(std::string_view name) {
    OutputName result;
    std::string text = SingleBlanks(name);
    const std::size_t blank = text.rfind(' ');
    if (blank != std::string::npos && platform::SameNameCaseBlind(text.substr(blank + 1), kAppendWord)) {
        result.append = true;
        text.resize(blank);
    }
    if (text.empty()) return result;
    if (platform::SplitPath(text).ext.empty()) text += ".TXT";
    result.path = platform::ExpandPath(text);
    if (auto existing = platform::ResolveExisting(result.path)) result.path = *existing;
    return result;
}

OutputDevice::OutputDevice(PrinterWait wait) : wait_(std::move(wait)) {}

OutputDevice::~OutputDevice() { CloseFile(); }

store::table::TableCode OutputDevice::SetOutputFile(std::string_view name) {
    CloseFile();
    const OutputName parsed = ParseOutputName(name);
    if (parsed.path.empty()) return 0;
    path_ = parsed.path;
    appending_ = parsed.append && platform::EntryExists(path_, platform::EntryKind::RegularFile);
    DosCode code = 0;
    if (appending_) {
        writePath_ = path_;
        appendStart_ = -1;  // not known yet: nothing to cut back to
        code = file_.Open(path_, platform::OpenMode::ReadWrite);
        std::int64_t length = 0;
        if (code == 0) code = file_.Size(&length);
        if (code == 0) code = file_.Seek(length);
        if (code == 0) appendStart_ = length;
    } else {
        writePath_ = platform::BesidePath(path_);
        code = platform::RefuseReadOnly(path_);
        if (code == 0) code = file_.Create(writePath_);
    }
    if (code != 0) {
        DiscardFile();
        Report(code, std::string(kCreateError) + path_);
        return code;
    }
    return 0;
}

void OutputDevice::CloseFile() {
    fileOn_ = false;
    if (!file_.IsOpen()) return;
    DosCode code = FlushFile() ? 0 : DosCode{101};
    if (code == 0) code = file_.Commit();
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
        if (lengthKnown && (file_.IsOpen() || file_.Open(path_, platform::OpenMode::ReadWrite) == 0)) {
            static_cast<void>(file_.Truncate(appendStart_));
        }
        static_cast<void>(file_.Close());
    } else {
        static_cast<void>(file_.Close());
        static_cast<void>(platform::RemoveFile(writePath_));  // may not exist
    }
}

bool OutputDevice::FlushFile() {
    if (buffer_.empty()) return true;
    const DosCode code = file_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
    file_.StartWriteBack();  // the disk works on it while the next buffer fills
    return code == 0;
}

bool OutputDevice::WriteFile(std::string_view text) {
    buffer_ += text;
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
    if (!printer_.IsOpen()) return;
    if (!WaitForPrinter([this] { return printer_.Drain(); }, printer_.Drain())) return;
    // A print command that is still at work is waited for like a busy printer.
    PrinterStatus result = PrinterStatus::Ready;
    const auto finish = [this, &result] {
        result = printer_.Finish();
        return result == PrinterStatus::NotSelected ? result : PrinterStatus::Ready;
    };
    if (!WaitForPrinter(finish, finish())) return;
    if (result != PrinterStatus::Ready) {
        Report(kPrinterAborted, "The command of printer LPT" + std::to_string(printerNumber_) + ": ended with an error.");
    }
}

bool OutputDevice::WritePrinter(std::string_view text) {
    if (!printer_.IsOpen() && !WaitForPrinter([this] { return printer_.Open(printerNumber_); }, printer_.Open(printerNumber_)))
        return false;
    return WaitForPrinter([this] { return printer_.Drain(); }, printer_.Write(text));
}

bool OutputDevice::WaitForPrinter(const std::function<PrinterStatus()>& attempt, PrinterStatus status) {
    if (status == PrinterStatus::Ready) return true;
    do {
        if (!wait_ || !wait_(status)) {
            GiveUpPrinter();
            return false;
        }
        printer_.WaitWritable(kPrinterPollMs);
        status = attempt();
    } while (status != PrinterStatus::Ready);
    wait_(PrinterStatus::Ready);  // the wait is over
    return true;
}

void OutputDevice::GiveUpPrinter() {
    printer_.Abandon();
    printerOn_ = false;
    Report(kPrinterAborted, "Program Aborted by User due to Printer Error.");
}

void OutputDevice::Report(store::table::TableCode code, std::string message) {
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
    if (printerOn_) ok = WritePrinter(text) && ok;
    return ok;
}

}  // namespace print
