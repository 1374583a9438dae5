#include "workload_log.h"

#include <algorithm>
#include <sstream>

namespace crash {
namespace {

ModelRecord* Live(Model& model, const std::string& name) {
    for (ModelRecord& r : model) {
        if (!r.deleted && r.name == name) return &r;
    }
    return nullptr;
}

}  // namespace

void Apply(const Operation& op, Model& model) {
    ModelRecord* record = Live(model, op.name);
    if (op.verb == "ADD") {
        model.push_back({op.name, op.argument, false});
    } else if (op.verb == "MOD" && record) {
        record->common = op.argument;
    } else if (op.verb == "REN" && record) {
        record->name = op.argument;
    } else if (op.verb == "NEW" && record) {
        model.push_back({op.argument, record->common, false});
    } else if (op.verb == "DEL" && record) {
        record->deleted = true;
    } else if (op.verb == "UND") {
        for (ModelRecord& r : model) r.deleted = false;
    } else if (op.verb == "PACK") {
        std::erase_if(model, [](const ModelRecord& r) { return r.deleted; });
    }
}

std::vector<Operation> ParseLog(const std::string& text) {
    std::vector<Operation> ops;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (in.eof() && !text.ends_with('\n')) break;  // torn by the kill
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "D" && !ops.empty()) {
            ops.back().done = true;
        } else if (tag == "B") {
            Operation op;
            words >> op.verb >> op.name >> op.argument;
            ops.push_back(op);
        }
    }
    return ops;
}

}  // namespace crash
