// The faults the fault-seam sweeps inject at each file operation in turn: the codes that
// change what a writer does (a disk write fault, a write cut short by a full disk, access
// denied, a file that exists).
#pragma once

#include "platform/dos_error.h"
#include "platform/fault.h"

namespace testing_support {

struct SweptFault {
    platform::DosCode code;
    platform::FaultWrite write;
};

inline constexpr SweptFault kSweptFaults[] = {{platform::kDosWriteFault, platform::FaultWrite::Whole},
                                              {platform::kDosWriteFault, platform::FaultWrite::Short},
                                              {platform::kDosAccessDenied, platform::FaultWrite::Whole},
                                              {platform::kDosFileExists, platform::FaultWrite::Whole}};

}  // namespace testing_support
