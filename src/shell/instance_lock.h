// Two editors in one folder would delete each other's work files: the first
// holds an advisory lock on a file beside them, a second one stops at start.
#pragma once

constexpr const char* INSTANCE_LOCK_FILE = "tonquirl.lck";

// True when this is the only editor in the current folder. The lock and its
// file go away when the program ends.
bool instance_lock_acquire();
