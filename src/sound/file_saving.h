// Files that outlive the run, written in place of what was there without
// harming what is not ours: the name a save takes, the refusals that keep
// other files safe, and the write beside the target that replaces it only
// when whole and on the disk.
#pragma once
#include <cstdint>
#include <string>

#include "core/rebuild.h"
#include "platform/host_files.h"

// The host path a save of the loaded sound with `extension` (".VOC") takes:
// the loaded file's host name with the extension, in its folder. The
// extension is written in small letters when the loaded name's extension
// (or the name itself, without one) has small letters only, as given
// otherwise; a file there whose name differs only in letter case is the one
// meant, as DOS names are.
std::string loaded_file_with_extension(const char* extension);
// The host path of `name` in the current folder, with the same letter case
// rule for a file already there.
std::string current_folder_file(const char* name);

// A load of the file of `host_path` succeeded; `identity` is the file it
// read, taken before the reading.
void save_remember_loaded(const std::string& host_path, const HostFileIdentity& identity);
// What keeps a save from replacing a file: MessageCode 10 when `target`
// exists and is neither the loaded file nor one saved earlier in this run
// (the same file, not merely one under the same name: device, inode and
// owner as they were), 7 when it may not be written (read-only, or no plain
// file) or cannot be reached (a name too long, a link that
// host_final_path does not follow); 0 when the save may go ahead. A
// symlink counts as the file it leads to.
uint8_t save_refusal(const std::string& target);
// Whether `target` exists and is the loaded file (host_path), which a save
// there would replace.
bool save_replaces_loaded(const std::string& target);
// Free bytes of the file system the save to `target` writes to.
uint32_t save_free_space(const std::string& target);
// Whether that file system is the work folder's, where the history's files
// give way to the save's free-space check.
bool save_shares_work_space(const std::string& target);
// Writes a whole new file through `writer` under a hidden name of its own in
// the target's folder (private and locked while it is written; leftovers of
// saves that were killed go first), brings it to the disk with the old
// file's permission bits and attributes, and renames it over the target
// (over the file a symlink leads to, so the link stays). False, with the
// old file as it was and no scratch file left, when anything failed.
bool save_replacing(const std::string& target, FileWriter writer, uint8_t* buffer, void* request);
// The same for a caller that has decided to replace whatever file stood at
// the target when it looked (`accepted`, unknown where there was none):
// only that file is replaced; one that took its place meanwhile is not.
bool save_replacing_accepted(const std::string& target, const HostFileIdentity& accepted, FileWriter writer,
                             uint8_t* buffer, void* request);
