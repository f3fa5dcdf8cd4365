#include <cstdlib>

#include "platform/dos.h"
#include "shell/editor_state.h"
#include "shell/shutdown.h"
#include "sound/voc_blocks.h"
#include "sound/voc_format.h"

uint8_t* work_buffer_alloc(size_t size) {
  void* buffer = std::calloc(size, 1);
  if (buffer == nullptr) out_of_memory_exit();
  return static_cast<uint8_t*>(buffer);
}

void work_buffer_free(uint8_t* buffer) { std::free(buffer); }

uint32_t chunk_copy(DosFile* source, DosFile* destination, uint32_t count, uint8_t* buffer) {
  uint32_t copied = 0;
  while (copied < count) {
    const uint32_t piece = count - copied > COPY_PIECE ? static_cast<uint32_t>(COPY_PIECE) : count - copied;
    const size_t got = dos_read(source, buffer, piece);
    const size_t put = got > 0 ? dos_write(destination, buffer, got) : 0;
    copied += static_cast<uint32_t>(put);
    if (got < piece || put < got) break;
  }
  return copied;
}

bool refresh_length_field(const char* file_name) {
  const int64_t file_length = dos_file_length(file_name);
  if (file_length < 33) return false;
  DosFile* file = dos_open(file_name, "rb+");
  if (file == nullptr) return false;
  const uint32_t block_length = static_cast<uint32_t>(file_length - 31);
  const uint8_t bytes[3] = {static_cast<uint8_t>(block_length), static_cast<uint8_t>(block_length >> 8),
                            static_cast<uint8_t>(block_length >> 16)};
  // One write: the three bytes lie in one sector and land together, so a
  // failure cannot leave half a length field.
  bool written =
      dos_seek(file, VOC_LENGTH_OFFSET, DOS_SEEK_SET) && dos_write(file, bytes, sizeof bytes) == sizeof bytes;
  written = dos_close(file) && written;
  if (written) editor.data_length = static_cast<uint32_t>(file_length - 33);
  return written;
}

namespace {

// Copies the samples of every block behind one voice data block head; answers
// the rate of the first voice data block, 0 when the walk failed.
int32_t copy_blocks(DosFile* source, DosFile* data, uint8_t* buffer) {
  int32_t rate = 0;
  for (;;) {
    const VocBlockHead block = voc_read_block_head(source);
    if (block.end) break;
    if (rate == 0 && block.type == 1) {
      rate = rate_from_tc(block.head[3]);
      const uint8_t head[6] = {1, block.head[0], block.head[1], block.head[2], block.head[3], block.head[4]};
      if (dos_write(data, head, sizeof head) != sizeof head) return 0;
    }
    const uint32_t payload = voc_payload_size(block);
    if (block.type == 5) {
      // Text is dropped, exactly its length: the next block starts right behind it.
      dos_seek(source, payload, DOS_SEEK_CUR);
      continue;
    }
    const uint32_t copied = chunk_copy(source, data, payload, buffer);
    if (!dos_ok(data)) return 0;
    if (copied < payload) break;  // the file ends inside this block
  }
  return rate;
}

}  // namespace

// The new work data and header are built in scratch files and only then take
// the names "daten.tmp" and "kopf.tmp", so a failed write keeps the sound
// that was loaded before, header included.
bool work_split() {
  const uint32_t previous_length = editor.data_length;
  uint8_t* buffer = work_buffer_alloc(COPY_BUFFER_SIZE);
  DosFile* source = dos_open(editor.file_path, "rb");
  DosFile* data = dos_open(BUFFER_SCRATCH_FILE, "wb");
  uint8_t header[VOC_HEADER_SIZE] = {};
  int32_t rate = 0;
  bool ok = source != nullptr && data != nullptr &&
            dos_read(source, header, VOC_HEADER_SIZE) == VOC_HEADER_SIZE &&
            dos_write(data, header, VOC_HEADER_SIZE) == VOC_HEADER_SIZE;
  if (ok) rate = copy_blocks(source, data, buffer);
  ok = ok && rate != 0;
  const uint8_t terminator = 0;
  ok = ok && dos_write(data, &terminator, 1) == 1;
  if (source != nullptr) dos_close(source);
  if (data != nullptr) ok = dos_close(data) && ok;
  work_buffer_free(buffer);

  if (ok) {
    DosFile* kopf = dos_open(CUT_SCRATCH_FILE, "wb");
    ok = kopf != nullptr && dos_write(kopf, header, VOC_HEADER_SIZE) == VOC_HEADER_SIZE;
    if (kopf != nullptr) ok = dos_close(kopf) && ok;
  }
  ok = ok && refresh_length_field(BUFFER_SCRATCH_FILE) && dos_rename(CUT_SCRATCH_FILE, WORK_HEADER_FILE) &&
       dos_rename(BUFFER_SCRATCH_FILE, WORK_DATA_FILE);
  if (!ok) {
    dos_delete(CUT_SCRATCH_FILE);
    dos_delete(BUFFER_SCRATCH_FILE);
    editor.data_length = previous_length;
    return false;
  }
  editor.sample_rate = rate;
  return true;
}
