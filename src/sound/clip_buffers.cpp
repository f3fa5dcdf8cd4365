#include <optional>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/ranges.h"
#include "core/room.h"
#include "core/work_buffers.h"
#include "core/work_files.h"
#include "core/work_passes.h"
#include "effects/effect_frame.h"
#include "platform/dos.h"
#include "screen/messages.h"
#include "sound/sound_commands.h"

namespace {

constexpr uint64_t BUFFER_FREE_MARGIN = 50;

// Refusals 1 and 2 of the buffer-reading commands. The room asked for is a
// whole second copy of data and buffer, also for the in-place append.
bool buffer_refused(int64_t length) {
  editor.message_code = MSG_NONE;
  if (length < 0) {
    editor.message_code = MSG_NO_BUFFER;
    return true;
  }
  return !command_has_room(static_cast<uint64_t>(length) + editor.data_length + BUFFER_FREE_MARGIN);
}

bool copy_exactly(DosFile* from, DosFile* to, uint32_t count, uint8_t* copy) {
  return chunk_copy(from, to, count, copy) == count;
}

bool write_terminator(DosFile* file) {
  const uint8_t terminator = 0;
  return dos_write(file, &terminator, 1) == 1;
}

struct ScratchCopy {
  DosFile* data;
  DosFile* clip;
  DosFile* scratch;
};

ScratchCopy scratch_copy_open(int number) {
  return {work_open(WORK_DATA_FILE, "rb"), work_open(buffer_file_name(number).c_str(), "rb"),
          work_open(BUFFER_SCRATCH_FILE, "wb")};
}

bool scratch_copy_opened(const ScratchCopy& files) {
  return files.data != nullptr && files.clip != nullptr && files.scratch != nullptr;
}

// "daten.tmp" is replaced only by a complete scratch file whose length field
// is already right, so a failure anywhere keeps the old sound as it was.
bool scratch_copy_finish(const ScratchCopy& files, bool ok) {
  if (files.data != nullptr) dos_close(files.data);
  if (files.clip != nullptr) dos_close(files.clip);
  if (files.scratch != nullptr) ok = dos_close(files.scratch) && ok;
  const std::optional<uint32_t> length = ok ? refresh_length_field(BUFFER_SCRATCH_FILE) : std::nullopt;
  if (length && scratch_replace(BUFFER_SCRATCH_FILE)) {
    editor.data_length = *length;
    return true;
  }
  work_delete(BUFFER_SCRATCH_FILE);
  return false;
}

// The append wrote only from the old terminator on: cutting the file back
// before it and growing it by one zero byte gives the old work file again.
void work_data_cut_back(int64_t old_length) {
  work_set_length(WORK_DATA_FILE, old_length - 1);
  work_set_length(WORK_DATA_FILE, old_length);
  if (const std::optional<uint32_t> length = refresh_length_field(WORK_DATA_FILE)) editor.data_length = *length;
}

void buffer_command_end(bool ok) {
  if (ok) {
    effect_done();
    return;
  }
  effect_file_error();
  progress_clear();
}

}  // namespace

// Built in the scratch file and renamed over the buffer file, so a failed
// store keeps the buffer's previous contents.
void store_buffer_command() {
  const EffectRange range = section_range();
  if (range.start >= range.end) return;
  const uint32_t count = range_length(range);
  if (!command_has_room(static_cast<uint64_t>(count) + BUFFER_FREE_MARGIN)) return;
  uint8_t* copy = work_buffer_alloc(COPY_BUFFER_SIZE);
  effect_progress(MSG_STORE_BUFFER);

  DosFile* data = work_open(WORK_DATA_FILE, "rb");
  DosFile* scratch = work_open(BUFFER_SCRATCH_FILE, "wb");
  bool ok = data != nullptr && scratch != nullptr &&
            dos_seek(data, VOC_DATA_OFFSET + static_cast<int64_t>(range.start), DOS_SEEK_SET) &&
            copy_exactly(data, scratch, count, copy);
  if (data != nullptr) dos_close(data);
  if (scratch != nullptr) ok = dos_close(scratch) && ok;
  ok = ok && work_rename(BUFFER_SCRATCH_FILE, buffer_file_name(editor.buffer_no_store).c_str());
  if (!ok) {
    work_delete(BUFFER_SCRATCH_FILE);
    effect_file_error();
  }
  work_buffer_free(copy);
  progress_clear();
}

