// Loading a sound: the dialog's choice, a dropped file or the one named on
// the command line through the free-space check and the format's check
// into the work files. File Laden and a drop are rows of the command frame
// (sound_commands.h: LOAD, LOAD_DROPPED).
#pragma once
#include <cstdint>

struct FileDialogHooks;

// One attempt on the file of host_path in the way of a load state of the
// format table (formats/format_table.h): 0 when loaded, else the
// MessageCode that refuses it (4 when the file cannot even be opened, or
// no row knows it).
uint8_t load_attempt_as(uint8_t format);
// The same in the load toggle's format.
uint8_t load_attempt();
// Start-up: the file named on the command line (nullptr or "": none), in
// the format its content or name shows; when it is refused, its box and
// then the dialog (with File Laden's format arrows through `hooks`), until
// a file is loaded. ABBRUCH ends the program. The sound loaded counts as
// saved. File Laden (LOAD) gets its hooks as its call's request.
void first_load(const char* start_file, const FileDialogHooks* hooks = nullptr);
