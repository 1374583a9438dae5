// The keyboard's Scroll Lock state. On a Linux virtual console it is the keyboard LED;
// elsewhere the program holds the state itself and the framework toggles it when the
// Scroll Lock key (or the fallback key) is pressed.
#pragma once

namespace platform {

bool ScrollLockOn();
void ToggleScrollLock();  // flips the program-held state (the console LED follows the key)

}  // namespace platform
