// What the program asks of the host system beyond files and devices.
#pragma once
#include <cstddef>
#include <string>

// Makes a private folder for the program's work files, "PREFIXxxxxxx" with
// mode 0700 under $TMPDIR when that names a folder we may write in, else
// under /tmp, and holds the file `lock_name` inside it locked for as long as
// the program runs, so that other copies can tell it lives. Folders
// "PREFIXxxxxxx" of the same parent that belong to this user and whose lock
// file nobody holds, or that have had no lock file for a minute, were left
// by a copy that died: they are removed with all they hold. Answers the
// folder's host path, "" when none could be made.
std::string os_work_folder_create(const char* prefix, const char* lock_name);
// The work folder: the one made above, or one handed over with
// os_work_folder_use; "" when there is none.
const std::string& os_work_folder();
// A descriptor of the work folder, opened once when it was made (and found
// to be this user's, 0700) or handed over, or -1: the work files are reached
// through it, so that nobody who renames the folder or puts a link in its
// place can steer them elsewhere.
int os_work_folder_descriptor();
// Removes the folder made by os_work_folder_create with everything in it
// and lets its lock go; nothing for a folder handed over, or none.
void os_work_folder_remove();
// Tests and benchmarks run commands without the program's start: they hand
// over an existing folder to hold the work files, which stays when they
// are done ("" for none).
void os_work_folder_use(const std::string& host_folder);

// From now on SIGTERM, SIGINT and SIGHUP ask the program to end; the mouse
// poll meets that as a close of the window. A signal that is ignored (as
// under nohup) stays ignored.
void os_watch_end_signals();
// True once a signal asked the program to end.
bool os_end_requested();

// Bytes the heap has free, as far as the host can tell.
size_t os_free_heap();
// Whether the sound has changes that no save holds. The browser's page asks
// before it is left (closed, reloaded, or switched to another language)
// while it has; a desktop window asks through the editor's own box.
void os_note_unsaved(bool unsaved);
