/*
 * Builds a file in full under a scratch name and renames it over the work file only once it is
 * written and closed. rebuild_work_data runs the chain: write the scratch file, settle its data
 * length, then swap it in through work_file_replace, which brings in the history. Each step that
 * fails removes the scratch file, so a caller has nothing to clean up.
 */
#include "core/rebuild.h"

#include "core/history.h"
#include "core/work_files.h"
#include "platform/dos.h"
#include "platform/open_file.h"

bool file_write_whole(const char* path, FileWriter writer, uint8_t* buffer, void* request) {
  OpenFile destination(dos_open(path, "wb"));
  bool ok = destination.is_open() && writer(destination, buffer, request);
  // close() stands left of && so that it runs after a failed write too, and a failed close fails
  // the whole file.
  ok = destination.close() && ok;
  if (!ok) dos_delete(path);
  return ok;
}

bool work_file_write(const char* name, FileWriter writer, uint8_t* buffer, void* request) {
  return file_write_whole(work_path(name).c_str(), writer, buffer, request);
}

// During a command's step the old work file goes into the history first,
// so the rename frees nothing: the old file's pages are released only when
// its step is trimmed.
bool work_file_replace(const char* scratch, const char* work_file) {
  const bool kept = history_keep_replaced(work_file);
  if (work_rename(scratch, work_file)) return true;
  if (kept) history_put_back(work_file);
  work_delete(scratch);
  return false;
}

namespace {

std::optional<uint32_t> length_as_written(const char* scratch) {
  const int64_t file_length = work_file_length(scratch);
  if (file_length < WORK_FILE_OVERHEAD) return std::nullopt;
  return static_cast<uint32_t>(file_length - WORK_FILE_OVERHEAD);
}

}  // namespace

std::optional<uint32_t> rebuild_work_data(const char* scratch, LengthField field, FileWriter writer,
                                          uint8_t* buffer, void* request) {
  if (!work_file_write(scratch, writer, buffer, request)) return std::nullopt;
  const std::optional<uint32_t> length =
      field == LENGTH_FIELD_REFRESHED ? refresh_length_field(scratch) : length_as_written(scratch);
  // Tests for a missing value, not for zero: a file of exactly WORK_FILE_OVERHEAD bytes is a valid
  // one with 0 samples.
  if (!length) {
    work_delete(scratch);
    return std::nullopt;
  }
  if (!work_file_replace(scratch, WORK_DATA_FILE)) return std::nullopt;
  return length;
}