void insert_buffer_command() {
  const int number = editor.buffer_no_insert;
  const int64_t length = buffer_length(number);
  if (buffer_refused(length) || !command_may_grow_by(static_cast<uint64_t>(length))) return;
  uint8_t* copy = work_buffer_alloc(COPY_BUFFER_SIZE);
  effect_progress(MSG_INSERT_BUFFER);

  const uint32_t buffer_count = static_cast<uint32_t>(length);
  const uint32_t head = VOC_DATA_OFFSET + mark1_sample();
  const uint32_t tail = editor.data_length + 33 - head;  // terminator included
  const ScratchCopy files = scratch_copy_open(number);
  bool ok = scratch_copy_opened(files) && copy_exactly(files.data, files.scratch, head, copy) &&
            copy_exactly(files.clip, files.scratch, buffer_count, copy) &&
            copy_exactly(files.data, files.scratch, tail, copy);
  ok = scratch_copy_finish(files, ok);
  work_buffer_free(copy);
  buffer_command_end(ok);
}

void overwrite_buffer_command() {
  const int number = editor.buffer_no_overwrite;
  const int64_t length = buffer_length(number);
  if (buffer_refused(length)) return;
  const uint32_t mark1 = mark1_sample();
  const uint64_t reach = static_cast<uint64_t>(mark1) + static_cast<uint64_t>(length);
  if (!command_may_grow_by(reach > editor.data_length ? reach - editor.data_length : 0)) return;
  uint8_t* copy = work_buffer_alloc(COPY_BUFFER_SIZE);
  effect_progress(MSG_OVERWRITE_BUFFER);

  const uint32_t buffer_count = static_cast<uint32_t>(length);
  const uint32_t head = VOC_DATA_OFFSET + mark1;
  // What stays of "daten.tmp" behind the overwritten stretch, terminator
  // included; nothing when the buffer reaches the terminator or beyond.
  const int64_t rest = static_cast<int64_t>(editor.data_length) + 33 - (static_cast<int64_t>(head) + buffer_count);
  const ScratchCopy files = scratch_copy_open(number);
  bool ok = scratch_copy_opened(files) && copy_exactly(files.data, files.scratch, head, copy);
  if (rest > 0) {
    ok = ok && dos_seek(files.data, buffer_count, DOS_SEEK_CUR) &&
         copy_exactly(files.clip, files.scratch, buffer_count, copy) &&
         copy_exactly(files.data, files.scratch, static_cast<uint32_t>(rest), copy);
  } else {
    ok = ok && copy_exactly(files.clip, files.scratch, buffer_count, copy) && write_terminator(files.scratch);
  }
  ok = scratch_copy_finish(files, ok);
  work_buffer_free(copy);
  buffer_command_end(ok);
}

// In place: the buffer goes over the old terminator and beyond.
void append_buffer_command() {
  const int number = editor.buffer_no_append;
  const int64_t length = buffer_length(number);
  if (buffer_refused(length) || !command_may_grow_by(static_cast<uint64_t>(length))) return;
  uint8_t* copy = work_buffer_alloc(COPY_BUFFER_SIZE);
  effect_progress(MSG_APPEND_BUFFER);

  const int64_t old_length = work_file_length(WORK_DATA_FILE);
  DosFile* data = work_open(WORK_DATA_FILE, "rb+");
  DosFile* clip = work_open(buffer_file_name(number).c_str(), "rb");
  const bool touched = data != nullptr && old_length >= VOC_DATA_OFFSET + 1;
  bool ok = old_length >= VOC_DATA_OFFSET + 1 && data != nullptr && clip != nullptr &&
            dos_seek(data, old_length - 1, DOS_SEEK_SET) &&
            copy_exactly(clip, data, static_cast<uint32_t>(length), copy) && write_terminator(data);
  if (clip != nullptr) dos_close(clip);
  if (data != nullptr) ok = dos_close(data) && ok;
  const std::optional<uint32_t> new_length = ok ? refresh_length_field(WORK_DATA_FILE) : std::nullopt;
  if (new_length) editor.data_length = *new_length;
  ok = ok && new_length;
  if (!ok && touched) work_data_cut_back(old_length);
  work_buffer_free(copy);
  buffer_command_end(ok);
}
