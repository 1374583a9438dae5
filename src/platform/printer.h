// Printer ports LPT1..LPT3. Each port is a destination named by ORVA_LPT1..ORVA_LPT3:
// a device or file path, or "|command" to pipe the output into a command run by /bin/sh.
// Without a setting LPT1 is "|lp" when lp is on the PATH; LPT2 and LPT3 have none.
// The status tells apart what a BIOS printer status told apart, as far as the
// destination can: no destination or one that cannot be opened is "not selected",
// a full file system is "out of paper", any other failing write is an I/O error.
// Opening a pipe destination makes the program ignore SIGPIPE from then on, so that a
// command that stops reading gives a write error instead of ending the program.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

enum class PrinterStatus { Ready, NotSelected, PaperOut, IoError };

// The configured destination of port 1..3, empty when there is none.
std::string PrinterDestination(int port);

class PrinterPort {
public:
    PrinterPort() = default;
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    // Whether port's destination can be opened (a path) or its command exists (a pipe).
    static PrinterStatus Ready(int port);

    PrinterStatus Open(int port);
    PrinterStatus Write(std::string_view bytes);
    // Closes the destination; for a pipe waits for the command and reports its failure.
    PrinterStatus Close();
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    pid_t child_ = -1;
};

}  // namespace platform
