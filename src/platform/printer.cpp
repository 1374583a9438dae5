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

constexpr const char* kShell = "/bin/sh";

bool IsPipe(const std::string& dest) { return !dest.empty() && dest[0] == '|'; }

// The characters of a word that the shell takes as it stands (no quoting, expansion,
// redirection or grouping).
constexpr std::string_view kPlainCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_./+-";

bool IsPlainWord(std::string_view word) {
    return !word.empty() && word.find_first_not_of(kPlainCharacters) == std::string_view::npos;
}

bool IsAssignment(std::string_view word) {
    const std::size_t equals = word.find('=');
    return equals != std::string_view::npos && equals > 0 && IsPlainWord(word.substr(0, equals)) &&
           word.substr(0, equals).find_first_of("./+-") == std::string_view::npos;
}

// The first word of a command line after its NAME=value assignments when it is a plain
// name (the command the shell must find); empty when it is anything else (a subshell, a
// redirection, a quoted or expanded word), which only starting the line can judge.
std::string FirstCommandName(std::string_view line) {
    for (;;) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) return {};
        const std::size_t end = line.find_first_of(" \t", start);
        const std::string_view word = line.substr(start, end == std::string_view::npos ? end : end - start);
        if (!IsAssignment(word)) return IsPlainWord(word) ? std::string(word) : std::string();
        if (end == std::string_view::npos) return {};
        line = line.substr(end);
    }
}

PrinterStatus StatusFromErrno(int err) {
    return (err == ENOSPC || err == EDQUOT || err == EFBIG) ? PrinterStatus::PaperOut : PrinterStatus::IoError;
}

bool SameWord(std::string_view a, std::string_view b) { return UpCaseText(a) == UpCaseText(b); }

constexpr int kFinishPollMs = 10;

}  // namespace

bool ShellCanStart(const std::string& commandLine) {
    if (commandLine.find_first_not_of(" \t") == std::string::npos) return false;
    if (RunQuietly({kShell, "-n", "-c", commandLine}) != 0) return false;
    const std::string name = FirstCommandName(commandLine);
    return name.empty() || RunQuietly({kShell, "-c", "command -v \"$1\"", "sh", name}) == 0;
}

PrinterEncoding EncodingFor(const std::string& destination) {
    if (auto setting = GetEnv("ORVA_LPT_ENCODING")) {
        if (SameWord(*setting, "cp437")) return PrinterEncoding::Cp437;
        if (SameWord(*setting, "utf-8") || SameWord(*setting, "utf8")) return PrinterEncoding::Utf8;
    }
    return IsPipe(destination) ? PrinterEncoding::Utf8 : PrinterEncoding::Cp437;
}

std::string PrinterDestination(int port) {
    if (port < 1 || port > 3) return {};
    if (auto dest = GetEnv("ORVA_LPT" + std::to_string(port)); dest && !dest->empty()) return *dest;
    if (port == 1 && FindOnPath("lp")) return kDefaultPrintCommand;
    return {};
}

PrinterPort::~PrinterPort() { Abandon(); }

PrinterStatus PrinterPort::Ready(int port) {
    const std::string dest = PrinterDestination(port);
    if (dest.empty()) return PrinterStatus::NotSelected;
    if (IsPipe(dest)) return ShellCanStart(dest.substr(1)) ? PrinterStatus::Ready : PrinterStatus::NotSelected;
    // An existing destination must be writable; a new file needs a writable directory.
    // Asking creates nothing.
    if (::access(dest.c_str(), F_OK) == 0) {
        return ::access(dest.c_str(), W_OK) == 0 ? PrinterStatus::Ready : PrinterStatus::NotSelected;
    }
    const std::string dir = SplitPath(dest).dir;
    return ::access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) == 0 ? PrinterStatus::Ready
                                                                       : PrinterStatus::NotSelected;
}

