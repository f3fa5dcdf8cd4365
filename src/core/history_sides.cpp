/*
 * Moves one side of a step between the work folder and the history's files. A side holds either a
 * whole file, which changes place by renaming, or a list of parts with their bytes packed into one
 * file. The side_copy and side_rename functions fill a side before a command works; side_restore
 * later puts a target side in place and gathers into a second side what is needed to come back.
 * That second side must already describe the editor, since the editor is only rewritten as the
 * last step. File names come from one shared counter.
 */
#include "core/history_sides.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/editor_state.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "platform/open_file.h"

namespace {

// Goes up with each name asked for, even when the operation then fails, so a name is not handed
// out again while an older file may still use it.
uint32_t files_named = 0;

std::string new_history_file() { return history_file_name(++files_named); }

int64_t clipped_end(int64_t end, int64_t limit) { return end < limit ? end : limit; }

// Sorted, with touching or overlapping parts joined.
std::vector<FilePart> joined(std::vector<FilePart> parts) {
  // The loop below compares a part with the last result only, which finds every overlap only when
  // the parts come in order of offset.
  std::sort(parts.begin(), parts.end(), [](const FilePart& a, const FilePart& b) { return a.offset < b.offset; });
  std::vector<FilePart> result;
  for (const FilePart& part : parts) {
    // Lengths of zero or less do arise: parts_to_return clips a part {900, 200} against a file of
    // 800 bytes to a length of -100, and there is nothing to keep of it.
    if (part.length <= 0) continue;
    if (!result.empty() && part.offset <= result.back().offset + result.back().length) {
      FilePart& last = result.back();
      // The maximum matters when a part lies wholly inside the last one: {0, 100} followed by {20,
      // 10} must stay {0, 100}.
      last.length = std::max(last.offset + last.length, part.offset + part.length) - last.offset;
    } else {
      result.push_back(part);
    }
  }
  return result;
}

// What the other side of a step needs to come back from `target`: the same
// parts as they are now, and whatever "daten.tmp" holds now beyond the
// target's end.
std::vector<FilePart> parts_to_return(const SoundSide& target, int64_t length_now) {
  // Example: the target has 1000 bytes and the part {600, 400}, the file now has 1500. The part
  // stays {600, 400}, the tail {1000, 500} is added, and joined gives {600, 900}.
  std::vector<FilePart> parts;
  for (const FilePart& part : target.parts)
    parts.push_back({part.offset, clipped_end(part.offset + part.length, length_now) - part.offset});
  if (length_now > target.data_file_length)
    parts.push_back({target.data_file_length, length_now - target.data_file_length});
  return joined(parts);
}

bool write_parts(const SoundSide& side) {
  // The length comes first, so the file ends where the side ended even when no part reaches that
  // far; the parts then fill in what a growing file lacks.
  if (!work_set_length(WORK_DATA_FILE, side.data_file_length)) return false;
  int64_t position = 0;
  for (const FilePart& part : side.parts) {
    if (!work_copy_part(side.parts_file.c_str(), position, WORK_DATA_FILE, part.offset, part.length)) return false;
    position += part.length;
  }
  return true;
}

// Compares from where both files stand now and moves both on, so the caller sets the positions. A
// short read counts as a difference.
bool same_bytes(DosFile* a, DosFile* b, int64_t count) {
  uint8_t first[4096];
  uint8_t second[4096];
  while (count > 0) {
    const size_t piece = count < int64_t(sizeof first) ? size_t(count) : sizeof first;
    if (dos_read(a, first, piece) != piece || dos_read(b, second, piece) != piece) return false;
    if (std::memcmp(first, second, piece) != 0) return false;
    count -= int64_t(piece);
  }
  return true;
}

// Swaps a work file for a file of the history; the work file as it was
// goes into the history under `kept`.
bool swap_in(const char* work_file, const std::string& incoming, std::string* kept) {
  const std::string name = new_history_file();
  if (!work_rename(work_file, name.c_str())) return false;
  // The work file's name had to be freed first. If the second rename fails the old file goes back,
  // and `kept` stays untouched, so the caller's side names no file it does not have.
  if (!work_rename(incoming.c_str(), work_file)) {
    work_rename(name.c_str(), work_file);
    return false;
  }
  *kept = name;
  return true;
}

// Undoes a swap_in that succeeded, in reverse order: the incoming file must leave the work name
// before the kept one can take it.
void swap_back(const char* work_file, const std::string& incoming, const std::string& kept) {
  work_rename(work_file, incoming.c_str());
  work_rename(kept.c_str(), work_file);
}

void describe_in_editor(const SoundSide& side) {
  editor.sound.data_length = side.data_length;
  sound_set_rate(side.sample_rate, side.time_constant);
  std::snprintf(editor.sound.file_name, sizeof editor.sound.file_name, "%s", side.file_name.c_str());
  std::snprintf(editor.sound.file_path, sizeof editor.sound.file_path, "%s", side.file_path.c_str());
  std::snprintf(editor.sound.host_path, sizeof editor.sound.host_path, "%s", side.host_path.c_str());
  editor.sound.file_facts = side.file_facts;
  editor.sound.loop = side.loop;
}

}  // namespace

