/*
 * Sends print output to a file, a device or a piped command through one non-blocking descriptor.
 * Open picks destination and encoding, Write converts the text and queues it in pending_, and
 * Send, shared by Write and Drain, passes on what the descriptor accepts. Closing has two stages,
 * the descriptor and then the child process; closeStatus_ holds the first result while Finish is
 * asked again about the second.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/codepage.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace platform {
namespace {

bool IsPipe(const std::string& dest) { return !dest.empty() && dest[0] == '|'; }

// The first word of a pipe destination: the command that must exist.
std::string PipeCommand(const std::string& dest) {
    // The search starts at 1 to pass the bar: "| lp -d x" finds start 2 and end 4 and gives "lp".
    // A bar followed only by blanks gives an empty name, which Ready refuses.
    auto start = dest.find_first_not_of(" \t", 1);
    if (start == std::string::npos) return {};
    auto end = dest.find_first_of(" \t", start);
    return dest.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

PrinterStatus StatusFromErrno(int err) {
    return (err == ENOSPC || err == EDQUOT || err == EFBIG) ? PrinterStatus::PaperOut
                                                            : PrinterStatus::IoError;
}

bool SameWord(std::string_view a, std::string_view b) { return UpCaseText(a) == UpCaseText(b); }

}  // namespace

PrinterEncoding EncodingFor(const std::string& destination) {
    if (auto setting = GetEnv("ORVA_LPT_ENCODING")) {
        if (SameWord(*setting, "cp437")) return PrinterEncoding::Cp437;
        if (SameWord(*setting, "utf-8") || SameWord(*setting, "utf8")) return PrinterEncoding::Utf8;
    }
    return IsPipe(destination) ? PrinterEncoding::Utf8 : PrinterEncoding::Cp437;
}

std::string PrinterDestination(int port) {
    if (port < 1 || port > 3) return {};
    // A variable set to nothing counts as unset, so an empty ORVA_LPT1 still falls through to lp.
    if (auto dest = GetEnv("ORVA_LPT" + std::to_string(port)); dest && !dest->empty()) return *dest;
    if (port == 1 && FindOnPath("lp")) return "|lp";
    return {};
}

PrinterPort::~PrinterPort() { Abandon(); }

PrinterStatus PrinterPort::Ready(int port) {
    const std::string dest = PrinterDestination(port);
    if (dest.empty()) return PrinterStatus::NotSelected;
    if (IsPipe(dest)) {
        const std::string cmd = PipeCommand(dest);
        return (!cmd.empty() && FindOnPath(cmd)) ? PrinterStatus::Ready : PrinterStatus::NotSelected;
    }
    // An existing destination must be writable; a new file needs a writable directory.
    // Asking creates nothing.
    if (::access(dest.c_str(), F_OK) == 0) {
        return ::access(dest.c_str(), W_OK) == 0 ? PrinterStatus::Ready : PrinterStatus::NotSelected;
    }
    // Creating a file needs write and search rights on its folder: "out/list.txt" tests "out/", a
    // bare name tests ".".
    const std::string dir = SplitPath(dest).dir;
    return ::access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) == 0 ? PrinterStatus::Ready
                                                                       : PrinterStatus::NotSelected;
}

PrinterStatus PrinterPort::Open(int port) {
    Abandon();
    if (Ready(port) != PrinterStatus::Ready) return PrinterStatus::NotSelected;
    const std::string dest = PrinterDestination(port);
    encoding_ = EncodingFor(dest);
    if (!IsPipe(dest)) {
        // O_APPEND adds to an existing file instead of overwriting it; with O_NONBLOCK a busy
        // device gives EAGAIN, which leaves the bytes in pending_.
        fd_ = ::open(dest.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        return fd_ >= 0 ? PrinterStatus::Ready : PrinterStatus::NotSelected;
    }
    // A command that stops reading must give a write error, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string command = dest.substr(1);  // built before fork: the child must not allocate
    int fds[2];
    // O_CLOEXEC drops both original ends in the child at exec, leaving it the copy on its stdin. A
    // write end kept there would stop the command from seeing the end of its input.
    if (::pipe2(fds, O_CLOEXEC) != 0) return PrinterStatus::IoError;
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return PrinterStatus::IoError;
    }
    if (pid == 0) {
        ::dup2(fds[0], STDIN_FILENO);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            ::dup2(devnull, STDOUT_FILENO);
            ::dup2(devnull, STDERR_FILENO);
        }
        // An ignored signal stays ignored across exec, so the default is put back for the command.
        std::signal(SIGPIPE, SIG_DFL);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[0]);
    // With the read end closed here, a write after the command has gone fails with EPIPE, which
    // Send reports as IoError.
    fd_ = fds[1];
    child_ = pid;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);  // a full pipe must not hang the program
    return PrinterStatus::Ready;
}

PrinterStatus PrinterPort::Write(std::string_view cp437) {
    if (fd_ < 0) return PrinterStatus::NotSelected;
    pending_ += encoding_ == PrinterEncoding::Utf8 ? Cp437ToUtf8(cp437) : std::string(cp437);
    const PrinterStatus status = Send();
    if (status != PrinterStatus::Ready) return status;
    // The text is already queued when this gives NotSelected, so the caller drains and must not
    // write it again.
    return pending_.size() > kMaxPending ? PrinterStatus::NotSelected : PrinterStatus::Ready;
}

PrinterStatus PrinterPort::Drain() {
    if (fd_ < 0) return PrinterStatus::NotSelected;
    const PrinterStatus status = Send();
    if (status != PrinterStatus::Ready) return status;
    return pending_.empty() ? PrinterStatus::Ready : PrinterStatus::NotSelected;
}

// Writes until pending_ is used up or the descriptor refuses more. A full destination still counts
// as Ready: of 10000 bytes with 4096 taken, 5904 stay for the next call.
PrinterStatus PrinterPort::Send() {
    std::size_t done = 0;
    PrinterStatus status = PrinterStatus::Ready;
    while (done < pending_.size()) {
        const ssize_t w = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (w >= 0) {
            done += static_cast<std::size_t>(w);
        } else if (errno != EINTR) {
            if (errno != EAGAIN && errno != EWOULDBLOCK) status = StatusFromErrno(errno);
            break;
        }
    }
    // Sent bytes are removed even after an error, so a later Drain resumes at the first unsent
    // byte.
    pending_.erase(0, done);
    return status;
}

void PrinterPort::WaitWritable(int ms) const {
    if (fd_ < 0) return;
    pollfd p{fd_, POLLOUT, 0};
    static_cast<void>(::poll(&p, 1, ms));  // the next Drain tells what came of it
}

void PrinterPort::Abandon() {
    pending_.clear();
    // The test matters: kill with -1 would signal every process the user may signal. The command
    // is ended before Close, which waits for it.
    if (child_ > 0) ::kill(child_, SIGTERM);
    static_cast<void>(Close());  // the output is given up: its status no longer matters
}

PrinterStatus PrinterPort::Close() { return Finish(true); }

PrinterStatus PrinterPort::Finish() { return Finish(false); }

PrinterStatus PrinterPort::Finish(bool wait) {
    if (fd_ >= 0) {
        // Bytes still pending are dropped and reported as IoError, so drain first. Once fd_ is -1,
        // a repeated call goes straight to the command.
        closeStatus_ = pending_.empty() ? PrinterStatus::Ready : PrinterStatus::IoError;
        pending_.clear();
        if (::close(fd_) != 0 && errno != EINTR) closeStatus_ = StatusFromErrno(errno);
        fd_ = -1;
    }
    // The descriptor is closed before this wait because a command that reads to the end of its
    // input would not exit while it stayed open.
    if (child_ > 0) {
        int wstatus = 0;
        pid_t done = 0;
        do {
            done = ::waitpid(child_, &wstatus, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done == 0) return PrinterStatus::NotSelected;  // the command is still at work
        if (done < 0 || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) closeStatus_ = PrinterStatus::IoError;
        child_ = -1;
    }
    const PrinterStatus status = closeStatus_;
    closeStatus_ = PrinterStatus::Ready;
    return status;
}

}  // namespace platform
