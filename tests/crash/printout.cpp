/*
 * Numbers the labels from 1, so element 0 reads "LABEL 1: ", and hands names and source to the
 * page printer, whose result it returns.
 */
#include "printout.h"

#include "output/printer_setup.h"

namespace crash {

bool PrintNames(output::OutputDevice& device, const std::vector<std::string>& names,
                const output::PrintSource& source) {
    views::DisplayLabels labels;
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = "LABEL " + std::to_string(i + 1) + ": ";
    return output::PrintPages(device, output::PrintBorders(output::kCharacterLines), labels, names, source);
}

}  // namespace crash
