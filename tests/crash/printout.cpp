/*
 * Numbers the labels from "LABEL 1: " up, one for each display label, then hands names and source
 * unchanged to the page printer.
 */
#include "printout.h"

#include "print/printer_setup.h"

namespace crash {

bool PrintNames(print::OutputDevice& device, const std::vector<std::string>& names, const print::PrintSource& source) {
    views::DisplayLabels labels;
    for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = "LABEL " + std::to_string(i + 1) + ": ";
    return print::PrintPages(device, print::PrintBorders(print::kCharacterLines), labels, names, source);
}

}  // namespace crash
