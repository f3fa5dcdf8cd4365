#include "core/history.h"

#include <cstring>
#include <vector>

#include "core/editor_state.h"
#include "core/free_space.h"
#include "core/history_sides.h"
#include "core/work_files.h"

namespace {

// The sides to undo to, oldest first, and the sides to redo to, the one
// farthest from now first. A side of parts only makes sense next to the
// side after it, so steps go from the far ends only.
std::vector<SoundSide> undo_sides;
std::vector<SoundSide> redo_sides;
uint64_t bytes_held = 0;

// The step of the command under way.
struct PendingStep {
  bool active = false;
  bool replaced = false;  // a work file was renamed into the history
  // The whole "daten.tmp" is to be kept, and the work takes it: not yet.
  bool whole_to_take = false;
  SoundSide side;
  bool under_way = false;   // from history_step_begin to history_step_end
  bool given_up = false;    // the history went during the step: the sound counts as changed
  bool mark_saved = false;  // the sound the step leaves is the one loaded
};
PendingStep pending;

// Which sound the work files hold, by number: every step kept, and every
// change the history could not keep, gives a new one; undo and redo go back
// to the numbers of their sides. The sound last loaded or saved is known by
// its number and its time constant (the rate arrows and the loop keys change
// what a save writes without a step), so that undoing back to it counts as unchanged,
// and a history trimmed or given up past it as changed for good.
struct Versions {
  uint64_t now = 0;
  uint64_t newest = 0;
  uint64_t saved = 0;
  uint8_t saved_time_constant = 0;
  SoundLoop saved_loop = NO_LOOP;
  bool saved_rate_known = false;  // none before the first mark
};
Versions versions;

void new_version() { versions.now = ++versions.newest; }

void take_saved_mark() {
  versions.saved = versions.now;
  versions.saved_time_constant = editor.sound.time_constant;
  versions.saved_loop = editor.sound.loop;
  versions.saved_rate_known = true;
}

// The command changes the sound all the same: no step before it can be
// undone any more.
void give_up() {
  pending.active = false;
  pending.given_up = true;
  history_clear();
}

void drop_side(const SoundSide& side) {
  side_delete_files(side);
  bytes_held -= side.bytes < bytes_held ? side.bytes : bytes_held;
}

void drop_all(std::vector<SoundSide>* sides) {
  for (const SoundSide& side : *sides) drop_side(side);
  sides->clear();
}

// The undo side farthest back, else the redo side farthest ahead.
bool drop_oldest() {
  std::vector<SoundSide>& sides = !undo_sides.empty() ? undo_sides : redo_sides;
  if (sides.empty()) return false;
  drop_side(sides.front());
  sides.erase(sides.begin());
  return true;
}

void trim_to_quarter(uint64_t coming = 0) {
  while (bytes_held + coming > history_room() && drop_oldest()) {
  }
}

// A copy made before the work must fit the quarter and leave the command
// the room its own check asked for. The redo steps, which the new step
// drops anyway, go before any step that could still be undone.
bool copy_fits(uint64_t bytes, uint64_t room) {
  const auto fits = [bytes, room] {
    const uint64_t free_space = disk_free_bytes();
    return bytes_held + bytes <= free_space / 4 && bytes + room < free_space;
  };
  if (fits()) return true;
  drop_all(&redo_sides);
  trim_to_quarter(bytes);
  return fits();
}

// The samples a command rewrites in place are kept as parts of the file,
// or as the whole file where they are most of it: undoing a whole file
// costs two renames, undoing parts two copies of them.
bool keep_before_work(EffectRange rewritten, bool lengthens, uint64_t room, bool streams) {
  if (rewritten.end <= rewritten.start && !lengthens) return true;
  const int64_t file_length = work_file_length(WORK_DATA_FILE);
  if (file_length < WORK_FILE_OVERHEAD) return false;
  const std::vector<FilePart> parts = parts_rewritten(rewritten.start, rewritten.end, lengthens, file_length);
  const uint64_t part_bytes = parts_bytes(parts);
  const bool whole = 2 * part_bytes >= uint64_t(file_length);
  const uint64_t copied = whole ? uint64_t(file_length) : part_bytes;
  if (!copy_fits(copied, room)) return false;
  if (whole && streams) {
    pending.whole_to_take = true;
    return true;
  }
  return whole ? side_copy_data(&pending.side) : side_copy_parts(&pending.side, parts);
}

bool go_to(std::vector<SoundSide>* from, std::vector<SoundSide>* to) {
  if (from->empty()) return false;
  SoundSide current = side_of_editor();
  current.version = versions.now;
  SoundSide& target = from->back();
  const uint64_t target_bytes = target.bytes;
  const uint64_t target_version = target.version;
  switch (side_restore(&target, &current)) {
    case UNCHANGED: return false;
    case BROKEN:
      history_clear();
      new_version();
      return false;
    case RESTORED: versions.now = target_version; break;
  }
  from->pop_back();
  bytes_held -= target_bytes < bytes_held ? target_bytes : bytes_held;
  bytes_held += current.bytes;
  to->push_back(current);
  trim_to_quarter();
  return true;
}

// Answers whether the step was kept: the command changed the work files.
bool keep_step(bool work_failed) {
  if (!pending.active) return false;
  SoundSide& side = pending.side;
  // A work that never wrote leaves "daten.tmp" as it was: a copy now keeps
  // the same step as one made before it.
  if (pending.whole_to_take && !work_failed && !side_copy_data(&side)) give_up();
  pending.active = false;
  if (!side_keeps_files(side)) return false;
  if (work_failed && !pending.replaced && side_matches_work_data(side)) {
    side_delete_files(side);
    return false;
  }
  drop_all(&redo_sides);
  bytes_held += side.bytes;
  undo_sides.push_back(side);
  trim_to_quarter();
  return true;
}

}  // namespace