// The values follow the order of SoundSide's fields, so a field added there needs its value at the
// same place here. The version starts as 0.
SoundSide side_of_editor() {
  const SoundState& sound = editor.sound;
  return {sound.data_length,
          sound.sample_rate,
          sound.time_constant,
          sound.file_name,
          sound.file_path,
          sound.host_path,
          sound.file_facts,
          sound.loop,
          0,
          "",
          "",
          "",
          {},
          0,
          0};
}

bool side_keeps_files(const SoundSide& side) {
  return !side.data_file.empty() || !side.header_file.empty() || !side.parts_file.empty();
}

std::vector<FilePart> parts_rewritten(uint32_t start, uint32_t end, bool lengthens, int64_t file_length) {
  const int64_t first = work_data_offset(start);
  std::vector<FilePart> parts{{0, work_data_offset(0)}};
  if (end > start) parts.push_back({first, clipped_end(work_data_offset(end), file_length) - first});
  // The terminator is the file's last byte: in a file of 1000 bytes this is {999, 1}. It joins the
  // samples' part when that reaches up to it.
  if (lengthens) parts.push_back({file_length - 1, 1});
  return joined(parts);
}

uint64_t parts_bytes(const std::vector<FilePart>& parts) {
  uint64_t bytes = 0;
  for (const FilePart& part : parts) bytes += uint64_t(part.length);
  return bytes;
}

bool side_copy_parts(SoundSide* side, const std::vector<FilePart>& parts) {
  const std::string name = new_history_file();
  int64_t position = 0;
  bool ok = true;
  for (const FilePart& part : parts) {
    // After the first failure nothing more is copied; the half-written file is deleted below and
    // the side stays as it was.
    ok = ok && work_copy_part(WORK_DATA_FILE, part.offset, name.c_str(), position, part.length);
    position += part.length;
  }
  const int64_t length = work_file_length(WORK_DATA_FILE);
  if (!ok || length < 0) {
    work_delete(name.c_str());
    return false;
  }
  side->parts_file = name;
  side->parts = parts;
  side->data_file_length = length;
  side->bytes += uint64_t(position);
  return true;
}

bool side_copy_data(SoundSide* side) {
  const std::string name = new_history_file();
  const int64_t length = work_file_length(WORK_DATA_FILE);
  if (length < 0 || !work_copy_file(WORK_DATA_FILE, name.c_str())) {
    work_delete(name.c_str());
    return false;
  }
  side->data_file = name;
  side->bytes += uint64_t(length);
  return true;
}

bool side_rename_in(SoundSide* side, const char* work_file) {
  const std::string name = new_history_file();
  // Measured before the rename, after which the work name no longer leads to the file.
  const int64_t length = work_file_length(work_file);
  if (length < 0 || !work_rename(work_file, name.c_str())) return false;
  (std::strcmp(work_file, WORK_HEADER_FILE) == 0 ? side->header_file : side->data_file) = name;
  side->bytes += uint64_t(length);
  return true;
}

