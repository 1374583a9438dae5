// Writes the lines of a batch of listed names to a file in list order. The lines (one per
// name, empty for a name without a record) are gathered into one text in pieces of about a
// megabyte, on several threads, and each piece is written as soon as it is whole, with the
// system asked to start putting it on the disk (File::StartWriteBack), so that gathering,
// writing and the disk overlap. Every file operation stays on the calling thread.
// written(n) follows the writing of each name's line, n counting the batch's names from 1.
// The result is the first failing write's code; nothing after it is written.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "store/table/layer_state.h"

namespace platform {
class File;
}

namespace interchange {

[[nodiscard]] store::table::TableCode WriteInListOrder(std::span<const std::string_view> lines, platform::File& out,
                                                       const std::function<void(std::size_t written)>& written);

}  // namespace interchange
