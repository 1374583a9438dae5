// The program-wide state of the table layer, all of it kept in this one module:
//  - the work areas 1 to 33 and the internal one AppendFrom uses, and the selected area;
//  - the settings: SET DELETED (start off), error halting (start on), write-through (off);
//  - the error code of the last operation (error_codes.h) and the message text of the
//    last error;
//  - the fatal handler, called for every error while error halting is on.
// Every table operation starts by setting the error code to 0; the message stays until an
// error replaces it or someone takes it. ResetTableLayer gives tests a clean start.
#pragma once

#include <functional>
#include <string>

#include "store/table/error_codes.h"

namespace store::table {

inline constexpr int kWorkAreaCount = 33;
inline constexpr int kInternalArea = kWorkAreaCount + 1;

[[nodiscard]] TableCode ErrorCode();
const std::string& ErrorMessage();
std::string TakeErrorMessage();  // the message, which is then empty

// Sets the error code and message; with error halting on, calls the fatal handler with
// the code and the (taken) message. The index component reports its errors through this
// too. Returns the code it was given, so that a failing operation can end with
// `return ReportError(...)`; calling it only for the report is as good, so the result may
// be ignored.
TableCode ReportError(TableCode code, std::string message);
void ClearErrorCode();

void SetDeleted(bool on);
bool DeletedFilterOn();
void SetErrorHalt(bool on);
bool ErrorHaltOn();
void SetWriteThrough(bool on);
bool WriteThroughOn();

// The handler must not return when it ends the program; if it does return, the failing
// operation stops as with error halting off. An empty handler restores the default
// (fatal_report.h). Returns the handler that was installed.
using FatalHandler = std::function<void(TableCode code, std::string message)>;
FatalHandler SetFatalHandler(FatalHandler handler);

// Closes every table (with its indexes), then restores the start values of the settings,
// the default handler, error code 0, an empty message and work area 1 selected.
void ResetTableLayer();

}  // namespace store::table