bool side_rename_out(SoundSide* side, const char* work_file) {
  // A reference, so that clearing it after the rename empties the side's own field.
  std::string& name = std::strcmp(work_file, WORK_HEADER_FILE) == 0 ? side->header_file : side->data_file;
  const int64_t length = work_file_length(name.c_str());
  if (!work_rename(name.c_str(), work_file)) return false;
  name.clear();
  // The minimum keeps the unsigned count from wrapping below zero; a length that could not be read
  // takes nothing off.
  side->bytes -= std::min<uint64_t>(side->bytes, length < 0 ? 0 : uint64_t(length));
  return true;
}

bool side_matches_work_data(const SoundSide& side) {
  OpenFile data(work_open(WORK_DATA_FILE, "rb"));
  if (!side.data_file.empty()) {
    OpenFile copy(work_open(side.data_file.c_str(), "rb"));
    const int64_t length = dos_length(data);
    return length >= 0 && length == dos_length(copy) && same_bytes(data, copy, length);
  }
  // The parts lie back to back, so this file is read straight on while only "daten.tmp" seeks.
  OpenFile parts(work_open(side.parts_file.c_str(), "rb"));
  if (!parts.is_open() || dos_length(data) != side.data_file_length) return false;
  for (const FilePart& part : side.parts)
    if (!dos_seek(data, part.offset, DOS_SEEK_SET) || !same_bytes(data, parts, part.length)) return false;
  return true;
}

// The names stay in the side, so the caller has to reset or drop it afterwards.
void side_delete_files(const SoundSide& side) {
  for (const std::string* name : {&side.data_file, &side.header_file, &side.parts_file})
    if (!name->empty()) work_delete(name->c_str());
}

// What can fail without changing anything comes first: keeping the parts
// the target will overwrite. A failed rename is put back; a failed write of
// parts is undone with the parts just kept.
RestoreResult side_restore(SoundSide* target, SoundSide* current) {
  if (!target->parts.empty() && !side_copy_parts(current, parts_to_return(*target, work_file_length(WORK_DATA_FILE))))
    return UNCHANGED;
  // Deletes what `current` kept, so it may run only once the work files are back in place: after a
  // rename these files are the sole copy.
  const auto give_up = [current] {
    side_delete_files(*current);
    *current = side_of_editor();
    return UNCHANGED;
  };
  if (!target->header_file.empty() && !swap_in(WORK_HEADER_FILE, target->header_file, &current->header_file))
    return give_up();
  if (!target->data_file.empty() && !swap_in(WORK_DATA_FILE, target->data_file, &current->data_file)) {
    if (!current->header_file.empty()) swap_back(WORK_HEADER_FILE, target->header_file, current->header_file);
    // The swap back has taken this file out of the history, so its name must go before give_up
    // deletes by name.
    current->header_file.clear();
    return give_up();
  }
  if (!target->parts.empty() && !write_parts(*target)) {
    // The parts kept at the start, with their file length, undo both a changed length and
    // half-written parts.
    if (write_parts(*current)) return give_up();
    side_delete_files(*current);
    *current = side_of_editor();
    // "daten.tmp" may now mix both sides, so the length is taken from the file itself.
    if (const std::optional<uint32_t> length = refresh_length_field(WORK_DATA_FILE)) editor.sound.data_length = *length;
    // Neither side's sound: its loop may no longer lie within it.
    if (editor.sound.loop.set && editor.sound.loop.last >= editor.sound.data_length) editor.sound.loop = NO_LOOP;
    return BROKEN;
  }
  // Counted afresh: side_copy_parts has already added its bytes while swap_in adds none, so adding
  // the parts to the old figure would count them twice.
  current->bytes = 0;
  for (const std::string* name : {&current->data_file, &current->header_file})
    if (!name->empty()) current->bytes += uint64_t(std::max<int64_t>(0, work_file_length(name->c_str())));
  current->bytes += parts_bytes(current->parts);
  // Only the parts file is left to delete; whole files were renamed into place.
  if (!target->parts_file.empty()) work_delete(target->parts_file.c_str());
  target->data_file.clear();
  target->header_file.clear();
  target->parts_file.clear();
  // Last, because give_up rebuilds `current` from the editor and needs the old description there.
  describe_in_editor(*target);
  return RESTORED;
}
