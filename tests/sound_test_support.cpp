/*
 * Prepares files for the tests as the editor's file dialog would, reads them back through sox or
 * the editor's own loader, and compares whole sounds. choose_file fills the global `editor`, and
 * read_back_voc relies on that before it checks and splits the file. sound_now copies the work
 * files and the editor's fields into a value of its own, so a snapshot taken before a command can
 * be held against one taken after it.
 */
#include "sound_test_support.h"

#include <cstdio>
#include <cstdlib>

#include "core/editor_state.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "formats/voc_format.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "sound/file_saving.h"

std::string dos_path_here(const char* name) {
  const std::string folder = dos_getcwd();
  // A root folder already ends in a backslash, so "C:\" and "C:\SOUND" both get exactly one before
  // the name.
  return folder + (folder.back() == '\\' ? "" : "\\") + name;
}

void choose_file(const char* name) {
  std::snprintf(editor.sound.file_path, sizeof editor.sound.file_path, "%s", dos_path_here(name).c_str());
  std::string host = dos_host_path_here(name);
  // A name with no file yet still gets a host path, so a file that is still to be written can be
  // chosen too.
  if (host.empty()) host = dos_current_host_folder() + "/" + name;
  std::snprintf(editor.sound.host_path, sizeof editor.sound.host_path, "%s", host.c_str());
  save_remember_loaded(host, host_file_identity(host));
}

bool sox_available() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

std::vector<uint8_t> sox_unsigned_samples(const std::string& path, const std::string& input_options) {
  // The lone "-" sends the samples to standard output and the error text is dropped, so a file sox
  // cannot read shows up as an empty or short result.
  const std::string command = "sox " + input_options + " '" + path + "' -t raw -e unsigned -b 8 - 2>/dev/null";
  std::vector<uint8_t> samples;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return samples;
  uint8_t piece[4096];
  size_t got;
  while ((got = fread(piece, 1, sizeof piece, pipe)) > 0) samples.insert(samples.end(), piece, piece + got);
  pclose(pipe);
  return samples;
}

std::vector<uint8_t> sign_flipped(std::vector<uint8_t> bytes) {
  // This moves the zero line between signed and unsigned 8-bit samples: 0x00 becomes 0x80 and 0xFF
  // becomes 0x7F. Doing it twice gives the old bytes back.
  for (uint8_t& byte : bytes) byte ^= 0x80;
  return bytes;
}

ReadBack read_back_voc(const char* name) {
  choose_file(name);
  ReadBack result{voc_check(), false, {}, 0};
  // Only a file that passed the check is split. Otherwise `split` stays false, `samples` empty and
  // `rate` 0, and what the work files hold is not mistaken for this file's sound.
  if (result.check == VOC_OK) result.split = work_split();
  if (result.split) {
    result.samples = work_samples();
    result.rate = editor.sound.sample_rate;
  }
  return result;
}

SoundSnapshot sound_now() {
  // The values stand in the order of SoundSnapshot's fields; a field moved there must move here
  // too.
  return {read_file(WORK_DATA_FILE),  read_file(WORK_HEADER_FILE), editor.sound.data_length, editor.sound.sample_rate,
          editor.sound.time_constant, editor.sound.file_name,      editor.sound.file_path,   editor.sound.host_path};
}

namespace {

// Where one vector is the start of the other, the result is the shorter one's length: {1, 2}
// against {1, 2, 3} gives 2.
size_t first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

}  // namespace

::testing::AssertionResult same_sound(const SoundSnapshot& now, const SoundSnapshot& wanted) {
  // The sample data is compared first, so a changed sound is reported with its byte position
  // before any difference in header, numbers or names that may come with it.
  if (now.data != wanted.data)
    return ::testing::AssertionFailure() << "daten.tmp differs from byte " << first_difference(now.data, wanted.data)
                                         << " (" << now.data.size() << " bytes, wanted " << wanted.data.size() << ")";
  if (now.header != wanted.header) return ::testing::AssertionFailure() << "kopf.tmp differs";
  if (now.data_length != wanted.data_length || now.sample_rate != wanted.sample_rate ||
      now.time_constant != wanted.time_constant)
    return ::testing::AssertionFailure() << "length " << now.data_length << ", rate " << now.sample_rate
                                         << ", time constant " << int(now.time_constant) << "; wanted "
                                         << wanted.data_length << ", " << wanted.sample_rate << ", "
                                         << int(wanted.time_constant);
  if (now.file_name != wanted.file_name || now.file_path != wanted.file_path || now.host_path != wanted.host_path)
    return ::testing::AssertionFailure() << "names " << now.file_name << " " << now.host_path << "; wanted "
                                         << wanted.file_name << " " << wanted.host_path;
  return ::testing::AssertionSuccess();
}
