/*
 * Turns the field texts of plants into rows, and those rows into wrapped lines, a printout or CSV.
 * ReadComparison fetches the records through the table layer and hands their texts to
 * MakeComparison, which trims and compares them. PrintedComparison builds on LayOut's lines, while
 * ComparisonCsv goes back to the unwrapped rows. Both treat row 0, the plant names, apart from the
 * rest.
 */
#include "compare/comparison.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "interchange/delimited_format.h"
#include "session/text.h"
#include "store/data_file_table.h"
#include "store/record_schema.h"
#include "store/table/table.h"

namespace compare {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kFormFeed = '\f';
constexpr std::size_t kBlockInside = views::kBlockWidth - 2;  // between the bars

// Cuts as well as pads: resize drops what lies beyond width, so the columns keep their place even
// after a long label.
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

Comparison MakeComparison(const views::DisplayLabels& labels, const std::vector<std::vector<std::string>>& records) {
    Comparison comparison;
    for (std::size_t n = 1; n <= store::kPlantFieldCount; ++n) {
        ComparisonRow row;
        row.label = labels[n - 1];
        for (const std::vector<std::string>& record : records) {
            row.values.push_back(n <= record.size() ? session::TrimText(record[n - 1]) : std::string());
        }
        // Comparing neighbours is enough: A, A, B is caught at its second pair, while A, A, A has
        // no unequal pair and gives end(). The values are already trimmed, so outer blanks make no
        // difference.
        row.differs =
            std::adjacent_find(row.values.begin(), row.values.end(), std::not_equal_to<>()) != row.values.end();
        comparison.rows.push_back(std::move(row));
    }
    return comparison;
}

store::table::TableCode ReadComparison(const views::DisplayLabels& labels, const std::vector<std::string>& names,
                                       Comparison* comparison) {
    std::vector<std::vector<std::string>> records;
    for (const std::string& name : names) {
        bool found = false;
        // The find positions the record that FieldText reads below. An error returns before
        // *comparison is assigned, so the caller's object stays as it was.
        if (const store::table::TableCode rc = store::FindListedName(name, &found)) return rc;
        if (!found) continue;
        std::vector<std::string>& record = records.emplace_back();
        for (int n = 1; n <= static_cast<int>(store::kPlantFieldCount); ++n)
            record.push_back(store::table::FieldText(n));
    }
    *comparison = MakeComparison(labels, records);
    return 0;
}

std::vector<ComparisonLine> LayOut(const Comparison& comparison) {
    std::vector<ComparisonLine> lines;
    for (const ComparisonRow& row : comparison.rows) {
        std::vector<std::vector<std::string>> wrapped;
        // Starts at 1 so that a row of empty values still takes a line. Values wrapping to 1, 3
        // and 2 lines give a height of 3, the shorter cells being filled with blanks.
        std::size_t height = 1;
        for (const std::string& value : row.values) {
            wrapped.push_back(views::WrapBlockText(value, kCellWidth));
            height = std::max(height, wrapped.back().size());
        }
        for (std::size_t k = 0; k < height; ++k) {
            ComparisonLine line;
            line.differs = row.differs;
            line.label = Padded(k == 0 ? (row.differs ? "*" : " ") + row.label : std::string(), kLabelWidth);
            for (const std::vector<std::string>& cell : wrapped) {
                line.cells.push_back(" " + Padded(k < cell.size() ? cell[k] : std::string(), kCellWidth));
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::string PrintedComparison(const Comparison& comparison, const views::BorderSet& borders) {
    // Laid out once for all plants, so the blocks share row heights and stars: a star in one block
    // may come from a plant in another.
    const std::vector<ComparisonLine> lines = LayOut(comparison);
    // The plant names' row: its first line and the continuation lines under it.
    std::size_t namesEnd = 1;
    while (namesEnd < lines.size() && lines[namesEnd].label.find_first_not_of(' ') == std::string::npos) ++namesEnd;
    std::string text;
    for (std::size_t first = 0; first < comparison.Plants(); first += kPlantsPerBlock) {
        if (first > 0) text += kLineEnd;
        text += borders.top;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string inside = lines[i].label;
            // Eight plants print as columns 0-2, 3-5 and 6-7; min ends the last block early and
            // Padded blanks out its empty column.
            for (std::size_t p = first; p < std::min(first + kPlantsPerBlock, comparison.Plants()); ++p)
                inside += lines[i].cells[p];
            text += borders.bar + Padded(inside, kBlockInside) + borders.bar + kLineEnd;
            if (i + 1 == namesEnd) text += borders.divider;
        }
        text += borders.bottom + kLineEnd;
    }
    return text + kFormFeed;
}

std::string ComparisonCsv(const Comparison& comparison) {
    std::string csv;
    for (std::size_t r = 0; r < comparison.rows.size(); ++r) {
        const ComparisonRow& row = comparison.rows[r];
        std::vector<std::string> values{r == 0 ? std::string("Field") : row.label};
        if (r > 0) {
            std::string& label = values.front();
            label = session::TrimText(label);
            if (!label.empty() && label.back() == ':') label.pop_back();
        }
        values.insert(values.end(), row.values.begin(), row.values.end());
        // These views point into values, so the label must have its final form by now.
        const std::vector<std::string_view> views(values.begin(), values.end());
        interchange::AppendExportedLine(csv, views, interchange::FileFormat::Spreadsheet);
    }
    return csv;
}

}  // namespace compare
