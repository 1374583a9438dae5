/*
 * Serves record reads and writes by splitting the table at written_: records 1..written_ are in
 * the file, and those from written_ + 1 to count_ lie in pending_. Reads and overwrites test that
 * boundary first and go either to memory or to the file. The cache holds records from the file
 * part only, so moving a record from pending_ to the file needs no cache update. pending_ holds
 * exactly count_ - written_ records, and each change of either counter has to keep that true.
 */
#include "store/table/record_file.h"

#include <algorithm>
#include <cstring>

#include "platform/parallel_read.h"

namespace store::table {
namespace {

// Bounds a sequential read and a parallel block, and is the size at which pending_ is written out.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

}  // namespace

// All count records are taken to be in the file already, so pending_ starts empty. recordLength
// must not be 0, as it is used as a divisor.
RecordFile::RecordFile(platform::File file, std::size_t headerLength, std::size_t recordLength, RecordNumber count)
    : file_(std::move(file)),
      headerLength_(headerLength),
      recordLength_(recordLength),
      count_(count),
      written_(count) {}

std::uint8_t* RecordFile::CachedRecord(RecordNumber n) {
    if (n < cacheFirst_ || n >= cacheFirst_ + cacheCount_) return nullptr;
    return cache_.data() + static_cast<std::size_t>(n - cacheFirst_) * recordLength_;
}

// Needs n in 1..written_. Reading upward from record 1 fetches 2 records, then 4 at record 3, then
// 8 at record 7, up to maxRun; a jump drops back to 1.
platform::DosCode RecordFile::Fill(RecordNumber n) {
    const auto maxRun = static_cast<RecordNumber>(std::max<std::size_t>(1, kBlockBytes / recordLength_));
    // Ascending reads close together (within the last block's length) count as sequential,
    // so that a list of records sorted by number is read in large blocks despite its gaps.
    const bool sequential = n > lastRead_ && n - lastRead_ <= runLength_;
    runLength_ = sequential ? std::min(runLength_ * 2, maxRun) : 1;
    const RecordNumber wanted = std::min(runLength_, written_ - n + 1);
    cache_.resize(static_cast<std::size_t>(wanted) * recordLength_);
    // Emptied before the read, because cache_ is about to be overwritten and a failed read must
    // not leave the old range valid.
    cacheCount_ = 0;
    std::size_t got = 0;
    if (platform::DosCode rc = file_.ReadAt(RecordOffset(n), cache_.data(), cache_.size(), &got)) return rc;
    cacheFirst_ = n;
    // The division drops a record the file holds only in part.
    cacheCount_ = static_cast<RecordNumber>(got / recordLength_);
    return cacheCount_ == 0 ? kUnexpectedEnd : platform::kDosOk;
}

platform::DosCode RecordFile::PeekOutsideBlock(RecordNumber n, const std::uint8_t** raw) {
    if (n > written_) {
        *raw = pending_.data() + static_cast<std::size_t>(n - written_ - 1) * recordLength_;
        return platform::kDosOk;
    }
    if (platform::DosCode rc = Fill(n)) return rc;
    // Set after Fill, which needs the previous position to tell a sequential read from a jump.
    lastRead_ = n;
    *raw = CachedRecord(n);
    return platform::kDosOk;
}

platform::DosCode RecordFile::VisitAll(unsigned threads, const RecordsVisitor& visit) {
    const std::size_t perBlock = std::max<std::size_t>(1, kBlockBytes / recordLength_);
    bool whole = true;
    const platform::DosCode rc = platform::ReadInParallel(
        file_, RecordOffset(1), static_cast<std::size_t>(written_) * recordLength_, perBlock * recordLength_, threads,
        [&](std::int64_t offset, const std::uint8_t* bytes, std::size_t n) {
            // With 100-byte records a block holds 10485 of them, so the block 1048500 bytes past
            // record 1 starts at record 10486.
            const auto first = static_cast<RecordNumber>((offset - RecordOffset(1)) / static_cast<std::int64_t>(recordLength_)) + 1;
            visit(first, static_cast<RecordNumber>(n / recordLength_), bytes);
        },
        &whole);
    if (rc != platform::kDosOk) return rc;
    if (!whole) return kUnexpectedEnd;
    if (count_ > written_) visit(written_ + 1, count_ - written_, pending_.data());
    return platform::kDosOk;
}

platform::DosCode RecordFile::Write(RecordNumber n, const std::uint8_t* raw) {
    if (n > written_) {
        std::memcpy(pending_.data() + static_cast<std::size_t>(n - written_ - 1) * recordLength_, raw, recordLength_);
        return platform::kDosOk;
    }
    if (platform::DosCode rc = file_.WriteAt(RecordOffset(n), raw, recordLength_)) return rc;
    // Reached only once the file has the new bytes, so a failed write leaves the cached copy as it
    // was.
    if (std::uint8_t* cached = CachedRecord(n)) std::memcpy(cached, raw, recordLength_);
    return platform::kDosOk;
}

platform::DosCode RecordFile::WriteFlag(RecordNumber n, std::uint8_t flag) {
    if (n > written_) {
        pending_[static_cast<std::size_t>(n - written_ - 1) * recordLength_] = flag;
        return platform::kDosOk;
    }
    if (platform::DosCode rc = file_.WriteAt(RecordOffset(n), &flag, 1)) return rc;
    if (std::uint8_t* cached = CachedRecord(n)) cached[0] = flag;
    return platform::kDosOk;
}

platform::DosCode RecordFile::Append(const std::uint8_t* raw, bool writeOut) {
    pending_.insert(pending_.end(), raw, raw + recordLength_);
    // Raised before WritePending, which copies count_ into written_. On failure only this record
    // is taken back; earlier pending ones stay for the next attempt.
    ++count_;
    if (!writeOut && pending_.size() < kBlockBytes) return platform::kDosOk;
    if (platform::DosCode rc = WritePending()) {
        pending_.resize(pending_.size() - recordLength_);  // this record was not added
        --count_;
        return rc;
    }
    // A full block: the disk starts on it while the next one fills, so that the commit
    // that follows a long run of appends has little left to wait for.
    if (!writeOut) file_.StartWriteBack();
    return platform::kDosOk;
}

platform::DosCode RecordFile::WritePending() {
    if (pending_.empty()) return platform::kDosOk;
    if (platform::DosCode rc = file_.WriteAt(RecordOffset(written_ + 1), pending_.data(), pending_.size())) return rc;
    written_ = count_;
    pending_.clear();
    return platform::kDosOk;
}

platform::DosCode RecordFile::CutBack(RecordNumber n) {
    // Uses written_ before it is lowered below. With 100 records written and 5 pending, cutting to
    // 103 keeps 3 pending, and cutting to 80 keeps none.
    pending_.resize(static_cast<std::size_t>(n > written_ ? n - written_ : 0) * recordLength_);
    count_ = n;
    written_ = std::min(written_, n);
    cacheCount_ = 0;
    return file_.Truncate(RecordOffset(written_ + 1));
}

// Goes past both buffers and does not refresh the cache, so it suits bytes outside the records.
platform::DosCode RecordFile::WriteAt(std::int64_t offset, const void* bytes, std::size_t n) {
    return file_.WriteAt(offset, bytes, n);
}

platform::DosCode RecordFile::Commit() {
    if (platform::DosCode rc = WritePending()) return rc;
    return file_.Commit();
}

}  // namespace store::table
