// The clip buffer commands: Einlesen, Einfügen, Übersch. mit and Anfügen.
#include <optional>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/lengthening.h"
#include "core/rebuild.h"
#include "core/view.h"
#include "core/work_files.h"
#include "core/work_passes.h"
#include "platform/dos.h"
#include "platform/open_file.h"
#include "sound/buffer_refusals.h"
#include "sound/sound_commands.h"

namespace {

// A copy that ends early counts as failed, so a file shorter than expected does not pass for a
// whole one.
bool copy_exactly(DosFile* from, DosFile* to, uint32_t count, uint8_t* copy) {
  return chunk_copy(from, to, count, copy) == count;
}

// True refuses the store. A start past the end counts as empty too, not only two equal ends.
bool section_empty(const CommandCall&) {
  const EffectRange range = section_range();
  return range.start >= range.end;
}

// A sample takes one byte and a buffer file has no head or terminator, so the range's length is
// also the file's size.
uint64_t section_bytes(const CommandCall&) { return range_length(section_range()); }

// The request is the EffectRange that store_work passes. Only the raw samples of that range go
// out, without a terminator, so that insert, overwrite and append can put the buffer between or
// behind other samples as it is.
bool write_section(DosFile* scratch, uint8_t* buffer, void* request) {
  const EffectRange range = *static_cast<const EffectRange*>(request);
  OpenFile data(work_open(WORK_DATA_FILE, "rb"));
  return work_data_seek(data, range.start) && copy_exactly(data, scratch, range_length(range), buffer);
}

// Built in the scratch file and renamed over the buffer file, so a failed
// store keeps the buffer's previous contents.
WorkResult store_work(const CommandWork& work) {
  // The range is handed on by address and has to live until the write returns. The replace runs
  // only after a successful write.
  EffectRange range = section_range();
  return work_result(work_file_write(BUFFER_SCRATCH_FILE, write_section, work.first_buffer, &range) &&
                     work_file_replace(BUFFER_SCRATCH_FILE, buffer_file_name(work.call.buffer_no).c_str()));
}

// The shared path of insert and overwrite: the writer builds the new data in the scratch file and
// gets the buffer number through the request pointer. data_length changes only when the rebuild
// hands back a length, so after a failure it still fits the old data.
WorkResult rebuild_with_buffer(FileWriter writer, const CommandWork& work) {
  int number = work.call.buffer_no;
  const std::optional<uint32_t> length =
      rebuild_work_data(BUFFER_SCRATCH_FILE, LENGTH_FIELD_REFRESHED, writer, work.first_buffer, &number);
  if (length) editor.sound.data_length = *length;
  return work_result(length.has_value());
}

// The whole of "daten.tmp" up to sample `index`, and from it to the end,
// terminator included.
uint32_t bytes_before(uint32_t index) { return static_cast<uint32_t>(work_data_offset(index)); }
// The head's size cancels out in the difference, and the 1 is the terminator: with 1000 samples
// and index 400 this gives 600 + 1 = 601 bytes.
uint32_t bytes_from(uint32_t index) {
  return static_cast<uint32_t>(work_data_offset(editor.sound.data_length) + 1 - work_data_offset(index));
}

// Copies the data up to Marke 1, the buffer, then the rest of the data. The second copy from the
// data needs no seek, as the first left the file standing at Marke 1. With 1000 samples, Marke 1
// at 400 and a buffer of 50, the parts are head and 400 samples, 50, and 601 bytes with the
// terminator: 1050 samples.
bool write_inserted(DosFile* scratch, uint8_t* copy, void* request) {
  const int number = *static_cast<const int*>(request);
  OpenFile data(work_open(WORK_DATA_FILE, "rb"));
  OpenFile clip(work_open(buffer_file_name(number).c_str(), "rb"));
  const uint32_t count = static_cast<uint32_t>(buffer_length(number));
  const uint32_t mark1 = mark1_sample();
  return data.is_open() && clip.is_open() && copy_exactly(data, scratch, bytes_before(mark1), copy) &&
         copy_exactly(clip, scratch, count, copy) && copy_exactly(data, scratch, bytes_from(mark1), copy);
}

WorkResult insert_work(const CommandWork& work) { return rebuild_with_buffer(write_inserted, work); }

// Only what reaches past the old end lengthens the data. With 1000 samples and Marke 1 at 900, a
// buffer of 300 reaches 1200 and adds 200, while one of 50 ends at 950 and adds nothing. The sum
// is taken in 64 bits so that it cannot wrap.
uint64_t overwrite_growth(const CommandCall& call) {
  const uint64_t reach = static_cast<uint64_t>(mark1_sample()) + buffer_bytes(call);
  return reach > editor.sound.data_length ? reach - editor.sound.data_length : 0;
}

bool write_overwritten(DosFile* scratch, uint8_t* copy, void* request) {
  const int number = *static_cast<const int*>(request);
  OpenFile data(work_open(WORK_DATA_FILE, "rb"));
  OpenFile clip(work_open(buffer_file_name(number).c_str(), "rb"));
  const uint32_t count = static_cast<uint32_t>(buffer_length(number));
  const uint32_t mark1 = mark1_sample();
  const uint32_t head = bytes_before(mark1);
  // What stays of "daten.tmp" behind the overwritten stretch, terminator
  // included; nothing when the buffer reaches the terminator or beyond.
  const int64_t rest = static_cast<int64_t>(bytes_from(mark1)) - count;
  // This copy also leaves the data standing at Marke 1, where the relative seek below starts.
  if (!data.is_open() || !clip.is_open() || !copy_exactly(data, scratch, head, copy)) return false;
  // Here the old terminator is not copied, so a new one is written: 1000 samples, Marke 1 at 900
  // and a buffer of 300 give a rest of 101 - 300 = -199.
  if (rest <= 0) return copy_exactly(clip, scratch, count, copy) && write_terminator(scratch);
  // Skips as many old samples as the buffer replaces. A buffer of 50 at 900 leaves 101 - 50 = 51
  // bytes to copy; one of 100 ends exactly at the last sample and leaves 1, the old terminator.
  return dos_seek(data, count, DOS_SEEK_CUR) && copy_exactly(clip, scratch, count, copy) &&
         copy_exactly(data, scratch, static_cast<uint32_t>(rest), copy);
}

WorkResult overwrite_work(const CommandWork& work) { return rebuild_with_buffer(write_overwritten, work); }

// In place: the buffer goes over the old terminator and beyond.
WorkResult append_work(const CommandWork& work) {
  const int number = work.call.buffer_no;
  const int64_t length = buffer_length(number);
  // Taken before anything is written: it gives both the place of the old terminator and the length
  // to cut back to after a failure.
  const int64_t old_length = work_file_length(WORK_DATA_FILE);
  OpenFile data(work_open(WORK_DATA_FILE, "rb+"));
  OpenFile clip(work_open(buffer_file_name(number).c_str(), "rb"));
  const bool whole = old_length >= work_data_offset(0) + 1;  // head and terminator at least
  // Only a data file that was opened and long enough can have been written to, so only then is
  // there something to cut back.
  const bool touched = data.is_open() && whole;
  // The checks run left to right, so nothing is written unless both files are open. The last byte
  // is the terminator: in a file of 1001 bytes the buffer starts at offset 1000.
  bool ok = whole && data.is_open() && clip.is_open() && dos_seek(data, old_length - 1, DOS_SEEK_SET) &&
            copy_exactly(clip, data, static_cast<uint32_t>(length), work.first_buffer) && write_terminator(data);
  clip.close();
  // close stands first so that it runs even when ok is already false, and a failing close fails
  // the append. The file has to be closed before its length field is refreshed by name.
  ok = data.close() && ok;
  const std::optional<uint32_t> new_length = ok ? refresh_length_field(WORK_DATA_FILE) : std::nullopt;
  if (new_length) editor.sound.data_length = *new_length;
  // It wrote only from the old terminator on.
  if (!new_length && touched) work_data_cut_back(old_length);
  return work_result(new_length.has_value());
}

// Where each of them changes the samples, for the loop's rule: an insert
// at Marke 1, an overwrite from there on, an append behind the last sample.
EffectRange inserted_at_mark1(const CommandCall&) { return {mark1_sample(), mark1_sample()}; }
// The range covers old samples only, so its end stops at the old data_length: 1000 samples, Marke
// 1 at 900 and a buffer of 300 give 900 to 1000, not 1200.
EffectRange overwritten_from_mark1(const CommandCall& call) {
  const uint64_t reach = mark1_sample() + buffer_bytes(call);
  return {mark1_sample(), static_cast<uint32_t>(reach < editor.sound.data_length ? reach : editor.sound.data_length)};
}
EffectRange appended(const CommandCall&) { return {editor.sound.data_length, editor.sound.data_length}; }

}  // namespace

