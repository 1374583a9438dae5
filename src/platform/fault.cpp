/*
 * Keeps three independent pieces of process-wide state, for failing an operation, ending the
 * process at one, and journaling changes, each armed by the constructor of a small object and
 * cleared by its destructor. CheckFileOp counts an operation against the crash point first and the
 * fault plan second. The Note functions append entries to the journal, those for writes and
 * truncations before the change they describe. DiscardUnsyncedWrites later reads such a journal
 * and rolls the files back to their last commit.
 */
#include "platform/fault.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace platform {
namespace {

// The seam's state: a test arms one plan, one journal and one crash point at a time.
struct Seam {
    bool armed = false;
    std::uint64_t failAt = 0;
    std::uint64_t seen = 0;
    DosCode code = 0;
    FaultMode mode = FaultMode::Once;
    FaultWrite write = FaultWrite::Whole;
    bool fired = false;
};

Seam& TheSeam() {
    static Seam seam;
    return seam;
}

struct Stop {
    bool armed = false;
    std::uint64_t at = 0;
    std::uint64_t seen = 0;
};

Stop& TheCrashPoint() {
    static Stop stop;
    return stop;
}

// -1 means that no journal is armed; the Note functions then return at once.
int& JournalDescriptor() {
    static int fd = -1;
    return fd;
}

// One journal entry: a write or truncation of the file (dev, ino) with the size the file
// had and the bytes it overwrote at offset, or a commit of the file.
enum class Entry : std::uint8_t { Write = 'W', Commit = 'C' };
// Goes to the journal as raw memory and is read back the same way, so writer and reader must agree
// on the layout of this struct.
struct EntryHead {
    Entry kind;
    std::uint64_t dev;
    std::uint64_t ino;
    std::int64_t offset;
    std::int64_t oldSize;
    std::uint64_t bytes;  // of the old contents that follow
};

// Appends one entry in one write call, so that a kill leaves whole entries and at most
// one torn last entry, whose change has not begun yet.
void AppendEntry(int fd, Entry kind, std::int64_t offset, std::int64_t end) {
    struct stat st {};
    // Only regular files have contents and a size that can be put back, so other descriptors are
    // passed over.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    EntryHead head{kind, st.st_dev, st.st_ino, offset, st.st_size, 0};
    std::vector<char> entry(sizeof head);
    // Only bytes before the old end are overwritten. Writing 20 bytes at 90 into a file of 100
    // saves 10 bytes; a pure append saves none, as the old size is enough to undo it.
    if (kind == Entry::Write && offset < st.st_size) {
        head.bytes = static_cast<std::uint64_t>(std::min<std::int64_t>(end, st.st_size) - offset);
        entry.resize(sizeof head + head.bytes);
        std::size_t got = 0;
        while (got < head.bytes) {
            // pread leaves the descriptor's position alone, so the write being noted still lands
            // where it should.
            const ssize_t r = ::pread(fd, entry.data() + sizeof head + got, head.bytes - got,
                                      offset + static_cast<std::int64_t>(got));
            if (r <= 0) break;
            got += static_cast<std::size_t>(r);
        }
        head.bytes = got;
        entry.resize(sizeof head + got);
    }
    // The head is copied last because its byte count is final only after the reading.
    std::memcpy(entry.data(), &head, sizeof head);
    // Going on without the entry would let a change happen that could not be undone, so the
    // process ends here.
    if (::write(JournalDescriptor(), entry.data(), entry.size()) != static_cast<ssize_t>(entry.size())) std::_Exit(4);
}

struct JournalRecord {
    EntryHead head;
    std::string old;
};

bool ReadJournal(const std::string& path, std::vector<JournalRecord>* records) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string bytes;
    char block[65536];
    for (ssize_t r; (r = ::read(fd, block, sizeof block)) > 0;) bytes.append(block, static_cast<std::size_t>(r));
    ::close(fd);
    // A head cut off by the end of the journal ends the loop, like the torn contents below.
    for (std::size_t at = 0; at + sizeof(EntryHead) <= bytes.size();) {
        JournalRecord record;
        std::memcpy(&record.head, bytes.data() + at, sizeof record.head);
        at += sizeof record.head;
        if (record.head.bytes > bytes.size() - at) break;  // torn: its change never began
        record.old = bytes.substr(at, record.head.bytes);
        at += record.head.bytes;
        records->push_back(std::move(record));
    }
    return true;
}

using FileKey = std::pair<std::uint64_t, std::uint64_t>;

// Keyed by device and inode, so that a file renamed since its write is still found under its
// present name. Subfolders are not entered, and lstat keeps symbolic links out.
std::map<FileKey, std::string> RegularFilesIn(const std::string& dir) {
    std::map<FileKey, std::string> files;
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return files;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string path = dir + "/" + entry->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files[{st.st_dev, st.st_ino}] = path;
    }
    ::closedir(folder);
    return files;
}

}  // namespace

FaultPlan::FaultPlan(std::uint64_t failAt, DosCode code, FaultMode mode, FaultWrite write) {
    // Replaces the whole state, so counting starts at zero. Plans do not nest: a second one takes
    // over from the first, and the end of either disarms the seam.
    TheSeam() = Seam{true, failAt, 0, code, mode, write, false};
}

