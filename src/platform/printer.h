// Printer ports LPT1..LPT3. Each port is a destination named by ORVA_LPT1..ORVA_LPT3:
// a device or file path, or "|command line" to pipe the output into a command line run by
// /bin/sh (redirections, assignments, pipes and subshells included). Without a setting
// LPT1 is kDefaultPrintCommand when lp is on the PATH; LPT2 and LPT3 have none.
// A pipe destination is ready when the shell can start its line (ShellCanStart). What the
// command writes on its standard error is kept: CommandMessage gives its last line, such
// as the spooler's "lp: Error - No default destination.", to show instead of a bare status.
// The status tells apart what a BIOS printer status told apart, as far as the
// destination can: no destination, one that cannot be opened, or one that takes no more
// data for now (a full pipe) is "not selected", a full file system is "out of paper",
// any other failing write (a pipe whose command has exited) is an I/O error.
//
// Text comes in as CP437. A path destination gets it as it is (an old printer's
// character set); a "|command" gets it converted to UTF-8, which Linux commands and the
// print spooler expect, so line graphics print as lines. ORVA_LPT_ENCODING=cp437 or
// =utf-8 overrides the choice for every port.
//
// Writing never blocks: what the destination does not take at once stays pending, and
// Write reports "not selected" once more than kMaxPending bytes wait. The caller then
// waits (WaitWritable, its own keyboard) and calls Drain until it reports Ready.
// Opening a pipe destination makes the program ignore SIGPIPE from then on, so that a
// command that stops reading gives a write error instead of ending the program.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Busy: the printer is selected and at work; it has not taken everything yet (a pipe
// that is full, a print command that is still running). Waited for like a slow printer.
enum class PrinterStatus { Ready, Busy, NotSelected, PaperOut, IoError };
enum class PrinterEncoding { Cp437, Utf8 };

// lp at the print spooler's defaults sets 6 lines an inch and 10 characters an inch within
// half-inch margins: 60 lines on a Letter sheet, 77 columns on A4. A page of the printout
// is up to 64 lines of 78 columns, so the default command asks for 7 lines and 12
// characters an inch (70 by 96 on Letter, 74 by 93 on A4): each page is one sheet.
inline constexpr const char* kDefaultPrintCommand = "|lp -o lpi=7 -o cpi=12";

// Whether /bin/sh can start the command line: the line is not blank, it parses (sh -n),
// and when its first word after any NAME=value assignments is a plain name, the shell
// knows that name (a builtin, a keyword or a program on the PATH). Nothing of the line
// itself is run.
bool ShellCanStart(const std::string& commandLine);

// The configured destination of port 1..3, empty when there is none.
std::string PrinterDestination(int port);
// The encoding a destination gets (see above).
PrinterEncoding EncodingFor(const std::string& destination);

class PrinterPort {
public:
    static constexpr std::size_t kMaxPending = std::size_t{64} * 1024;

    PrinterPort() = default;
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    // Whether port's destination can be opened (a path) or the shell can start its command
    // line (a pipe).
    static PrinterStatus Ready(int port);

    PrinterStatus Open(int port);
    // Queues the text (converted to the port's encoding) and sends what the destination takes.
    PrinterStatus Write(std::string_view cp437);
    // Sends pending bytes; Ready once nothing is pending, Busy while some are.
    PrinterStatus Drain();
    // Waits up to ms for the destination to take more data.
    void WaitWritable(int ms) const;
    bool HasPending() const { return !pending_.empty(); }
    // Closes the destination; for a pipe waits for the command and reports its failure.
    // Finish does the same without waiting: Busy while the command still runs (ask
    // again), then its result. Abandon drops pending bytes and ends the command first.
    PrinterStatus Close();
    PrinterStatus Finish();
    void Abandon();
    bool IsOpen() const { return fd_ >= 0; }
    // The last line that the pipe's command wrote on its standard error since Open, as it
    // wrote it (UTF-8), without the line end; empty when it wrote none.
    std::string CommandMessage() const;

private:
    static constexpr std::size_t kMaxMessage = 4096;  // of the command's standard error, its end kept

    PrinterStatus Send();
    PrinterStatus Finish(bool wait);
    void ReadMessages();  // what the command has written on its standard error so far
    void CloseMessages();

    int fd_ = -1;
    int messageFd_ = -1;
    std::string messages_;
    pid_t child_ = -1;
    PrinterEncoding encoding_ = PrinterEncoding::Cp437;
    std::string pending_;
    PrinterStatus closeStatus_ = PrinterStatus::Ready;  // of the close, until the command has ended
};

}  // namespace platform
