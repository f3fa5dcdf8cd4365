#include "sound/file_saving.h"

#include <map>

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

// Every file this run saved, by the path it reached, as it was written.
// Saving clip buffer 1 after buffer 2 and then buffer 1 again, or a sound in
// both formats and then again, replaces what this run wrote itself, and
// only while it is still that file.
std::map<std::string, HostFileIdentity>& saved_this_run() {
  static std::map<std::string, HostFileIdentity> saved;
  return saved;
}

// The file behind each loaded name at its load. An undone load brings back
// a name loaded before, which finds its own file here.
std::map<std::string, HostFileIdentity>& loaded_files() {
  static std::map<std::string, HostFileIdentity> loaded;
  return loaded;
}

bool is_same(const std::map<std::string, HostFileIdentity>& files, const std::string& path,
             const HostFileIdentity& identity) {
  const auto found = files.find(path);
  return identity.known && found != files.end() && found->second == identity;
}

// The loaded file itself, not whatever now stands under its name.
bool is_loaded_file(const std::string& reached, const HostFileIdentity& identity) {
  return editor.sound.host_path[0] != '\0' && host_final_path(editor.sound.host_path) == reached &&
         is_same(loaded_files(), editor.sound.host_path, identity);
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

void save_remember_loaded(const std::string& host_path, const HostFileIdentity& identity) {
  loaded_files()[host_path] = identity;
}

uint8_t save_refusal(const std::string& target) {
  const std::string reached = host_final_path(target);
  if (reached.empty()) return MSG_FILE_ERROR;
  const HostFileFacts facts = host_file_facts(reached);
  if (!facts.exists) return MSG_NONE;
  const HostFileIdentity identity = host_file_identity(reached);
  if (!is_loaded_file(reached, identity) && !is_same(saved_this_run(), reached, identity)) return MSG_FILE_EXISTS;
  return facts.regular && facts.writable ? MSG_NONE : MSG_FILE_ERROR;
}

bool save_replaces_loaded(const std::string& target) {
  const std::string reached = host_final_path(target);
  return !reached.empty() && host_file_facts(reached).exists && is_loaded_file(reached, host_file_identity(reached));
}

uint32_t save_free_space(const std::string& target) { return dos_free_space_at(host_final_path(target)); }

bool save_shares_work_space(const std::string& target) {
  const std::string reached = host_final_path(target);
  return !reached.empty() && dos_shares_work_file_system(reached);
}

// The refusals are asked again just before the rename: what stands at the
// target may have changed while the data was written.
namespace {

// The refusal of the save, asked again once the data is on the disk: the
// target may have been swapped meanwhile.
using StillOurs = bool (*)(const std::string& target, const std::string& reached, const HostFileIdentity* accepted);

bool replace_through_scratch(const std::string& target, StillOurs still_ours, const HostFileIdentity* accepted,
                             FileWriter writer, uint8_t* buffer, void* request) {
  const std::string reached = host_final_path(target);
  if (reached.empty()) return false;
  HostScratch scratch;
  OpenFile file(host_create_in(host_folder_of(reached), SCRATCH_PREFIX, &scratch));
  if (!file.is_open()) return false;
  bool ok = writer(file, buffer, request) && host_settle(file, reached);
  const HostFileIdentity written = host_file_identity_of(file);
  ok = file.close() && ok;
  ok = ok && still_ours(target, reached, accepted) && host_final_path(target) == reached;
  ok = ok && host_replace(&scratch, reached);
  if (!ok) {
    host_scratch_drop(&scratch);
    return false;
  }
  saved_this_run()[reached] = written;
  return true;
}

bool refusal_still_none(const std::string& target, const std::string&, const HostFileIdentity*) {
  return save_refusal(target) == MSG_NONE;
}

bool still_the_accepted(const std::string&, const std::string& reached, const HostFileIdentity* accepted) {
  const HostFileIdentity now = host_file_identity(reached);
  return now.known == accepted->known && (!now.known || now == *accepted);
}

}  // namespace

bool save_replacing(const std::string& target, FileWriter writer, uint8_t* buffer, void* request) {
  return replace_through_scratch(target, refusal_still_none, nullptr, writer, buffer, request);
}

bool save_replacing_accepted(const std::string& target, const HostFileIdentity& accepted, FileWriter writer,
                             uint8_t* buffer, void* request) {
  return replace_through_scratch(target, still_the_accepted, &accepted, writer, buffer, request);
}
