/*
 * Gives access to the files of the work folder by bare name: the wrappers build the full path with
 * work_path and pass it to the DOS layer. The other functions know the layout of the work data
 * file, with its head, length field, time constant, samples and terminator. Writers of a new file
 * copy the head, then the samples, then add the terminator; refresh_length_field can afterwards
 * set the block length from the finished size.
 */
#include "core/work_files.h"

#include <cstdio>
#include <vector>

#include "platform/dos.h"
#include "platform/open_file.h"
#include "platform/os.h"

// Padded to at least three digits: 7 gives "007.tmp", while 1000 keeps all four.
std::string buffer_file_name(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "%03d.tmp", number);
  return name;
}

std::string history_file_name(uint32_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "history-%06u.tmp", number);
  return name;
}

std::string work_path(const char* name) {
  const std::string& folder = os_work_folder();
  // Without a work folder the path stays empty; adding the separator would turn the name into a
  // path at the root.
  if (folder.empty()) return "";
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The temporary path string lives until the call returns, so its c_str() stays valid for the whole
// call. The wrappers below rely on the same.
DosFile* work_open(const char* name, const char* mode) { return dos_open(work_path(name).c_str(), mode); }

bool work_delete(const char* name) { return dos_delete(work_path(name).c_str()); }

bool work_rename(const char* from, const char* to) {
  return dos_rename(work_path(from).c_str(), work_path(to).c_str());
}

int64_t work_file_length(const char* name) { return dos_file_length(work_path(name).c_str()); }

bool work_set_length(const char* name, int64_t length) { return dos_set_length(work_path(name).c_str(), length); }

bool work_copy_part(const char* from, int64_t from_offset, const char* to, int64_t to_offset, int64_t count) {
  return dos_copy_part(work_path(from).c_str(), from_offset, work_path(to).c_str(), to_offset, count);
}

bool work_copy_file(const char* from, const char* to) {
  return dos_copy_file(work_path(from).c_str(), work_path(to).c_str());
}

// -1 tells a buffer file that cannot be opened from an empty one, whose length is 0.
int64_t buffer_length(int number) {
  OpenFile file(work_open(buffer_file_name(number).c_str(), "rb"));
  return file.is_open() ? dos_length(file) : -1;
}

std::optional<uint32_t> refresh_length_field(const char* name) {
  const int64_t file_length = work_file_length(name);
  // Checked before the subtractions below, which would turn negative for a shorter file.
  if (file_length < WORK_FILE_OVERHEAD) return std::nullopt;
  OpenFile file(work_open(name, "rb+"));
  if (!file.is_open()) return std::nullopt;
  // The block length counts the time constant and pack bytes too.
  const uint32_t block_length = static_cast<uint32_t>(file_length - (WORK_FILE_OVERHEAD - 2));
  // Lowest byte first: 1000 samples make a block length of 1002, hex 3EA, stored as EA 03 00,
  // while the function returns 1000.
  const uint8_t bytes[3] = {static_cast<uint8_t>(block_length), static_cast<uint8_t>(block_length >> 8),
                            static_cast<uint8_t>(block_length >> 16)};
  // One write: the three bytes lie in one sector and land together, so a
  // failure cannot leave half a length field.
  bool written =
      dos_seek(file, VOC_LENGTH_OFFSET, DOS_SEEK_SET) && dos_write(file, bytes, sizeof bytes) == sizeof bytes;
  // The length counts as written only when the close succeeds as well; close() comes first so that
  // it runs in either case.
  written = file.close() && written;
  if (!written) return std::nullopt;
  return static_cast<uint32_t>(file_length - WORK_FILE_OVERHEAD);
}

// Widened before the addition, so a high index cannot overflow 32 bits.
int64_t work_data_offset(uint32_t index) { return VOC_DATA_OFFSET + static_cast<int64_t>(index); }

bool work_data_seek(DosFile* file, uint32_t index) { return dos_seek(file, work_data_offset(index), DOS_SEEK_SET); }

constexpr int64_t POINTS_READ_AT_ONCE = 1 << 20;

// The points of a drawing are one read when they lie close together; far
// apart, one small positioned read each, so no point drags a buffer's
// worth of bytes through a seek.
uint32_t work_data_points(uint32_t first, uint32_t step, uint32_t count, uint8_t* out) {
  OpenFile file(work_open(WORK_DATA_FILE, "rb"));
  // A count of 0 must leave here, as the span below would otherwise come out as zero or negative.
  if (!file.is_open() || count == 0) return 0;
  const int64_t start = work_data_offset(first);
  // A step of 0 is read as 1, which also keeps the division below valid.
  const int64_t stride = step > 1 ? step : 1;
  // From the first point to the last, inclusive: 640 points at a step of 10 span 6391 bytes.
  const int64_t span = (int64_t(count) - 1) * stride + 1;
  if (span <= POINTS_READ_AT_ONCE) {
    std::vector<uint8_t> bytes(static_cast<size_t>(span));
    const int64_t got = int64_t(dos_read_at(file, start, bytes.data(), bytes.size()));
    // A short read still yields the points it covers: 25 bytes at stride 10 hold offsets 0, 10 and
    // 20, so 3 points.
    const uint32_t taken = got > 0 ? uint32_t((got - 1) / stride + 1) : 0;
    for (uint32_t j = 0; j < taken; ++j) out[j] = bytes[size_t(j * stride)];
    return taken;
  }
  // Stops at the first point that cannot be read, so the points counted are contiguous and the
  // rest of out stays untouched.
  uint32_t taken = 0;
  while (taken < count && dos_read_at(file, start + taken * stride, out + taken, 1) == 1) ++taken;
  return taken;
}

bool read_work_time_constant(uint8_t* time_constant) {
  OpenFile file(work_open(WORK_DATA_FILE, "rb"));
  return dos_seek(file, VOC_TC_OFFSET, DOS_SEEK_SET) && dos_read(file, time_constant, 1) == 1;
}

bool write_work_time_constant(uint8_t time_constant) {
  OpenFile file(work_open(WORK_DATA_FILE, "rb+"));
  const bool written = dos_seek(file, VOC_TC_OFFSET, DOS_SEEK_SET) && dos_write(file, &time_constant, 1) == 1;
  return file.close() && written;
}

bool write_terminator(DosFile* file) {
  const uint8_t terminator = 0;
  return dos_write(file, &terminator, 1) == 1;
}

// Reads from the source's current position, which must be the file's start. The copied head
// carries the old block length, so a writer that changes the number of samples needs the length
// field renewed.
bool copy_work_head(DosFile* source, DosFile* destination) {
  uint8_t head[VOC_DATA_OFFSET];
  return dos_read(source, head, sizeof head) == sizeof head && dos_write(destination, head, sizeof head) == sizeof head;
}

// Runs through the caller's buffer in pieces of COPY_PIECE, so no buffer is allocated here.
uint32_t chunk_copy(DosFile* source, DosFile* destination, uint32_t count, uint8_t* buffer) {
  return static_cast<uint32_t>(dos_copy_along(source, destination, count, buffer, COPY_PIECE));
}