FaultPlan::~FaultPlan() { TheSeam() = Seam{}; }

std::uint64_t FaultPlan::OperationsSeen() const { return TheSeam().seen; }
bool FaultPlan::Fired() const { return TheSeam().fired; }

DosCode CheckFileOp() {
    Stop& stop = TheCrashPoint();
    // The count is at least 1 when compared, so a crash point at 0 never matches and merely
    // counts. _Exit runs no destructors, much as a kill would.
    if (stop.armed && ++stop.seen == stop.at) std::_Exit(kCrashPointExit);
    Seam& s = TheSeam();
    if (!s.armed) return kDosOk;
    ++s.seen;
    // With failAt 3, Once hits operation 3 alone, while FromThenOn hits 3, 4, 5 and so on.
    const bool hit = s.mode == FaultMode::Once ? s.seen == s.failAt : s.seen >= s.failAt;
    if (!hit) return kDosOk;
    s.fired = true;
    return s.code;
}

// A write counts as one operation, as it goes through CheckFileOp. A short write of 7 bytes is
// allowed 3 of them, and one of a single byte none.
DosCode CheckWriteOp(std::size_t n, std::size_t* allowed) {
    const DosCode code = CheckFileOp();
    *allowed = code == kDosOk ? n : TheSeam().write == FaultWrite::Short ? n / 2 : 0;
    return code;
}

DurabilityJournal::DurabilityJournal(const std::string& path) {
    JournalDescriptor() = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
}

DurabilityJournal::~DurabilityJournal() {
    if (JournalDescriptor() >= 0) ::close(JournalDescriptor());
    JournalDescriptor() = -1;
}

bool DurabilityJournal::Ok() const { return JournalDescriptor() >= 0; }

void NoteWrite(int fd, std::int64_t offset, std::size_t n) {
    if (JournalDescriptor() < 0) return;
    // The real position has to be looked up before the write moves it, because the entry needs an
    // absolute offset.
    if (offset < 0) offset = ::lseek(fd, 0, SEEK_CUR);
    AppendEntry(fd, Entry::Write, offset, offset + static_cast<std::int64_t>(n));
}

void NoteTruncate(int fd, std::int64_t size) {
    if (JournalDescriptor() < 0) return;
    // With no upper end, everything from size to the old end is saved: cutting 100 bytes to 60
    // keeps 40. A truncation that lengthens the file records just the old size.
    AppendEntry(fd, Entry::Write, size, INT64_MAX);
}

void NoteCommitted(int fd) {
    if (JournalDescriptor() >= 0) AppendEntry(fd, Entry::Commit, 0, 0);
}

bool DiscardUnsyncedWrites(const std::string& journalPath, const std::string& dir, std::string* failure) {
    std::vector<JournalRecord> records;
    // No journal: the workload ended before it was made, so it wrote nothing.
    struct stat st {};
    if (::stat(journalPath.c_str(), &st) != 0 && errno == ENOENT) return true;
    if (!ReadJournal(journalPath, &records)) {
        *failure = "cannot read the journal " + journalPath;
        return false;
    }
    std::map<FileKey, std::size_t> lastCommit;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Stores the index after the commit, which leaves 0 for a file that was never committed.
        // With write, write, commit, write the value is 3, so only the last write is undone.
        if (records[i].head.kind == Entry::Commit) lastCommit[{records[i].head.dev, records[i].head.ino}] = i + 1;
    }
    const std::map<FileKey, std::string> files = RegularFilesIn(dir);
    // Each entry holds the state just before its own change, so overlapping writes come back
    // correctly only when undone from the newest to the oldest.
    for (std::size_t i = records.size(); i-- > 0;) {
        const JournalRecord& r = records[i];
        const FileKey key{r.head.dev, r.head.ino};
        // The lookup inserts 0 for a file without a commit, and then none of its writes is
        // skipped.
        if (r.head.kind == Entry::Commit || i < lastCommit[key]) continue;
        const auto file = files.find(key);
        if (file == files.end()) continue;  // removed since: nothing of it is left to undo
        const int fd = ::open(file->second.c_str(), O_WRONLY | O_CLOEXEC);
        // The size comes first: it cuts off appended bytes or regrows a shortened file, and the
        // saved bytes then fill their old place. An entry without saved bytes writes zero bytes,
        // which matches its length.
        const bool undone =
            fd >= 0 && ::ftruncate(fd, r.head.oldSize) == 0 &&
            ::pwrite(fd, r.old.data(), r.old.size(), r.head.offset) == static_cast<ssize_t>(r.old.size());
        if (fd >= 0) ::close(fd);
        if (!undone) {
            *failure = "cannot undo a write of " + file->second + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

CrashPoint::CrashPoint(std::uint64_t at) { TheCrashPoint() = Stop{true, at, 0}; }
CrashPoint::~CrashPoint() { TheCrashPoint() = Stop{}; }
std::uint64_t CrashPoint::OperationsSeen() const { return TheCrashPoint().seen; }

}  // namespace platform
