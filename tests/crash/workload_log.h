// The side file of the crash loop's workload: one line "B <operation> <name> <argument>"
// before an operation starts and one line "D" once it has returned, each written with one
// write call, so that a kill leaves whole lines (the last one may be a "B" without its
// "D": the operation in flight).
//   ADD name common    a new record (Add)
//   MOD name common    the record's common name changed (Modify, same name)
//   REN old new        the record renamed (Modify, answer No)
//   NEW old new        a copy of the record under a new name (Modify, answer Yes)
//   DEL name           the record marked deleted (Delete)
//   UND - -            every deleted record recalled (Undelete)
//   PACK - -           the deleted records removed (Pack)
//   REIDX - -          the index rebuilt (Rebuild Index)
//   LIST name -        the Plant List (ListedNames) saved to the new list file name.LST
//   EXPT name -        the Plant List's records exported to the new file name.TXT (tab-
//                      delimited); EXPC to name.CSV (comma-delimited), EXPD to name.DBF
//   PRN - how          the Plant List printed to FILE:, PLANTS.PRN; how is "new" (there was
//                      no such file), "replace" or "append" (the answer to its question)
//   BAK - -            the table copied to PLANTS.DBK (the backup Import offers)
//   IMPT name count    the records ImportedRecords gives appended from IN_name.TXT (tab-
//                      delimited, Import); IMPC from IN_name.CSV, IMPD from IN_name.DBF
//   UFL - whose        Update Field Lists, then the lists saved to PLANTS.HST as at close;
//                      whose is "live" when deleted records are hidden meanwhile, else "all"
// Names and arguments hold no blanks. Every record's family field holds its common name,
// so that Update Field Lists has values to gather.
#pragma once

#include <string>
#include <vector>

#include "store/table/record_view.h"

namespace crash {

struct Operation {
    std::string verb;
    std::string name;
    std::string argument;
    bool done = false;
};

// A record of the model: what the table must hold, in physical order.
struct ModelRecord {
    std::string name;
    std::string common;
    bool deleted = false;
    bool operator==(const ModelRecord&) const = default;
};
using Model = std::vector<ModelRecord>;

// The effect of one operation on the model.
void Apply(const Operation& op, Model& model);

// The lines of a side file, parsed; a torn last line is dropped.
std::vector<Operation> ParseLog(const std::string& text);

// The record not deleted that carries the name, or null.
const ModelRecord* FindLive(const Model& model, const std::string& name);

// The Plant List of LIST, EXP* and PRN: the names of the records not deleted, in byte
// order, as the list keeps them.
std::vector<std::string> ListedNames(const Model& model);

// The records an IMP* operation's file holds, in file order.
Model ImportedRecords(const Operation& op);

// The file (a name in DIR) that an operation writes, or reads for IMP*; empty for none.
std::string FileOf(const Operation& op);

// A model record into a blank table record: its name, its common name and its family.
void FillRecord(store::table::RecordView record, const ModelRecord& from);

}  // namespace crash
