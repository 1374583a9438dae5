/*
 * Keeps one process-wide fault plan: the FaultPlan constructor sets it, CheckFileOp counts against
 * it and the destructor resets it. A later plan replaces an earlier one, count included.
 */
#include "platform/fault.h"

namespace platform {
namespace {

// The seam's state: a test arms one plan at a time.
struct Seam {
    bool armed = false;
    std::uint64_t failAt = 0;
    std::uint64_t seen = 0;
    DosCode code = 0;
    FaultMode mode = FaultMode::Once;
    bool fired = false;
};

Seam& TheSeam() {
    static Seam seam;
    return seam;
}

}  // namespace

FaultPlan::FaultPlan(std::uint64_t failAt, DosCode code, FaultMode mode) {
    TheSeam() = Seam{true, failAt, 0, code, mode, false};
}

FaultPlan::~FaultPlan() { TheSeam() = Seam{}; }

std::uint64_t FaultPlan::OperationsSeen() const { return TheSeam().seen; }
bool FaultPlan::Fired() const { return TheSeam().fired; }

DosCode CheckFileOp() {
    Seam& s = TheSeam();
    if (!s.armed) return kDosOk;
    ++s.seen;
    // With failAt 3, Once hits the third operation alone and FromThenOn the third and all later
    // ones.
    const bool hit = s.mode == FaultMode::Once ? s.seen == s.failAt : s.seen >= s.failAt;
    if (!hit) return kDosOk;
    s.fired = true;
    return s.code;
}

}  // namespace platform
