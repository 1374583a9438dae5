// The printout of the workload's PRN operations, so that the workload and the checks print
// alike: the program's page layout (print/print_pages.h) with character-line borders and
// labels of the crash loop's own, each name found and its fields read through source.
#pragma once

#include <string>
#include <vector>

#include "print/output_device.h"
#include "print/print_pages.h"

namespace crash {

// False when a write failed.
bool PrintNames(print::OutputDevice& device, const std::vector<std::string>& names, const print::PrintSource& source);

}  // namespace crash
