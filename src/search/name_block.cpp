#include "search/name_block.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/blanks.h"
#include "platform/parallel_read.h"
#include "platform/worker_threads.h"

namespace search {
namespace {

// A group smaller than the 256 buckets of a radix pass is sorted faster by comparison.
constexpr std::size_t kSmallGroup = 256;
constexpr std::size_t kThreadedEntries = 65536;  // below this a thread costs more than it saves

std::uint64_t BigEndian(const char* bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
    return value;
}

}  // namespace

NameBlock::Part::Part() : buckets_(std::make_unique<std::array<Bucket, 256>>()) {}
NameBlock::Part::~Part() = default;
NameBlock::Part::Part(Part&&) noexcept = default;
NameBlock::Part& NameBlock::Part::operator=(Part&&) noexcept = default;

void NameBlock::Part::Add(std::string_view stored) {
    (*buckets_)[static_cast<std::uint8_t>(stored.empty() ? ' ' : stored.front())].Add(stored);
    ++count_;
}

void NameBlock::Bucket::Add(std::string_view stored) {
    const std::string_view name = platform::TrimBlanksRight(stored);
    Entry& entry = entries.emplace_back();
    entry.place = text.size() << kLengthBits | name.size();
    text += name;
    if (stored.size() >= kHeadBytes) {  // the field's own trailing blanks are the padding
        for (std::size_t w = 0; w < kHeadWords; ++w) entry.head[w] = BigEndian(stored.data() + 8 * w);
    } else {
        LoadHead(&entry, 0);
    }
}

void NameBlock::Append(Part part) {
    for (std::size_t b = 0; b < 256; ++b) {
        if (!(*part.buckets_)[b].entries.empty()) buckets_[b].pieces.push_back(std::move((*part.buckets_)[b]));
    }
    count_ += part.count_;
}

void NameBlock::Bucket::Join() {
    std::size_t count = entries.size();
    std::size_t bytes = text.size();
    for (const Bucket& piece : pieces) {
        count += piece.entries.size();
        bytes += piece.text.size();
    }
    entries.reserve(count);
    text.reserve(bytes);
    for (Bucket& piece : pieces) {
        const std::uint64_t shift = std::uint64_t{text.size()} << kLengthBits;
        for (const Entry& e : piece.entries) entries.push_back({e.head, e.place + shift});
        text += piece.text;
        piece = Bucket();  // its memory goes as soon as it has joined
    }
    pieces.clear();
}

std::string_view NameBlock::Bucket::Text(const Entry& e) const {
    return std::string_view(text).substr(e.place >> kLengthBits, e.place & kLengthMask);
}

void NameBlock::Bucket::LoadHead(Entry* e, std::size_t from) const {
    const std::string_view name = Text(*e);
    std::array<char, kHeadBytes> head;
    head.fill(' ');
    if (from < name.size()) name.copy(head.data(), kHeadBytes, from);
    for (std::size_t w = 0; w < kHeadWords; ++w) e->head[w] = BigEndian(head.data() + 8 * w);
}

// A bucket with more than two threads' shares of the names would hold the rest up: those are
// sorted first, on every thread, one after the other. The other buckets are sorted in byte
// order by the helper threads, each taking the next one still waiting, while this thread
// gives out the sorted ones in order: until the next one to give is sorted, it sorts the
// next waiting one itself, and waits only when no bucket is left waiting. (At about one thread's share a bucket sorts
// faster on a thread of its own beside the others, since the names of one first byte often share their next bytes too,
// which leaves its passes on every thread little to share out.)
void NameBlock::SortAndGive(std::size_t most, const std::function<bool(std::span<const std::string_view> run)>& give) {
    const std::size_t count = Count();
    const std::size_t threads = count >= kThreadedEntries ? platform::PassThreads() : 1;
    enum class Stage { Waiting, Taken, Sorted };
    std::array<Stage, 256> stages;
    stages.fill(Stage::Waiting);
    for (std::size_t b = 0; b < 256; ++b) {
        Bucket& bucket = buckets_[b];
        if (threads > 1 && bucket.Size() * threads > 2 * count) {
            bucket.Join();
            bucket.SortFrom(bucket.entries, 0, threads);
            bucket.LayOutInOrder();
            stages[b] = Stage::Sorted;
        }
    }
    std::mutex guard;
    std::condition_variable sorted;
    std::size_t nextWaiting = 0;  // no bucket before it is still waiting
    bool stopped = false;
    // Takes the next waiting bucket (from `from` on) under the guard; 256 when there is none.
    const auto take = [&](std::size_t from) {
        std::size_t b = from;
        while (b < 256 && stages[b] != Stage::Waiting) ++b;
        if (b < 256) stages[b] = Stage::Taken;
        return b;
    };
    const auto sortBucket = [&](std::size_t b) {
        buckets_[b].Join();
        buckets_[b].SortFrom(buckets_[b].entries, 0);
        buckets_[b].LayOutInOrder();
        const std::lock_guard<std::mutex> hold(guard);
        stages[b] = Stage::Sorted;
        sorted.notify_all();
    };
    const auto help = [&] {
        for (;;) {
            std::size_t b = 256;
            {
                const std::lock_guard<std::mutex> hold(guard);
                if (!stopped) b = nextWaiting = take(nextWaiting);
            }
            if (b == 256) return;
            sortBucket(b);
        }
    };
    std::vector<std::jthread> helpers;  // joined when they leave this scope
    for (std::size_t t = 1; t < threads; ++t) platform::StartOrRun(helpers, help);
    std::vector<std::string_view> run;
    run.reserve(most);
    const auto handOut = [&run, &give] {
        const bool more = run.empty() || give(run);
        run.clear();
        return more;
    };
    for (std::size_t b = 0; b < 256 && !stopped; ++b) {
        // Until bucket b is sorted, this thread sorts the next waiting one (b itself when no
        // helper has taken it), and waits only when none is left.
        for (std::unique_lock<std::mutex> hold(guard); stages[b] != Stage::Sorted;) {
            const std::size_t next = stages[b] == Stage::Waiting ? take(b) : (nextWaiting = take(nextWaiting));
            if (next == 256) {
                sorted.wait(hold, [&] { return stages[b] == Stage::Sorted; });
                break;
            }
            hold.unlock();
            sortBucket(next);
            hold.lock();
        }
        Bucket& bucket = buckets_[b];
        bool more = true;
        for (auto e = bucket.entries.begin(); e != bucket.entries.end() && more; ++e) {
            run.push_back(bucket.Text(*e));
            if (run.size() == most) more = handOut();
        }
        if (more) more = handOut();
        count_ -= bucket.entries.size();
        bucket = Bucket{};
        if (!more) {
            const std::lock_guard<std::mutex> hold(guard);
            stopped = true;
        }
    }
}

void NameBlock::Bucket::LayOutInOrder() {
    std::string sorted;
    sorted.reserve(text.size());
    for (Entry& e : entries) {
        const std::string_view name = Text(e);
        e.place = std::uint64_t{sorted.size()} << kLengthBits | name.size();
        sorted += name;
    }
    text = std::move(sorted);
}

void NameBlock::Bucket::SortFrom(std::span<Entry> entries, std::size_t from, std::size_t threads) {
    while (entries.size() > 1) {
        std::array<std::uint64_t, kHeadWords> differ{};
        for (const Entry& e : entries) {
            for (std::size_t w = 0; w < kHeadWords; ++w) differ[w] |= e.head[w] ^ entries.front().head[w];
        }
        const auto word = std::find_if(differ.begin(), differ.end(), [](std::uint64_t bits) { return bits != 0; });
        if (word == differ.end()) {
            from += kHeadBytes;
            if (from >= 1u << kLengthBits) return;  // equal names
            for (Entry& e : entries) LoadHead(&e, from);
            continue;
        }
        if (entries.size() < kSmallGroup) {
            std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.head < b.head; });
            for (auto run = entries.begin(); run != entries.end();) {
                const auto end =
                    std::find_if(run, entries.end(), [&run](const Entry& e) { return e.head != run->head; });
                SortFrom({run, end}, from);
                run = end;
            }
            return;
        }
        const auto w = static_cast<std::size_t>(word - differ.begin());
        const int shift = 56 - std::countl_zero(*word) / 8 * 8;
        const auto byteAt = [w, shift](const Entry& e) { return static_cast<std::uint8_t>(e.head[w] >> shift); };
        std::array<std::size_t, 257> starts{};
        for (const Entry& e : entries) ++starts[byteAt(e) + 1u];
        for (std::size_t b = 0; b < 256; ++b) starts[b + 1] += starts[b];
        std::array<std::size_t, 256> next;
        std::copy(starts.begin(), starts.end() - 1, next.begin());
        for (std::size_t b = 0; b < 256; ++b) {
            while (next[b] < starts[b + 1]) {
                const std::uint8_t c = byteAt(entries[next[b]]);
                if (c == b) {
                    ++next[b];
                } else {
                    std::swap(entries[next[b]], entries[next[c]++]);
                }
            }
        }
        const auto sortBuckets = [this, entries, from, &starts](std::size_t first, std::size_t end) {
            for (std::size_t b = first; b < end; ++b) SortFrom(entries.subspan(starts[b], starts[b + 1] - starts[b]), from);
        };
        if (threads <= 1) {
            sortBuckets(0, 256);
            return;
        }
        std::vector<std::jthread> workers;  // joined when they leave this scope
        for (std::size_t first = 0, b = 0; b < 256; ++b) {
            if (b == 255 || starts[b + 1] - starts[first] >= entries.size() / threads) {
                platform::StartOrRun(workers, [&sortBuckets, first, end = b + 1] { sortBuckets(first, end); });
                first = b + 1;
            }
        }
        return;
    }
}

}  // namespace search
