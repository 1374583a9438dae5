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
// Names and arguments hold no blanks.
#pragma once

#include <string>
#include <vector>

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

}  // namespace crash