void history_step_begin(EffectRange rewritten, bool lengthens, uint64_t room, bool streams) {
  pending = PendingStep{true, false, false, side_of_editor()};
  pending.side.version = versions.now;
  pending.under_way = true;
  if (!keep_before_work(rewritten, lengthens, room, streams)) give_up();
}

bool history_keep_replaced(const char* work_file) {
  if (!pending.active) return false;
  const bool header = std::strcmp(work_file, WORK_HEADER_FILE) == 0;
  if (!header && std::strcmp(work_file, WORK_DATA_FILE) != 0) return false;
  if (!(header ? pending.side.header_file : pending.side.data_file).empty()) return false;
  if (!header && !pending.side.parts_file.empty()) {
    work_delete(pending.side.parts_file.c_str());
    pending.side.parts_file.clear();
    pending.side.parts.clear();
    pending.side.bytes = 0;
  }
  if (side_rename_in(&pending.side, work_file)) {
    pending.replaced = true;
    return true;
  }
  give_up();
  return false;
}

std::string history_take_old_data() {
  if (!pending.active || !pending.whole_to_take) return "";
  pending.whole_to_take = false;
  if (history_keep_replaced(WORK_DATA_FILE)) return pending.side.data_file;
  return "";
}

bool history_put_back(const char* work_file) { return pending.active && side_rename_out(&pending.side, work_file); }

// Where the history went during the step, whether the work changed the
// sound is not known: it counts as changed.
void history_step_end(bool work_failed) {
  if (keep_step(work_failed) || pending.given_up) new_version();
  if (pending.mark_saved) take_saved_mark();
  pending.under_way = pending.given_up = pending.mark_saved = false;
}

void history_mark_saved() {
  if (pending.under_way)
    pending.mark_saved = true;
  else
    take_saved_mark();
}

bool history_unsaved_changes() {
  return versions.now != versions.saved ||
         (versions.saved_rate_known &&
          (editor.sound.time_constant != versions.saved_time_constant || !(editor.sound.loop == versions.saved_loop)));
}

bool history_can_undo() { return !undo_sides.empty(); }
bool history_can_redo() { return !redo_sides.empty(); }
bool history_undo() { return go_to(&undo_sides, &redo_sides); }
bool history_redo() { return go_to(&redo_sides, &undo_sides); }

void history_clear() {
  drop_all(&undo_sides);
  drop_all(&redo_sides);
  bytes_held = 0;
}

// Where trimming cannot raise the figure (another file system, or a figure
// fixed for a test), at most one step goes.
void history_make_room(uint64_t figure, const std::function<uint32_t()>& free_space) {
  uint64_t before = free_space();
  if (before > figure || before + bytes_held <= figure) return;
  while (drop_oldest()) {
    const uint64_t now = free_space();
    if (now > figure || now <= before) return;
    before = now;
  }
}

uint64_t history_room() { return disk_free_bytes() / 4; }

size_t history_undo_depth() { return undo_sides.size(); }
size_t history_redo_depth() { return redo_sides.size(); }
uint64_t history_bytes() { return bytes_held; }
