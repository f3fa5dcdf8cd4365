// Undo and redo of the commands that change the sound. A step keeps one side
// of a command in the work folder: the sound as it was before the command
// (to undo it) or after it (to redo it). What a command replaces whole (a
// rebuilt "daten.tmp", a loaded "kopf.tmp") is kept by renaming the old file
// into the history, never copied; what it rewrites in place is copied
// first, as the bytes it touches or, where they are most of the file, as
// the whole file. A command whose work can stream (core/data_rewrite.h)
// copies nothing for the whole file: the old file is renamed into the
// history as the work starts, and the work writes a new one from it. Going
// to a side keeps the side left the same way, so undo and redo never copy
// more than the command did.
//
// The history takes at most a quarter of the work folder's free space
// (disk_free_bytes, however large the disk), trimmed oldest first, and gives way to any free-space check
// of a command; it goes with the work folder (purge_temp_files).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/view.h"

// Before the work of a command that changes the sound, once its refusals
// are behind it: `rewritten` are the samples its work rewrites in place,
// `lengthens` that it writes from the old terminator on, `room` the free
// space its own check asked for, which a copy made now must leave it. A
// command that only replaces whole work files (and the load) passes an
// empty range. Where the copy does not fit, the history is given up.
// `streams`: the work writes only through core/data_rewrite.h, so where the
// whole file is to be kept, it is taken then (history_take_old_data).
void history_step_begin(EffectRange rewritten = {0, 0}, bool lengthens = false, uint64_t room = 0,
                        bool streams = false);
// For the work of a streaming step that keeps the whole "daten.tmp": renames
// it into the history and answers the name it has there, once; "" when the
// step keeps no whole file still to be taken (the work rewrites in place) or
// the rename failed (the history is given up; the work rewrites in place).
// history_put_back(WORK_DATA_FILE) returns it.
std::string history_take_old_data();
// For work_file_replace, before a scratch file is renamed over `work_file`:
// during a command's step, renames the old "daten.tmp" or "kopf.tmp" into
// the history and answers true. history_put_back undoes that when the
// rename that follows failed.
bool history_keep_replaced(const char* work_file);
bool history_put_back(const char* work_file);
// After the work: the step is kept when the command changed the work files
// (a failed work that left them as they were keeps none); a new step drops
// the redo steps.
void history_step_end(bool work_failed);

bool history_can_undo();
bool history_can_redo();
// Back to the sound before the newest step, or forward to the sound after
// the step undone last: the work files byte for byte and the editor's
// description of them (length, rate, time constant, names). False when a
// file operation failed; the work files and the editor still match then.
bool history_undo();
bool history_redo();

// The sound now is the one last loaded, imported or saved; during a
// command's step, the one the step leaves.
void history_mark_saved();
// Whether the sound differs from that one: another place in the history
// (undoing back to it counts as unchanged; a history trimmed or given up
// past it never reaches it again), another time constant or another loop.
bool history_unsaved_changes();

// Every step goes, with its files.
void history_clear();
// The oldest steps go while the history stands in the way of `free_space`
// exceeding `figure` (a command's free-space check).
void history_make_room(uint64_t figure, const std::function<uint32_t()>& free_space);

// The most the history may hold now: a quarter of the work folder's free
// space.
uint64_t history_room();
// What the history holds now.
size_t history_undo_depth();
size_t history_redo_depth();
uint64_t history_bytes();