PrinterStatus PrinterPort::Open(int port) {
    Abandon();
    messages_.clear();
    if (Ready(port) != PrinterStatus::Ready) return PrinterStatus::NotSelected;
    const std::string dest = PrinterDestination(port);
    encoding_ = EncodingFor(dest);
    if (!IsPipe(dest)) {
        fd_ = ::open(dest.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        return fd_ >= 0 ? PrinterStatus::Ready : PrinterStatus::NotSelected;
    }
    // A command that stops reading must give a write error, not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    const std::string command = dest.substr(1);  // built before fork: the child must not allocate
    int input[2];
    int messages[2];
    if (::pipe2(input, O_CLOEXEC) != 0) return PrinterStatus::IoError;
    if (::pipe2(messages, O_CLOEXEC) != 0) {
        ::close(input[0]);
        ::close(input[1]);
        return PrinterStatus::IoError;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {input[0], input[1], messages[0], messages[1]}) ::close(fd);
        return PrinterStatus::IoError;
    }
    if (pid == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(messages[1], STDERR_FILENO);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) ::dup2(devnull, STDOUT_FILENO);  // a spooler's "request id is ..."
        std::signal(SIGPIPE, SIG_DFL);
        ::execl(kShell, "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(messages[1]);
    fd_ = input[1];
    messageFd_ = messages[0];
    child_ = pid;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);  // a full pipe must not hang the program
    ::fcntl(messageFd_, F_SETFL, ::fcntl(messageFd_, F_GETFL) | O_NONBLOCK);
    return PrinterStatus::Ready;
}

void PrinterPort::ReadMessages() {
    if (messageFd_ < 0) return;
    char chunk[512];
    for (;;) {
        const ssize_t n = ::read(messageFd_, chunk, sizeof chunk);
        if (n > 0) {
            messages_.append(chunk, static_cast<std::size_t>(n));
            if (messages_.size() > kMaxMessage) messages_.erase(0, messages_.size() - kMaxMessage);
        } else if (n == 0 || errno != EINTR) {
            if (n == 0) CloseMessages();  // the command and all it started have closed it
            return;
        }
    }
}

void PrinterPort::CloseMessages() {
    if (messageFd_ >= 0) ::close(messageFd_);
    messageFd_ = -1;
}

std::string PrinterPort::CommandMessage() const {
    std::string_view text = messages_;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    const std::size_t lineStart = text.find_last_of('\n');
    return std::string(lineStart == std::string_view::npos ? text : text.substr(lineStart + 1));
}

PrinterStatus PrinterPort::Write(std::string_view cp437) {
    if (fd_ < 0) return PrinterStatus::NotSelected;
    pending_ += encoding_ == PrinterEncoding::Utf8 ? Cp437ToUtf8(cp437) : std::string(cp437);
    const PrinterStatus status = Send();
    if (status != PrinterStatus::Ready) return status;
    return pending_.size() > kMaxPending ? PrinterStatus::Busy : PrinterStatus::Ready;
}

PrinterStatus PrinterPort::Drain() {
    if (fd_ < 0) return PrinterStatus::NotSelected;
    const PrinterStatus status = Send();
    if (status != PrinterStatus::Ready) return status;
    return pending_.empty() ? PrinterStatus::Ready : PrinterStatus::Busy;
}

PrinterStatus PrinterPort::Send() {
    ReadMessages();  // a command that writes much on its standard error must not stall on it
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
    pending_.erase(0, done);
    if (status != PrinterStatus::Ready) ReadMessages();  // why it stopped reading, when it said so
    return status;
}

void PrinterPort::WaitWritable(int ms) const {
    if (fd_ < 0) return;
    pollfd p[2] = {{fd_, POLLOUT, 0}, {messageFd_, POLLIN, 0}};
    static_cast<void>(::poll(p, messageFd_ >= 0 ? 2 : 1, ms));  // the next Drain tells what came of it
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
        closeStatus_ = pending_.empty() ? PrinterStatus::Ready : PrinterStatus::IoError;
        pending_.clear();
        if (::close(fd_) != 0 && errno != EINTR) closeStatus_ = StatusFromErrno(errno);
        fd_ = -1;
    }
    if (child_ > 0) {
        int wstatus = 0;
        pid_t done = 0;
        for (;;) {
            ReadMessages();  // while it is read, a command still writing on it can end
            done = ::waitpid(child_, &wstatus, WNOHANG);
            if (done < 0 && errno == EINTR) continue;
            if (done != 0 || !wait) break;
            pollfd p{messageFd_, POLLIN, 0};
            static_cast<void>(::poll(&p, 1, kFinishPollMs));  // no descriptor: only the pause
        }
        if (done == 0) return PrinterStatus::Busy;  // the command is still at work
        if (done < 0 || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) closeStatus_ = PrinterStatus::IoError;
        child_ = -1;
        ReadMessages();
        CloseMessages();  // what a command left running in the background writes is not ours
    }
    const PrinterStatus status = closeStatus_;
    closeStatus_ = PrinterStatus::Ready;
    return status;
}

}  // namespace platform
