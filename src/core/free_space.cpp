/*
 * Asks the platform for the work folder's free bytes at each call.
 */
#include "core/free_space.h"

#include "platform/dos.h"
#include "platform/os.h"

uint32_t disk_free() { return dos_free_space_at(os_work_folder()); }

uint64_t disk_free_bytes() { return dos_free_bytes_at(os_work_folder()); }
