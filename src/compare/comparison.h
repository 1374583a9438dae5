// The comparison of marked plants, without any screen: one column per plant and one row per
// field of the record (plant name to notes), labelled as the Record Display labels them,
// each value trimmed. A row differs when its values are not all the same.
//   ReadComparison   the records of the names, found in the selected work area by FIND of
//                    each upper-cased name (a name without a record is left out); the first
//                    error of the table layer is the result
//   LayOut           the comparison as lines of text: each row's cells word-wrapped at
//                    kCellWidth (the record block's wrap), so a row takes as many lines as
//                    its longest value; a line holds the label column (kLabelWidth: a "*"
//                    before the label of a row that differs, on the row's first line) and
//                    the cells, each after one blank and padded to kCellWidth
//   PrintedComparison   the lines for a printout: blocks of kPlantsPerBlock plants, each
//                    between the border set's top and bottom lines (the rows of each line
//                    between its bars, a divider under the plant names), a blank line
//                    between blocks; CR LF ends every line, a form feed the whole
//   ComparisonCsv    the rows as CSV for spreadsheets (the export's spreadsheet lines):
//                    "Field" and the plant names first, then each label (without its colon
//                    and blank) and the plant's values
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "store/table/layer_state.h"
#include "views/record_block.h"

namespace compare {

inline constexpr std::size_t kLabelWidth = 19;
inline constexpr std::size_t kCellWidth = 18;
inline constexpr std::size_t kColumnWidth = kCellWidth + 1;  // with the blank before it
inline constexpr std::size_t kPlantsPerBlock = 3;
inline constexpr std::size_t kMostPlants = 8;
inline constexpr std::size_t kFewestPlants = 2;

struct ComparisonRow {
    std::string label;
    std::vector<std::string> values;  // one for each plant
    bool differs = false;
};

struct Comparison {
    std::vector<ComparisonRow> rows;  // the plant names first, then fields 2 to 30
    std::size_t Plants() const { return rows.empty() ? 0 : rows.front().values.size(); }
};

struct ComparisonLine {
    std::string label;  // kLabelWidth wide
    std::vector<std::string> cells;  // kColumnWidth wide each
    bool differs = false;
};

// records: each plant's 30 field texts.
Comparison MakeComparison(const views::DisplayLabels& labels, const std::vector<std::vector<std::string>>& records);
[[nodiscard]] store::table::TableCode ReadComparison(const views::DisplayLabels& labels,
                                                     const std::vector<std::string>& names, Comparison* comparison);
std::vector<ComparisonLine> LayOut(const Comparison& comparison);
std::string PrintedComparison(const Comparison& comparison, const views::BorderSet& borders);
std::string ComparisonCsv(const Comparison& comparison);

}  // namespace compare
