// SplitAhead: the records of a text file to import, its blocks split by a DelimitedReader
// and each record's buffer filled (in the table's layout) on a worker thread while the
// calling thread appends the records of the block before, so that the two overlap. The
// calling thread still reads the file and does all table work: every file operation stays
// on it, in a fixed order. A record's buffer is the cleared record with the values set in
// field order, the plant name cut to its field's width and then trimmed at both ends (a
// name with blanks before it could never be found through the index).
//   Give   hands over the file's next block (an empty one: the file's end, for the reader's
//          Finish); at most kBlocksAhead blocks may be handed over and not yet taken
//   Take   the records of the oldest block handed over and not taken, in the file's order,
//          waiting for them; valid until the next Take. Each record holds its buffer
//          (layout.bufferSize bytes) and how many of its values had a character replaced
// Without a worker thread (none could be started), Give splits the block at once: the
// records are the same. The worker is stopped and joined when SplitAhead is destroyed,
// whatever was taken.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "interchange/delimited_reader.h"
#include "store/table/dbf_layout.h"

namespace interchange {

class SplitAhead {
public:
    static constexpr std::size_t kBlocksAhead = 4;
    struct Record {
        std::vector<std::uint8_t> buffer;
        std::int64_t replacedValues = 0;
    };
    struct Records {
        std::vector<Record> records;  // the first `size` hold the block's; the rest are kept for reuse
        std::size_t size = 0;
    };

    // layout: the table's, unchanged while SplitAhead lives.
    SplitAhead(char separator, bool utf8, const store::table::TableLayout& layout);
    SplitAhead(const SplitAhead&) = delete;
    SplitAhead& operator=(const SplitAhead&) = delete;

    void Give(std::string block);
    const Records& Take();

private:
    void Work(const std::stop_token& stop);
    void Split(const std::string& block, Records& records);

    DelimitedReader reader_;  // the worker's alone once it runs
    const store::table::TableLayout& layout_;
    std::vector<std::uint8_t> cleared_;  // the cleared record buffer
    std::int64_t replacedBefore_ = 0;
    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<std::string> blocks_;  // handed over, not yet split
    std::deque<Records> split_;  // split, not yet taken
    std::vector<Records> spare_;  // taken before, for reuse
    Records taken_;
    std::jthread worker_;  // last: stopped and joined before the rest goes
};

}  // namespace interchange
