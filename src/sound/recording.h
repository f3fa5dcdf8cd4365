// File Laden in the microphone's state: the default capture device records
// straight into a new "daten.tmp" at the rate field's time constant, mono,
// dithered to unsigned 8-bit samples as the import does, until the right
// button, Esc or Space stops it, or the sound reaches MAX_DATA_LENGTH
// (MessageCode 5) or the work folder fills up (MessageCode 2); either keeps
// what it has. The recording then is the sound, as a load's would be, named
// "AUFN_nnn.VOC" by the next number free in the current folder, where
// Speichern puts it; undone as a load is. Without a device, MessageCode 11
// and nothing changes.
#pragma once
#include "core/command_frame.h"

// The work of File Laden (LOAD) in that state.
WorkResult record_work(const CommandWork& work);
