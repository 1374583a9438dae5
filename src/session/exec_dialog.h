// ExecDialog: runs a freshly built dialog modally on the desktop and disposes of it.
// No dialog: the error box "Dialog is missing!" and cmCancel. A dialog that the
// application's ValidView refuses (low memory, invalid) gives cmCancel. Otherwise the
// data record, when one is given, is copied into the dialog first and copied back out
// when the result is not cmCancel. The dialog is centred on the desktop.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/dialog.h"

namespace session {

std::uint16_t ExecDialog(std::unique_ptr<TDialog> dialog, void* data = nullptr);

}  // namespace session
