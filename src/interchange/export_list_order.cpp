/*
 * Gives every line a fixed place in one buffer before any copying starts, so gatherers fill their
 * pieces without a lock while the calling thread writes them in order. The two sides share next,
 * which hands out each piece once, and ready, one flag per piece that the writer waits on.
 */
#include "interchange/export_list_order.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/file.h"
#include "platform/parallel_read.h"
#include "platform/worker_threads.h"

namespace interchange {
namespace {

using store::table::TableCode;

constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

// A run of names whose lines lie one after another in the gathered text.
struct Piece {
    std::size_t firstName = 0;
    // One past the last name.
    std::size_t endName = 0;
    std::size_t at = 0;  // where its text starts
    std::size_t length = 0;
};

std::vector<Piece> PiecesOf(std::span<const std::string_view> lines) {
    std::vector<Piece> pieces;
    Piece piece;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        piece.length += lines[i].size();
        // A line is never split, so a piece can exceed kPieceBytes. Three lines of 600,000 bytes
        // give names 0 to 1 at offset 0 with 1,200,000 bytes, then name 2 alone at offset
        // 1,200,000, closed because it is the last.
        if (piece.length >= kPieceBytes || i + 1 == lines.size()) {
            piece.endName = i + 1;
            pieces.push_back(piece);
            piece = {i + 1, 0, piece.at + piece.length, 0};
        }
    }
    return pieces;
}

}  // namespace

TableCode WriteInListOrder(std::span<const std::string_view> lines, platform::File& out,
                           const std::function<void(std::size_t written)>& written) {
    const std::vector<Piece> pieces = PiecesOf(lines);
    if (pieces.empty()) return 0;
    const auto text = std::make_unique_for_overwrite<char[]>(pieces.back().at + pieces.back().length);
    std::vector<std::atomic<bool>> ready(pieces.size());
    std::atomic<std::size_t> next{0};
    const auto gather = [&] {
        for (std::size_t p = next++; p < pieces.size(); p = next++) {
            char* to = text.get() + pieces[p].at;
            for (std::size_t i = pieces[p].firstName; i < pieces[p].endName; ++i) {
                to = std::copy(lines[i].begin(), lines[i].end(), to);
            }
            // Pairs with the acquire in the writer's wait, so the copied bytes are visible before
            // the piece is written.
            ready[p].store(true, std::memory_order_release);
            ready[p].notify_one();
        }
    };
    // Must stay declared after text, ready and next: it is destroyed first, so the threads end
    // before the memory they use is freed.
    std::vector<std::jthread> gatherers;  // joined when they leave this scope, after a failure too
    if (pieces.size() == 1) {
        gather();
    } else {
        const auto threads = static_cast<std::size_t>(platform::PassThreads());
        for (std::size_t t = 0; t < std::min(threads, pieces.size()); ++t) platform::StartOrRun(gatherers, gather);
    }
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        ready[p].wait(false, std::memory_order_acquire);
        if (TableCode rc = out.Write(text.get() + pieces[p].at, pieces[p].length)) return rc;
        out.StartWriteBack();  // the disk works on it while the next piece is written
        if (written) {
            for (std::size_t i = pieces[p].firstName; i < pieces[p].endName; ++i) written(i + 1);
        }
    }
    return 0;
}

}  // namespace interchange
