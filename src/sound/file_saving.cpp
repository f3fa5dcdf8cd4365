#include "sound/file_saving.h"

#include <set>

#include "core/editor_state.h"
#include "core/messages.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "platform/open_file.h"
#include "platform/text_case.h"

namespace {

// Several editors may save into one folder at once: each writes a scratch
// file of its own.
constexpr const char* SCRATCH_PREFIX = ".tonquirl-";

// Every file this run saved, as the path it reached. Saving clip buffer 1
// after buffer 2 and then buffer 1 again, or a sound in both formats and
// then again, replaces what this run wrote itself.
std::set<std::string>& saved_this_run() {
  static std::set<std::string> saved;
  return saved;
}

bool has_small_letters_only(const std::string& text) {
  bool small = false;
  for (char character : text) {
    if (character >= 'A' && character <= 'Z') return false;
    small = small || (character >= 'a' && character <= 'z');
  }
  return small;
}

}  // namespace

std::string loaded_file_with_extension(const char* extension) {
  const std::string loaded = editor.sound.host_path;
  const std::string name = host_name_of(loaded);
  const size_t dot = name.find_last_of('.');
  // A name that only starts with a dot has no extension.
  const bool has_extension = dot != std::string::npos && dot > 0;
  const std::string base = has_extension ? name.substr(0, dot) : name;
  const std::string letters = has_extension ? name.substr(dot + 1) : name;
  const std::string wanted = base + (has_small_letters_only(letters) ? text_in_small_letters(extension) : extension);
  const std::string folder = host_folder_of(loaded);
  return host_path_in(folder, host_name_in_folder(folder, wanted));
}

std::string current_folder_file(const char* name) {
  const std::string folder = dos_current_host_folder();
  return host_path_in(folder, host_name_in_folder(folder, name));
}

namespace {

bool is_loaded_file(const std::string& reached) {
  return editor.sound.host_path[0] != '\0' && host_final_path(editor.sound.host_path) == reached;
}

}  // namespace

uint8_t save_refusal(const std::string& target) {
  const std::string reached = host_final_path(target);
  if (reached.empty()) return MSG_FILE_ERROR;
  const HostFileFacts facts = host_file_facts(reached);
  if (!facts.exists) return MSG_NONE;
  if (!is_loaded_file(reached) && saved_this_run().count(reached) == 0) return MSG_FILE_EXISTS;
  return facts.regular && facts.writable ? MSG_NONE : MSG_FILE_ERROR;
}

bool save_replaces_loaded(const std::string& target) {
  const std::string reached = host_final_path(target);
  return !reached.empty() && host_file_facts(reached).exists && is_loaded_file(reached);
}

uint32_t save_free_space(const std::string& target) { return dos_free_space_at(host_final_path(target)); }

bool save_replacing(const std::string& target, FileWriter writer, uint8_t* buffer, void* request) {
  const std::string reached = host_final_path(target);
  if (reached.empty()) return false;
  std::string scratch;
  OpenFile file(host_create_in(host_folder_of(reached), SCRATCH_PREFIX, &scratch));
  if (!file.is_open()) return false;
  bool ok = writer(file, buffer, request) && host_settle(file, reached);
  ok = file.close() && ok;
  ok = ok && host_replace(scratch, reached);
  if (!ok) {
    dos_delete(scratch.c_str());
    return false;
  }
  saved_this_run().insert(reached);
  return true;
}
