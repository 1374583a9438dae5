// Process surroundings: the program's own path, the current directory, the environment
// and running a command interpreter in the foreground.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos_error.h"

namespace platform {

std::string ProgramPath();       // from /proc/self/exe
std::string CurrentDirectory();  // absolute, with its trailing "/"
[[nodiscard]] DosCode ChangeDirectory(const std::string& path);
std::optional<std::string> GetEnv(const std::string& name);
// Full path of an executable found on PATH, or nothing.
std::optional<std::string> FindOnPath(const std::string& command);
// The user's command interpreter: $SHELL, else /bin/sh.
std::string CommandInterpreter();
// Runs argv[0] with the arguments that follow, its input and output on /dev/null, and
// waits for it: its exit status, or -1 when it could not be started or did not exit.
int RunQuietly(const std::vector<std::string>& argv);
// Runs program (interactive, no arguments) in the foreground and waits for it.
// Returns its exit status, or -1 when it could not be started.
int RunForeground(const std::string& program);
// The machine's physical memory in bytes (0 when the system does not say).
std::size_t PhysicalMemoryBytes();
// Gives the heap's free memory back to the system (after a large data file is closed, the
// freed name list and index cache would otherwise stay with the process).
void ReleaseFreeMemory();
// Sets the heap up for large tables, once at start-up before any thread: the threads of a
// pass share a few heaps, and blocks of 4 MiB and more are mapped on their own. Otherwise
// a heap for every thread and the library's threshold for mapped blocks, which rises as
// large blocks are freed, leave what the passes freed scattered over the heaps, partly in
// use: tens of megabytes at 10^7 records that the trim after Close cannot give back.
void SetUpHeapForLargeTables();

}  // namespace platform
