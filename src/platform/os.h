// What the program asks of the host system beyond files and devices.
#pragma once
#include <cstddef>

// True when no other program holds the lock file `name` of the current
// folder; this program holds it from now on, and the lock and its file go
// when it ends. A folder where no lock file can be made counts as free.
bool os_lock_folder(const char* name);

// Bytes the heap has free, as far as the host can tell.
size_t os_free_heap();
