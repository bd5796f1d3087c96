#pragma once

#include <string>

// A program shows that it still runs by holding a lock on a file for as long as it runs.
// The system drops the lock when the program ends in any way, a kill included.

// Takes the lock on the file at `path`, created where missing, and holds it until the
// process ends. False where the file cannot be opened or another process holds the lock.
bool HoldRunLock(const std::string& path);

// True while another process holds the lock of HoldRunLock on the file at `path`.
bool RunLockHeld(const std::string& path);
