// The one seam through which tests make file operations fail.
// Every file operation of the platform layer (open, create, read, write, seek, truncate,
// commit, rename, delete) first asks CheckFileOp(); while a FaultPlan is armed, the k-th
// operation counted from arming (1-based) fails with the chosen DOS code, either once or
// from then on. Without a plan the check costs one branch.
#pragma once

#include <cstdint>

#include "platform/dos_error.h"

namespace platform {

enum class FaultMode { Once, FromThenOn };

// RAII: arms the seam for its lifetime and disarms it when destroyed.
class FaultPlan {
public:
    FaultPlan(std::uint64_t failAt, DosCode code, FaultMode mode = FaultMode::Once);
    ~FaultPlan();
    FaultPlan(const FaultPlan&) = delete;
    FaultPlan& operator=(const FaultPlan&) = delete;

    std::uint64_t OperationsSeen() const;  // operations counted since arming
    bool Fired() const;                    // at least one operation was made to fail
};

// Counts the operation; returns the code it must fail with, or 0.
[[nodiscard]] DosCode CheckFileOp();

}  // namespace platform