// Einlesen keeps the view; the others show the whole new data, but a failed
// rebuild leaves the old sound and its view.
const CommandFrame STORE_BUFFER{.refused = section_empty,
                                .free_bytes = section_bytes,
                                .free_margin = BUFFER_FREE_MARGIN,
                                .buffer_timing = BUFFERS_BEFORE_PROGRESS,
                                .first_buffer_size = COPY_BUFFER_SIZE,
                                .work = store_work,
                                .after = AFTER_LINE_ONLY};
const CommandFrame INSERT_BUFFER{.refused = buffer_missing,
                                 .free_bytes = buffer_and_data_bytes,
                                 .free_margin = BUFFER_FREE_MARGIN,
                                 .growth = buffer_bytes,
                                 .buffer_timing = BUFFERS_BEFORE_PROGRESS,
                                 .first_buffer_size = COPY_BUFFER_SIZE,
                                 .work = insert_work,
                                 .after = AFTER_VIEW_RESET_IF_DONE,
                                 .undoable = true,
                                 .changes_samples = inserted_at_mark1};
// Growth differs from the other two commands: only the part behind the old end counts, though the
// free space asked for is still data plus buffer.
const CommandFrame OVERWRITE_BUFFER{.refused = buffer_missing,
                                    .free_bytes = buffer_and_data_bytes,
                                    .free_margin = BUFFER_FREE_MARGIN,
                                    .growth = overwrite_growth,
                                    .buffer_timing = BUFFERS_BEFORE_PROGRESS,
                                    .first_buffer_size = COPY_BUFFER_SIZE,
                                    .work = overwrite_work,
                                    .after = AFTER_VIEW_RESET_IF_DONE,
                                    .undoable = true,
                                    .changes_samples = overwritten_from_mark1};
const CommandFrame APPEND_BUFFER{.refused = buffer_missing,
                                 .free_bytes = buffer_and_data_bytes,
                                 .free_margin = BUFFER_FREE_MARGIN,
                                 .growth = buffer_bytes,
                                 .buffer_timing = BUFFERS_BEFORE_PROGRESS,
                                 .first_buffer_size = COPY_BUFFER_SIZE,
                                 .work = append_work,
                                 .after = AFTER_VIEW_RESET_IF_DONE,
                                 .undoable = true,
                                 .changes_samples = appended};
