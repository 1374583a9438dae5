#include "store/index/find_many.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/worker_threads.h"

namespace store::index {

namespace {

// Each thread takes at least this many keys: a descent costs a few hundred nanoseconds, a
// thread's start tens of microseconds.
constexpr std::size_t kKeysPerThread = 1024;

}  // namespace

Status FindMany(IndexTree& tree, const KeyOf& keyOf, std::span<store::table::RecordNumber> records,
                unsigned threads) {
    const std::size_t count = records.size();
    std::vector<char> again(count, 0);  // per key: to be looked up again on this thread
    const auto lookUp = [&tree, &keyOf, &records, &again](std::size_t first, std::size_t end) {
        for (std::size_t i = first; i < end; ++i) {
            std::int32_t record = 0;
            if (tree.QuickFirstRecord(keyOf(i), &record)) {
                records[i] = record;
            } else {
                again[i] = 1;
            }
        }
    };
    if (tree.Mapped()) {
        const std::size_t parts = std::clamp<std::size_t>(count / kKeysPerThread, 1, std::max(threads, 1U));
        platform::OnStretches(count, parts,
                              [&lookUp](std::size_t, std::size_t first, std::size_t end) { lookUp(first, end); });
    } else {
        std::fill(again.begin(), again.end(), 1);
    }
    // The workers are joined: their results and marks are seen here.
    for (std::size_t i = 0; i < count; ++i) {
        if (again[i] == 0) continue;
        std::int32_t record = 0;
        if (Status s = tree.FirstRecord(keyOf(i), &record); !s.ok()) return s;
        records[i] = record;
    }
    return Ok();
}

}  // namespace store::index
