// SplitAhead: the records of a text file to import, its blocks split by a DelimitedReader
// on a worker thread while the calling thread appends the records of the block before, so
// that splitting and appending overlap. The calling thread still reads the file itself:
// every file operation stays on it, in a fixed order.
//   Give   hands over the file's next block (an empty one: the file's end, for the reader's
//          Finish); at most kBlocksAhead blocks may be handed over and not yet taken
//   Take   the records of the oldest block handed over and not taken, in the file's order,
//          waiting for them; valid until the next Take. Each record tells how many of its
//          values had a character replaced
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

namespace interchange {

class SplitAhead {
public:
    static constexpr std::size_t kBlocksAhead = 4;
    struct Record {
        DelimitedValues values;
        std::int64_t replacedValues = 0;
    };
    struct Records {
        std::vector<Record> records;  // the first `size` hold the block's; the rest keep their strings for reuse
        std::size_t size = 0;
    };

    SplitAhead(char separator, bool utf8);
    SplitAhead(const SplitAhead&) = delete;
    SplitAhead& operator=(const SplitAhead&) = delete;

    void Give(std::string block);
    const Records& Take();

private:
    void Work(const std::stop_token& stop);
    void Split(const std::string& block, Records& records);

    DelimitedReader reader_;  // the worker's alone once it runs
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
