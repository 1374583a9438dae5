/*
 * Turns a result code and a message into the report shown when an error halts the program, and
 * carries that halt out. ComposeFatalReport finds the code's wording through FatalReportText,
 * splits the message into lines and counts the rows of the report. DefaultFatalHandler composes
 * the report, writes it to standard error and exits with the status FatalExitCode gives. No state
 * is kept between calls: the code table is constant and a report is built afresh each time.
 */
#include "store/table/fatal_report.h"

#include <cstdio>
#include <cstdlib>

namespace store::table {
namespace {

// The text is a view of a string literal, so FatalReportText can hand it out without a copy and it
// stays valid for the whole run.
struct CodeText {
    TableCode code;
    std::string_view text;
};

// Searched from the front, and the first match wins, so a second entry for a code would never be
// shown. The order is free and gaps are allowed; codes without an entry are dealt with in
// FatalReportText. The texts go into the report exactly as written, trailing blanks included.
constexpr CodeText kTexts[] = {
    {1, "Invalid DOS function code"}, {2, "File not found"}, {3, "Path not found"},
    {4, "Too many open files"}, {5, "File access denied"}, {6, "Invalid file handle"},
    {8, "Not enough memory"}, {9, "Memory block address invalid"}, {10, "Environment invalid"},
    {11, "Format invalid"}, {12, "Invalid file access code"}, {13, "Data invalid"},
    {14, "Unknown unit"}, {15, "Invalid drive number"}, {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"}, {18, "No More Files"}, {19, "Disk write-protected"},
    {20, "Unknown unit"}, {21, "Drive not ready"}, {22, "Unknown command"},
    {23, "CRC error in data"}, {24, "Bad drive request structure length"}, {25, "Disk seek error"},
    {26, "Unknown media type"}, {27, "Disk sector not found"}, {28, "Printer out of paper"},
    {29, "Device write fault"}, {30, "Device read fault"}, {31, "General failure"},
    {32, "File sharing violation"}, {33, "File lock violation"}, {34, "Disk change invalid"},
    {35, "File Control Block unavailable"}, {36, "File sharing buffer overflow"},
    {50, "Unsupported network request"}, {51, "Remote machine not listening"},
    {52, "Duplicate name on network"}, {53, "Network name not found"}, {54, "Network busy"},
    {55, "Device no longer exists on network"}, {56, "Net-Bios command limit exceeded"},
    {57, "Error in network adapter hardware"}, {58, "Incorrect response from network"},
    {59, "Unexpected network error"}, {60, "Remote adapter incompatible"},
    {100, "Disk read error"}, {101, "Disk write error (probable cause: Disk Full)."},
    {102, "File not assigned"}, {103, "File not open"}, {104, "File not open for input"},
    {105, "File not open for output"}, {106, "Invalid numeric format"},
    {150, "Disk write-protected"}, {151, "Unknown unit"}, {152, "Drive not ready"},
    {153, "Unknown command"}, {154, "CRC error in data"}, {155, "Bad drive request structure length"},
    {156, "Disk seek error"}, {157, "Unknown media type"}, {158, "Disk sector not found"},
    {159, "Printer out of paper"}, {160, "Device write fault"}, {161, "Device read fault"},
    {162, "Hardware failure"}, {200, "Division by zero error"}, {201, "Range check error"},
    {202, "Stack overflow error"}, {203, "Heap overflow error"}, {204, "Invalid pointer operation"},
    {205, "Floating point overflow"}, {206, "Floating point underflow"},
    {207, "Invalid floating point operation"}, {208, "Overlay-manager not installed"},
    {209, "Overlay file read error"}, {kNotDbase, "Not a dBASE data file"},
    {kBadFieldDefinition, "Invalid database field type encountered"}, {kBadRecordPosition, "Request beyond range"},
    {kUnexpectedEnd, "End of file found unexpectedly"}, {kFileInUse, "File already in use"},
    {kNoTable, "No database in use"}, {kSizeMismatch, "Invalid size"}, {217, "Insufficient memory"},
    {218, "Invalid pointer specified"}, {219, "Cannot duplicate file handle"}, {kBadArgument, "Invalid parameter"},
    {kIndexNotOpen, "Index file not open"}, {kIndexCorrupted, "Corrupted index file"},
    {kIndexVersionMismatch, "Index version mismatch"},
    {224, "Cyclical relationship detected"}, {225, "Exclusive Use() required"},
    {226, "BROWSE not active"}, {227, "Insufficient disk space "},
    {228, "Unbalanced Push/Pop operation "}, {239, "Missing colon in time"},
    {240, "Non-numeric character in time"}, {241, "Invalid time specified"},
    {242, "Negative time specified"}, {243, "TimeDiff result negative"},
    {kInternalError, "Table layer internal error"}, {1003, "Invalid memo address"}, {1004, "Disk full"},
    {1005, "Memo file write error"}, {1007, "Memo file is already open"},
    {1012, "Insufficient disk space to pack memo file"}, {1017, "Cannot lock memo file"},
    {1018, "Cannot unlock memo file"},
    {1019, "Invalid memo operation: database not open or no memo field in database"},
    {1100, "Not a valid operation on Linked List"}, {1101, "Virtual File Manager Unit not Linked in"},
    {1102, "Virtual File Memory Management Error"}, {1103, "Invalid Operation "},
    {1200, "Record not locked"}, {1201, "File not locked"}, {1202, "Semaphore file error"},
    {1300, "File format not supported"},
};

}  // namespace

std::string_view FatalReportText(TableCode code) {
    for (const CodeText& entry : kTexts) {
        if (entry.code == code) return entry.text;
    }
    // Tested after the table, so the neighbours 1200 to 1202 and 1300 keep their own texts, while
    // 1250, which has no entry, becomes "Network Error".
    if (code >= 1203 && code <= 1299) return "Network Error";
    return "Undefined error";
}

// An empty message still gives one empty line after the three fixed ones: four lines and
// windowRows 6.
FatalReport ComposeFatalReport(TableCode code, std::string_view message) {
    FatalReport report;
    char number[16];
    // Pads to at least three places, so code 5 reads "Error #   5 (File access denied)"; a 16-bit
    // code has at most five digits and fits the array.
    std::snprintf(number, sizeof number, "%3u", static_cast<unsigned>(code));
    report.lines = {"", "Program halted.",
                    "Error # " + std::string(number) + " (" + std::string(FatalReportText(code)) + ")"};
    // Starts at 1 because the text after the last newline is pushed once the loop is over, even
    // when it is empty. "a\nb" counts 2 lines and so gives windowRows 7.
    int messageLines = 1;
    std::string line;
    for (char c : message) {
        if (c == '\n') {
            report.lines.push_back(line);
            line.clear();
            ++messageLines;
        } else {
            line += c;
        }
    }
    // A message that ends in a newline therefore ends in an empty line here.
    report.lines.push_back(line);
    report.windowRows = messageLines + 5;
    return report;
}

// Clamps instead of letting the status be cut to eight bits: 1012 would otherwise arrive as 244
// and look like a different code.
int FatalExitCode(TableCode code) { return code > 255 ? 255 : code; }

// Writes the lines and the rule after a bell and a newline. The prompt is left out, since this
// handler does not wait for a key.
void DefaultFatalHandler(TableCode code, std::string message) {
    const FatalReport report = ComposeFatalReport(code, message);
    std::string text = "\a\n";
    for (const std::string& line : report.lines) text += line + "\n";
    text += report.rule + "\n";
    std::fputs(text.c_str(), stderr);
    // Exit does not return and does not unwind the callers, so their local objects are not
    // destroyed; objects with static storage are, among them the layer's state.
    std::exit(FatalExitCode(code));
}

}  // namespace store::table
