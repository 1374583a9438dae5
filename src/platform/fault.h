// The one seam through which tests make file operations fail, and see what a crash would
// leave. Every file operation of the platform layer (open, create, read, write, seek,
// truncate, commit, rename, delete) first asks CheckFileOp() (a write asks CheckWriteOp()).
// Without anything armed the check costs one branch.
//   FaultPlan        while armed, the k-th operation counted from arming (1-based) fails
//                    with the chosen DOS code, either once or from then on; a write that is
//                    hit may be made short: half its bytes are written, then it fails (a disk
//                    that fills up in the middle of a write).
//   DurabilityJournal  while armed, every write and truncation of a file notes, before it
//                    happens, what it is about to overwrite (the bytes and the file's size) in
//                    a journal file, and every commit (fdatasync) notes that the file's writes
//                    so far are on the disk. DiscardUnsyncedWrites then does to a folder what
//                    a crash of the machine does: each write noted after its file's last
//                    commit is undone, newest first, so the files hold only what was
//                    committed. Creating, renaming and removing files count as done at once.
//   CrashPoint       while armed, the process ends with kCrashPointExit just before its k-th
//                    file operation counted from arming (0: only counts), so that a series of
//                    runs can end a workload at each of its operations in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dos_error.h"

namespace platform {

enum class FaultMode { Once, FromThenOn };
enum class FaultWrite { Whole, Short };

// RAII: arms the seam for its lifetime and disarms it when destroyed.
class FaultPlan {
public:
    FaultPlan(std::uint64_t failAt, DosCode code, FaultMode mode = FaultMode::Once,
              FaultWrite write = FaultWrite::Whole);
    ~FaultPlan();
    FaultPlan(const FaultPlan&) = delete;
    FaultPlan& operator=(const FaultPlan&) = delete;

    std::uint64_t OperationsSeen() const;  // operations counted since arming
    bool Fired() const;                    // at least one operation was made to fail
};

// Counts the operation; returns the code it must fail with, or 0.
[[nodiscard]] DosCode CheckFileOp();
// Counts a write of n bytes; returns the code it must fail with, or 0, and in *allowed how
// many of its bytes are written first (all of them when it does not fail).
[[nodiscard]] DosCode CheckWriteOp(std::size_t n, std::size_t* allowed);

class DurabilityJournal {
public:
    explicit DurabilityJournal(const std::string& path);  // a new, empty journal
    ~DurabilityJournal();
    DurabilityJournal(const DurabilityJournal&) = delete;
    DurabilityJournal& operator=(const DurabilityJournal&) = delete;
    bool Ok() const;  // the journal file could be made
};

// What the platform layer's files tell an armed journal: a write of n bytes at offset (-1:
// the descriptor's position), a truncation to size, and a commit that succeeded.
void NoteWrite(int fd, std::int64_t offset, std::size_t n);
void NoteTruncate(int fd, std::int64_t size);
void NoteCommitted(int fd);

// Undoes in the files of folder dir every write the journal at journalPath holds after its
// file's last commit; false, with the reason, when the journal or a file cannot be handled.
[[nodiscard]] bool DiscardUnsyncedWrites(const std::string& journalPath, const std::string& dir, std::string* failure);

inline constexpr int kCrashPointExit = 86;

class CrashPoint {
public:
    explicit CrashPoint(std::uint64_t at);
    ~CrashPoint();
    CrashPoint(const CrashPoint&) = delete;
    CrashPoint& operator=(const CrashPoint&) = delete;
    std::uint64_t OperationsSeen() const;
};

}  // namespace platform
