/*
 * Turns a numeric error code into the text of an error report. TakeDBFErrorReport decides whether
 * there is anything to report, fetches the table layer's waiting message and hands both to
 * ComposeDBFError, which asks DBFErrorText for the phrase of the code. The phrases come from a
 * constant table, with two number ranges as a fallback. Nothing is kept here between calls; the
 * one lasting effect is on the table layer, whose message is taken when a report is made.
 */
#include "store/dbf_error.h"

namespace store {
namespace {

struct CodeText {
    store::table::TableCode code;
    // Views a string literal, so the view that DBFErrorText returns stays valid for the whole run
    // and needs no owner.
    std::string_view text;
};

// The search runs from the front and stops at the first match, so a second entry with the same
// code would compile but never be reached. Order does not matter otherwise. Texts may repeat: 20
// and 14 both give "Unknown Unit".
constexpr CodeText kTexts[] = {
    {1, "Invalid DOS function code"}, {2, "File not found"}, {3, "Path not found"},
    {4, "Too many open files"}, {5, "File access denied"}, {6, "Invalid file handle"},
    {8, "Not enough memory"}, {9, "Memory Block Address Invalid"}, {10, "Environment Invalid"},
    {11, "Format Invalid"}, {12, "Invalid file access code"}, {13, "Data Invalid"},
    {14, "Unknown Unit"}, {15, "Invalid drive number"}, {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"}, {18, "No More Files"}, {19, "Disk Write Protected"},
    {20, "Unknown Unit"}, {21, "Drive Not Ready"}, {22, "Unknown Command"}, {23, "Data Error CRC"},
    {24, "Bad Request Structure Length"}, {25, "Seek Error"}, {26, "Unknown Media Type"},
    {27, "Sector Not Found"}, {28, "Printer Out Of Paper"}, {29, "Write Fault"}, {30, "Read Fault"},
    {31, "General Failure"}, {32, "Sharing Violation"}, {33, "Lock Violation"},
    {34, "Disk Change Invalid"}, {35, "FCB unavailable"}, {36, "Sharing Buffer Exceeded"},
    {50, "Unsupported Network Request"}, {51, "Remote Machine Not Listening"},
    {52, "Duplicate Name On Network"}, {53, "Network Name Not Found"}, {54, "Network Busy"},
    {55, "Device No Longer Exists On Network"}, {56, "NetBios Command Limit Exceeded"},
    {57, "Error In Network Adapter Hardware"}, {58, "Incorrect Response From Network"},
    {59, "Unexpected Network Error"}, {60, "Remote Adapter Incompatible"},
    {100, "Disk read error"}, {101, "Disk write error"}, {102, "File not assigned"},
    {103, "File not open"}, {104, "File not open for input"}, {105, "File not open for output"},
    {106, "Invalid numeric format"}, {150, "Disk write protected"}, {151, "Unknown unit"},
    {152, "Drive not ready"}, {153, "Unknown command"}, {154, "CRC error in data"},
    {155, "Bad drive request structure length"}, {156, "Disk seek error"}, {157, "Unknown media type"},
    {158, "Disk Sector not found"}, {159, "Printer out of paper"}, {160, "Device write fault"},
    {161, "Device read fault"}, {162, "Hardware failure"}, {200, "Division by zero error"},
    {201, "Range check error"}, {202, "Stack overflow error"}, {203, "Heap overflow error"},
    {204, "Invalid pointer operation"}, {205, "Floating point overflow"},
    {206, "Floating point underflow"}, {207, "Invalid floating point operation"},
    {208, "Overlay manager not installed"}, {209, "Overlay file read error"},
    {table::kNotDbase, "Not a dBASE data file"}, {table::kBadFieldDefinition, "Invalid field type encountered"},
    {table::kBadRecordPosition, "Request beyond range"}, {table::kUnexpectedEnd, "End of file found unexpectedly"},
    {table::kFileInUse, "Database already in use"}, {table::kNoTable, "No database in use"},
    {table::kSizeMismatch, "Invalid size"}, {217, "Insufficient memory"}, {218, "Invalid pointer specified"},
    {219, "Cannot duplicate file handle"}, {table::kBadArgument, "Invalid parameter"},
    {table::kIndexNotOpen, "Index file not open"}, {table::kIndexCorrupted, "Corrupted index file"},
    {table::kIndexVersionMismatch, "Index version mismatch"}, {224, "Cyclical relation detected"},
    {225, "Exclusive Use Required"}, {239, "Missing colon in time"},
    {240, "Non-numeric character in time"}, {241, "Invalid time specified"},
    {242, "Negative time specified"}, {243, "TimeDiff result negative"},
    {244, "LPT device number missing"}, {245, "LPT device number out of range"},
    {246, "No print device found"}, {247, "Insufficient number of parameters"},
    {248, "Invalid baud rate"}, {249, "Invalid parity"}, {250, "Invalid word length"},
    {251, "Invalid number of stop bits"}, {252, "Unable to initialize serial port for print spooling"},
    {253, "Not enough memory for spooler buffer"}, {table::kInternalError, "Table layer internal error"},
    {1100, "Not a valid operation on Linked List"}, {1101, "Virtual File Manager Unit not Linked in"},
    {1102, "Virtual File Memory Management Error"},
};

}  // namespace

// Entries in the table win over the ranges below, so a single code inside a range can be given its
// own text by adding it to the table.
std::string_view DBFErrorText(store::table::TableCode code) {
    for (const CodeText& entry : kTexts) {
        if (entry.code == code) return entry.text;
    }
    // Both ends of each range count. 1100 to 1102 lie between the two ranges and get their texts
    // from the table.
    if (code >= 1000 && code <= 1099) return "Memo File Error";
    if (code >= 1200 && code <= 1299) return "Network Error";
    return "Undefined error";
}

// A lone carriage return, with no line feed, parts the two halves. Code 2 with the message "X"
// gives "DBFError:2 File not found", the carriage return, then "X". With an empty message the text
// ends in the carriage return.
std::string ComposeDBFError(store::table::TableCode code, std::string_view message) {
    return "DBFError:" + std::to_string(code) + " " + std::string(DBFErrorText(code)) + "\r" + std::string(message);
}

std::optional<std::string> TakeDBFErrorReport(store::table::TableCode code) {
    // Returns before the message is touched, so asking about a success does not use up a message
    // that is still waiting.
    if (code == 0) return std::nullopt;
    // Taking empties the layer's message, so ask once per failure: a second call with the same
    // code would compose a report without it.
    return ComposeDBFError(code, store::table::TakeErrorMessage());
}

}  // namespace store
