#include "platform/scroll_lock.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {
namespace {

// The keyboard flag of terminals that do not report Scroll Lock: program-wide, like the
// BIOS keyboard flag byte it stands for.
bool heldState = false;

bool ConsoleLedState(bool* on) {
    char leds = 0;
    if (::ioctl(STDIN_FILENO, KDGETLED, &leds) != 0) return false;
    *on = (leds & LED_SCR) != 0;
    return true;
}

}  // namespace

bool ScrollLockOn() {
    bool on = false;
    if (ConsoleLedState(&on)) return on;
    return heldState;
}

void ToggleScrollLock() { heldState = !heldState; }

}  // namespace platform
