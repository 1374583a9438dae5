// The file writers of the crash loop's workload (the verbs LIST to UFL of workload_log.h),
// each through the code its command runs once its dialogs are answered: list save, export,
// print to FILE:, the backup, import, and Update Field Lists with the lists saved as at
// close. They work on DIR/PLANTS.DBF, open with its index in the selected work area, and
// on the Plant List that the model gives (ListedNames).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "framework/history_block.h"
#include "store/table/layer_state.h"
#include "workload_log.h"

namespace crash {

class FileWriters {
public:
    // recordBuffer: the program's record buffer, the one the open table uses.
    FileWriters(std::string dir, std::span<std::uint8_t> recordBuffer);

    static bool Writes(const Operation& op) { return !FileOf(op).empty(); }
    // The argument of PRN (how the print file is written) and of UFL (whose records count).
    std::string PrintHow(bool appendAnswer) const;
    static std::string ListsWhose();

    // Writes the file an IMP* operation reads; done before the operation is announced.
    [[nodiscard]] store::table::TableCode PrepareImport(const Operation& op) const;
    // The table layer's code (a DOS code for a file operation), 0 for success.
    [[nodiscard]] store::table::TableCode Run(const Operation& op, const Model& model);

private:
    std::string PathOf(const Operation& op) const { return dir_ + "/" + FileOf(op); }
    store::table::TableCode Print(const Operation& op, const Model& model) const;
    store::table::TableCode Import(const Operation& op) const;

    std::string dir_;
    std::span<std::uint8_t> recordBuffer_;
    THistoryBlock lists_;  // the choice lists, as the program's history block keeps them
};

}  // namespace crash
