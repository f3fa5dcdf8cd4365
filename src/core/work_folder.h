// The work folder's life: made at start with the work files purged, and
// gone at every end with everything in it, the history's files included.
#pragma once

// Makes the work folder, clearing away the folders of copies that died,
// and runs the purge in it; false when no folder could be made.
bool work_folder_open();
// The purge, then the work folder goes with whatever else it holds.
void work_folder_close();
// Deletes the buffer files 000..999.tmp, the six named work files and the
// history's files (the history is empty then).
void purge_temp_files();
