#include "core/data_rewrite.h"

#include <algorithm>
#include <cstring>

#include "core/editor_state.h"
#include "core/history.h"
#include "core/lengthening.h"
#include "core/sample_steps.h"
#include "core/work_files.h"
#include "platform/dos.h"

namespace {

constexpr uint32_t READ_AHEAD_PIECE = 256 * 1024;

bool open_in_place(DataRewrite* rewrite, uint32_t growth) {
  if (growth > 0 && !lengthen_with_zero_line(growth)) return false;
  rewrite->source = rewrite->destination = work_open(WORK_DATA_FILE, "rb+");
  rewrite->old_length = rewrite->new_length = work_file_length(WORK_DATA_FILE);
  return rewrite->source != nullptr;
}

bool open_stream(DataRewrite* rewrite, const std::string& old_file, uint32_t growth) {
  rewrite->streamed = true;
  rewrite->old_length = work_file_length(old_file.c_str());
  rewrite->new_length = rewrite->old_length + growth;
  if (rewrite->old_length >= WORK_FILE_OVERHEAD) {
    rewrite->source = work_open(old_file.c_str(), "rb");
    if (rewrite->source != nullptr) rewrite->destination = work_open(WORK_DATA_FILE, "wb");
    if (rewrite->destination != nullptr && !dos_reserve(rewrite->destination, rewrite->new_length)) {
      dos_close(rewrite->destination);
      rewrite->destination = nullptr;
    }
  }
  if (rewrite->destination != nullptr) {
    rewrite->carry.resize(COPY_PIECE);
    rewrite->ahead.resize(READ_AHEAD_PIECE);
    editor.sound.data_length = uint32_t(rewrite->new_length - WORK_FILE_OVERHEAD);
    return true;
  }
  if (rewrite->source != nullptr) dos_close(rewrite->source);
  rewrite->source = nullptr;
  history_put_back(WORK_DATA_FILE);
  return false;
}

// Old bytes [offset, offset + count), all below the old terminator. Reads
// go forward through the file, so the piece read ahead starts where the
// first byte not yet held is; a read larger than the piece goes straight.
bool read_old(DataRewrite* rewrite, int64_t offset, uint8_t* buffer, uint32_t count) {
  const int64_t held_end = rewrite->ahead_offset + rewrite->ahead_length;
  if (offset < rewrite->ahead_offset || offset + count > held_end) {
    if (count > rewrite->ahead.size())
      return dos_seek(rewrite->source, offset, DOS_SEEK_SET) && dos_read(rewrite->source, buffer, count) == count;
    const uint32_t piece = uint32_t(std::min<int64_t>(int64_t(rewrite->ahead.size()), rewrite->old_length - 1 - offset));
    rewrite->ahead_length = 0;
    if (!dos_seek(rewrite->source, offset, DOS_SEEK_SET) ||
        dos_read(rewrite->source, rewrite->ahead.data(), piece) != piece)
      return false;
    rewrite->ahead_offset = offset;
    rewrite->ahead_length = piece;
  }
  std::memcpy(buffer, rewrite->ahead.data() + (offset - rewrite->ahead_offset), count);
  return true;
}

// The old file as the lengthened data reads: its bytes up to its
// terminator, then the zero line, then the new terminator.
bool read_before(DataRewrite* rewrite, int64_t offset, uint8_t* buffer, uint32_t count) {
  const int64_t old_end = rewrite->old_length - 1;
  if (offset < 0 || offset + count > rewrite->new_length) return false;
  const uint32_t from_file = offset < old_end ? uint32_t(std::min<int64_t>(count, old_end - offset)) : 0;
  if (from_file > 0 && !read_old(rewrite, offset, buffer, from_file)) return false;
  std::memset(buffer + from_file, ZERO_LINE, count - from_file);
  if (offset + count == rewrite->new_length) buffer[count - 1] = 0;
  return true;
}

// The block length field of a lengthened file, where a piece of the head
// holds it.
void patch_length_field(const DataRewrite& rewrite, int64_t offset, uint8_t* bytes, uint32_t count) {
  if (rewrite.new_length == rewrite.old_length) return;
  const uint32_t block_length = uint32_t(rewrite.new_length - (WORK_FILE_OVERHEAD - 2));
  for (int index = 0; index < 3; ++index) {
    const int64_t at = VOC_LENGTH_OFFSET + index - offset;
    if (at >= 0 && at < count) bytes[at] = uint8_t(block_length >> (8 * index));
  }
}

// The bytes no write named, from where the new file ends up to `offset`.
bool carry_to(DataRewrite* rewrite, int64_t offset) {
  while (rewrite->written_to < offset) {
    const uint32_t count = uint32_t(std::min<int64_t>(int64_t(rewrite->carry.size()), offset - rewrite->written_to));
    uint8_t* bytes = rewrite->carry.data();
    if (!read_before(rewrite, rewrite->written_to, bytes, count)) return false;
    patch_length_field(*rewrite, rewrite->written_to, bytes, count);
    if (dos_write(rewrite->destination, bytes, count) != count) return false;
    rewrite->written_to += count;
  }
  return true;
}

// A stream that failed: the old file goes back over the new one. Should
// even that rename fail, the new file is cut to the bytes it has, so that
// it stays a valid work file; the history still holds the old one.
void put_old_file_back(DataRewrite* rewrite) {
  editor.sound.data_length = uint32_t(rewrite->old_length - WORK_FILE_OVERHEAD);
  if (!history_put_back(WORK_DATA_FILE))
    work_data_cut_back(std::max<int64_t>(rewrite->written_to, work_data_offset(0)) + 1);
}

}  // namespace

bool rewrite_open(DataRewrite* rewrite, uint32_t growth) {
  const std::string old_file = history_take_old_data();
  return old_file.empty() ? open_in_place(rewrite, growth) : open_stream(rewrite, old_file, growth);
}

bool rewrite_read(DataRewrite* rewrite, uint32_t first, uint8_t* buffer, uint32_t count) {
  const int64_t offset = work_data_offset(first);
  if (rewrite->streamed) return read_before(rewrite, offset, buffer, count);
  return dos_seek(rewrite->source, offset, DOS_SEEK_SET) && dos_read(rewrite->source, buffer, count) == count;
}

bool rewrite_write(DataRewrite* rewrite, uint32_t first, const uint8_t* buffer, uint32_t count) {
  const int64_t offset = work_data_offset(first);
  if (!rewrite->streamed)
    return dos_seek(rewrite->destination, offset, DOS_SEEK_SET) &&
           dos_write(rewrite->destination, buffer, count) == count;
  if (offset < rewrite->written_to || offset + count > rewrite->new_length || !carry_to(rewrite, offset)) return false;
  if (dos_write(rewrite->destination, buffer, count) != count) return false;
  rewrite->written_to = offset + count;
  return true;
}

bool rewrite_close(DataRewrite* rewrite, bool ok) {
  if (!rewrite->streamed) return dos_close(rewrite->destination) && ok;
  ok = ok && carry_to(rewrite, rewrite->new_length);
  ok = dos_close(rewrite->destination) && ok;
  dos_close(rewrite->source);
  if (!ok) put_old_file_back(rewrite);
  return ok;
}
