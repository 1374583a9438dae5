#include "framework/drivers/too_small_notice.h"

#include <algorithm>

#include "framework/controls.h"

namespace {

constexpr int kNeededColumns = 80;
constexpr int kNeededRows = 25;
// Stands for the blanks inside a size and before the terminal's while the text is wrapped,
// so that a line ends neither between the two numbers nor after "(now".
constexpr char kUnbrokenBlank = '\xFF';

std::string SizeText(int columns, int rows) {
    return std::to_string(columns) + kUnbrokenBlank + 'x' + kUnbrokenBlank + std::to_string(rows);
}

}  // namespace

std::vector<std::string> TooSmallNotice(int columns, int rows) {
    if (columns >= kNeededColumns && rows >= kNeededRows) return {};
    const std::string message = std::string(1, kCentreMark) + "This program needs a terminal of at least " +
                                SizeText(kNeededColumns, kNeededRows) + " characters (now" + kUnbrokenBlank +
                                SizeText(columns, rows) + ").";
    std::vector<std::string> lines = WrapStaticText(message, columns);
    for (std::string& line : lines) std::replace(line.begin(), line.end(), kUnbrokenBlank, ' ');
    return lines;
}
