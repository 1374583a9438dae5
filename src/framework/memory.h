// The safety reserve: a block held back while memory is plentiful and given up when an
// allocation fails, so the program can still report the shortage. LowMemory is true
// while the reserve is given up (or forced by a test).
#pragma once

void InitSafetyPool();        // (re)allocates the reserve and installs the new-handler
bool LowMemory();
void ForceLowMemory(bool on);  // test hook
