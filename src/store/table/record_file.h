// The records of one open table file, read and written through two buffers:
//  - a read-ahead cache: sequential reads (ascending, each within the last block's length
//    of the one before) fetch a growing block of records (up to about 1 MiB) per read
//    call, random reads fetch just the record asked for, so that a lookup
//    brings no more of the file into the program's memory than its record (a map would
//    keep every page it touched, and the pages the system reads around them);
//  - an append buffer: new records collect in memory and are written out in one call when
//    it is full, on WritePending and on Commit. Writing out puts the record bytes in the
//    file; the header count is the caller's business (FlushDbf), so a failure or a kill
//    never leaves the header counting records that are not in the file.
// Writes over existing records go to the file at once and refresh the cached copy.
// All calls return a DOS code (0 success); a record the file does not hold completely
// gives kUnexpectedEnd.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/dos_error.h"
#include "platform/file.h"
#include "store/table/dbf_layout.h"
#include "store/table/error_codes.h"

namespace store::table {

class RecordFile {
public:
    RecordFile(platform::File file, std::size_t headerLength, std::size_t recordLength, RecordNumber count);

    RecordNumber Count() const { return count_; }
    // The raw bytes of record n (1..Count), valid until the next call on this object. A
    // record of the block read last is handed out here, without a call.
    [[nodiscard]] platform::DosCode Peek(RecordNumber n, const std::uint8_t** raw) {
        if (n < cacheFirst_ || n >= cacheFirst_ + cacheCount_) return PeekOutsideBlock(n, raw);
        lastRead_ = n;
        *raw = cache_.data() + static_cast<std::size_t>(n - cacheFirst_) * recordLength_;
        return platform::kDosOk;
    }
    [[nodiscard]] platform::DosCode Write(RecordNumber n, const std::uint8_t* raw);
    [[nodiscard]] platform::DosCode WriteFlag(RecordNumber n, std::uint8_t flag);
    // Adds a record at the end; it stays in memory until WritePending unless writeOut is
    // set or the buffer is full. When writing it out fails, the record is not added.
    [[nodiscard]] platform::DosCode Append(const std::uint8_t* raw, bool writeOut);
    [[nodiscard]] platform::DosCode WritePending();
    // Drops the records after record n (n at most Count), those in memory and those in the
    // file, and cuts the file right after record n, also of bytes beyond its count.
    [[nodiscard]] platform::DosCode CutBack(RecordNumber n);

    // Every record's raw bytes handed to visit(first, count, records) in blocks read by up
    // to `threads` threads at once (see platform/parallel_read.h: visit runs on them); the
    // records not yet written out come last, on this thread. kUnexpectedEnd when the file
    // no longer holds them all.
    using RecordsVisitor = std::function<void(RecordNumber first, RecordNumber count, const std::uint8_t* records)>;
    [[nodiscard]] platform::DosCode VisitAll(unsigned threads, const RecordsVisitor& visit);

    [[nodiscard]] platform::DosCode WriteAt(std::int64_t offset, const void* bytes, std::size_t n);
    [[nodiscard]] platform::DosCode Commit();  // writes out pending records, then fdatasync
    platform::File& File() { return file_; }
    std::int64_t RecordOffset(RecordNumber n) const {
        return static_cast<std::int64_t>(headerLength_) + (n - 1) * static_cast<std::int64_t>(recordLength_);
    }

private:
    [[nodiscard]] platform::DosCode PeekOutsideBlock(RecordNumber n, const std::uint8_t** raw);
    [[nodiscard]] platform::DosCode Fill(RecordNumber n);
    std::uint8_t* CachedRecord(RecordNumber n);

    platform::File file_;
    std::size_t headerLength_;
    std::size_t recordLength_;
    RecordNumber count_;      // records of the table, pending ones included
    RecordNumber written_;    // records whose bytes are in the file
    std::vector<std::uint8_t> cache_;
    RecordNumber cacheFirst_ = 0;
    RecordNumber cacheCount_ = 0;
    RecordNumber lastRead_ = 0;
    RecordNumber runLength_ = 1;  // records to fetch on the next sequential miss
    std::vector<std::uint8_t> pending_;
};

}  // namespace store::table
