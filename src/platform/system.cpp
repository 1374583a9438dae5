/*
 * Wraps the process-level calls of Linux and glibc for the rest of the program: paths, environment
 * lookups, child processes and heap settings. The functions keep no state of their own, but they
 * act on what the whole process shares, such as its current directory and its allocator. Both
 * runners follow one path: fork, put signals back to default in the child, exec, and wait in the
 * parent until the child has ended.
 */
#include "platform/system.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace platform {

std::string ProgramPath() {
    std::vector<char> buf(4096);
    // readlink writes no terminating null, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

std::string CurrentDirectory() {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        // Only ERANGE means the buffer was too small, and it doubles (4096, then 8192); another
        // failure, such as a removed directory, yields the root.
        if (errno != ERANGE) return "/";
        buf.resize(buf.size() * 2);
    }
    std::string dir = buf.data();
    if (dir.back() != '/') dir += '/';
    return dir;
}

DosCode ChangeDirectory(const std::string& path) {
    if (::chdir(path.c_str()) != 0) {
        return errno == ENOENT ? kDosPathNotFound : DosCodeFromErrno(errno, FileOpKind::Open);
    }
    return kDosOk;
}

std::optional<std::string> GetEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> FindOnPath(const std::string& command) {
    if (command.find('/') != std::string::npos) {
        return ::access(command.c_str(), X_OK) == 0 ? std::optional(command) : std::nullopt;
    }
    const std::string path = GetEnv("PATH").value_or("/usr/bin:/bin");
    std::size_t pos = 0;
    // The bound is inclusive so that an empty last element counts: "/bin:" tries /bin at 0, then
    // the current directory at 5, and ends at 6.
    while (pos <= path.size()) {
        auto next = path.find(':', pos);
        if (next == std::string::npos) next = path.size();
        std::string candidate = next > pos ? path.substr(pos, next - pos) : std::string(".");
        candidate += '/';
        candidate += command;
        struct stat st {};
        // Directories usually carry execute permission too, so access alone would accept one.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        pos = next + 1;
    }
    return std::nullopt;
}

std::string CommandInterpreter() {
    auto shell = GetEnv("SHELL");
    return (shell && !shell->empty()) ? *shell : "/bin/sh";
}

int RunQuietly(const std::vector<std::string>& argv) {
    if (argv.empty()) return -1;
    std::vector<char*> args;  // built before fork: the child must not allocate
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(devnull, fd);
        }
        // An ignored signal stays ignored across exec, and opening a pipe printer ignores SIGPIPE
        // in this process.
        std::signal(SIGPIPE, SIG_DFL);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunForeground(const std::string& program) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGQUIT, SIG_DFL);
        std::signal(SIGTSTP, SIG_DFL);
        std::signal(SIGPIPE, SIG_DFL);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // The child exits with 127 when execl fails, so that status becomes -1; a program that itself
    // ends with 127 reads the same.
    if (WIFEXITED(status)) return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
    return -1;
}

void ReleaseFreeMemory() { ::malloc_trim(0); }

void SetUpHeapForLargeTables() {
    constexpr int kHeaps = 4;
    constexpr int kMappedFrom = 4 << 20;
    // A refusal leaves the library's default.
    static_cast<void>(::mallopt(M_ARENA_MAX, kHeaps));
    // Setting the threshold explicitly also stops glibc from adjusting it as large blocks are
    // freed.
    static_cast<void>(::mallopt(M_MMAP_THRESHOLD, kMappedFrom));
}

std::size_t PhysicalMemoryBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for an unknown value, so both are checked before the casts to unsigned.
    return pages > 0 && pageBytes > 0 ? static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageBytes) : 0;
}

}  // namespace platform
