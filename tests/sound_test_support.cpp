#include "sound_test_support.h"

#include <cstdio>
#include <cstdlib>

#include "core/editor_state.h"
#include "effect_test_support.h"
#include "platform/dos.h"
#include "sound/voc_format.h"

std::string dos_path_here(const char* name) {
  const std::string folder = dos_getcwd();
  return folder + (folder.back() == '\\' ? "" : "\\") + name;
}

void choose_file(const char* name) {
  std::snprintf(editor.file_path, sizeof editor.file_path, "%s", dos_path_here(name).c_str());
  std::string host = dos_host_path_here(name);
  if (host.empty()) host = dos_current_host_folder() + "/" + name;
  std::snprintf(editor.host_path, sizeof editor.host_path, "%s", host.c_str());
}

bool sox_available() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

std::vector<uint8_t> sox_unsigned_samples(const std::string& path, const std::string& input_options) {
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
  for (uint8_t& byte : bytes) byte ^= 0x80;
  return bytes;
}

ReadBack read_back_voc(const char* name) {
  choose_file(name);
  ReadBack result{voc_check(), false, {}, 0};
  if (result.check == VOC_OK) result.split = work_split();
  if (result.split) {
    result.samples = work_samples();
    result.rate = editor.sample_rate;
  }
  return result;
}
