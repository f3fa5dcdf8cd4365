#include <optional>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/ranges.h"
#include "core/work_files.h"
#include "core/work_passes.h"
#include "platform/dos.h"
#include "sound/buffer_refusals.h"
#include "sound/sound_commands.h"

namespace {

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

}  // namespace

namespace {

bool section_empty() {
  const EffectRange range = section_range();
  return range.start >= range.end;
}

uint64_t section_bytes() { return range_length(section_range()); }

// Built in the scratch file and renamed over the buffer file, so a failed
// store keeps the buffer's previous contents.
WorkResult store_work(const CommandWork& work) {
  const EffectRange range = section_range();
  const uint32_t count = range_length(range);
  DosFile* data = work_open(WORK_DATA_FILE, "rb");
  DosFile* scratch = work_open(BUFFER_SCRATCH_FILE, "wb");
  bool ok = data != nullptr && scratch != nullptr &&
            dos_seek(data, VOC_DATA_OFFSET + static_cast<int64_t>(range.start), DOS_SEEK_SET) &&
            copy_exactly(data, scratch, count, work.first_buffer);
  if (data != nullptr) dos_close(data);
  if (scratch != nullptr) ok = dos_close(scratch) && ok;
  ok = ok && work_rename(BUFFER_SCRATCH_FILE, buffer_file_name(editor.buffer_no_store).c_str());
  if (!ok) work_delete(BUFFER_SCRATCH_FILE);
  return work_result(ok);
}

WorkResult insert_work(const CommandWork& work) {
  const int number = editor.buffer_no_insert;
  uint8_t* copy = work.first_buffer;
  const uint32_t buffer_count = static_cast<uint32_t>(buffer_length(number));
  const uint32_t head = VOC_DATA_OFFSET + mark1_sample();
  const uint32_t tail = editor.data_length + WORK_FILE_OVERHEAD - head;  // terminator included
  const ScratchCopy files = scratch_copy_open(number);
  const bool ok = scratch_copy_opened(files) && copy_exactly(files.data, files.scratch, head, copy) &&
                  copy_exactly(files.clip, files.scratch, buffer_count, copy) &&
                  copy_exactly(files.data, files.scratch, tail, copy);
  return work_result(scratch_copy_finish(files, ok));
}

uint64_t overwrite_growth() {
  const uint64_t reach = static_cast<uint64_t>(mark1_sample()) + buffer_bytes<&EditorState::buffer_no_overwrite>();
  return reach > editor.data_length ? reach - editor.data_length : 0;
}

WorkResult overwrite_work(const CommandWork& work) {
  const int number = editor.buffer_no_overwrite;
  uint8_t* copy = work.first_buffer;
  const uint32_t buffer_count = static_cast<uint32_t>(buffer_length(number));
  const uint32_t head = VOC_DATA_OFFSET + mark1_sample();
  // What stays of "daten.tmp" behind the overwritten stretch, terminator
  // included; nothing when the buffer reaches the terminator or beyond.
  const int64_t rest =
      static_cast<int64_t>(editor.data_length) + WORK_FILE_OVERHEAD - (static_cast<int64_t>(head) + buffer_count);
  const ScratchCopy files = scratch_copy_open(number);
  bool ok = scratch_copy_opened(files) && copy_exactly(files.data, files.scratch, head, copy);
  if (rest > 0) {
    ok = ok && dos_seek(files.data, buffer_count, DOS_SEEK_CUR) &&
         copy_exactly(files.clip, files.scratch, buffer_count, copy) &&
         copy_exactly(files.data, files.scratch, static_cast<uint32_t>(rest), copy);
  } else {
    ok = ok && copy_exactly(files.clip, files.scratch, buffer_count, copy) && write_terminator(files.scratch);
  }
  return work_result(scratch_copy_finish(files, ok));
}

// In place: the buffer goes over the old terminator and beyond.
WorkResult append_work(const CommandWork& work) {
  const int number = editor.buffer_no_append;
  const int64_t length = buffer_length(number);
  const int64_t old_length = work_file_length(WORK_DATA_FILE);
  DosFile* data = work_open(WORK_DATA_FILE, "rb+");
  DosFile* clip = work_open(buffer_file_name(number).c_str(), "rb");
  const bool touched = data != nullptr && old_length >= VOC_DATA_OFFSET + 1;
  bool ok = old_length >= VOC_DATA_OFFSET + 1 && data != nullptr && clip != nullptr &&
            dos_seek(data, old_length - 1, DOS_SEEK_SET) &&
            copy_exactly(clip, data, static_cast<uint32_t>(length), work.first_buffer) && write_terminator(data);
  if (clip != nullptr) dos_close(clip);
  if (data != nullptr) ok = dos_close(data) && ok;
  const std::optional<uint32_t> new_length = ok ? refresh_length_field(WORK_DATA_FILE) : std::nullopt;
  if (new_length) editor.data_length = *new_length;
  ok = ok && new_length;
  if (!ok && touched) work_data_cut_back(old_length);
  return work_result(ok);
}

// Einlesen keeps the view; the others show the whole new data, but a failed
// rebuild leaves the old sound and its view.
constexpr CommandFrame STORE{.progress = MSG_STORE_BUFFER,
                             .refused = section_empty,
                             .free_bytes = section_bytes,
                             .free_margin = BUFFER_FREE_MARGIN,
                             .buffer_timing = BUFFERS_BEFORE_PROGRESS,
                             .first_buffer_size = COPY_BUFFER_SIZE,
                             .work = store_work,
                             .after = AFTER_LINE_ONLY};
constexpr CommandFrame INSERT{.progress = MSG_INSERT_BUFFER,
                              .refused = buffer_missing<&EditorState::buffer_no_insert>,
                              .free_bytes = buffer_and_data_bytes<&EditorState::buffer_no_insert>,
                              .free_margin = BUFFER_FREE_MARGIN,
                              .growth = buffer_bytes<&EditorState::buffer_no_insert>,
                              .buffer_timing = BUFFERS_BEFORE_PROGRESS,
                              .first_buffer_size = COPY_BUFFER_SIZE,
                              .work = insert_work,
                              .after = AFTER_VIEW_RESET_IF_DONE};
constexpr CommandFrame OVERWRITE{.progress = MSG_OVERWRITE_BUFFER,
                                 .refused = buffer_missing<&EditorState::buffer_no_overwrite>,
                                 .free_bytes = buffer_and_data_bytes<&EditorState::buffer_no_overwrite>,
                                 .free_margin = BUFFER_FREE_MARGIN,
                                 .growth = overwrite_growth,
                                 .buffer_timing = BUFFERS_BEFORE_PROGRESS,
                                 .first_buffer_size = COPY_BUFFER_SIZE,
                                 .work = overwrite_work,
                                 .after = AFTER_VIEW_RESET_IF_DONE};
constexpr CommandFrame APPEND{.progress = MSG_APPEND_BUFFER,
                              .refused = buffer_missing<&EditorState::buffer_no_append>,
                              .free_bytes = buffer_and_data_bytes<&EditorState::buffer_no_append>,
                              .free_margin = BUFFER_FREE_MARGIN,
                              .growth = buffer_bytes<&EditorState::buffer_no_append>,
                              .buffer_timing = BUFFERS_BEFORE_PROGRESS,
                              .first_buffer_size = COPY_BUFFER_SIZE,
                              .work = append_work,
                              .after = AFTER_VIEW_RESET_IF_DONE};

}  // namespace

void store_buffer_command() { command_run(STORE); }
void insert_buffer_command() { command_run(INSERT); }
void overwrite_buffer_command() { command_run(OVERWRITE); }
void append_buffer_command() { command_run(APPEND); }
