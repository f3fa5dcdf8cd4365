// Files that outlive the run, named by host paths: what a save needs to find
// its target, write the new file beside it under a name of its own, bring it
// to the disk and put it in the target's place; and what the command line
// needs to tell the user about the FILE it names.
#pragma once
#include <string>

struct DosFile;

// The folder part of a host path ("/" at the root, "." for a bare name),
// its last part, and a name inside a folder.
std::string host_folder_of(const std::string& path);
std::string host_name_of(const std::string& path);
std::string host_path_in(const std::string& folder, const std::string& name);
// Whether the name ends in `ending` (".wav", ".aiff"), in any letter case.
bool host_name_ends_with(const std::string& name, const char* ending);

// The path with every symlink on its way followed: the file that writing
// through the path reaches, which need not exist yet; "" on a loop.
std::string host_final_path(const std::string& path);
// `name` in `folder` as the folder holds it: the name itself when it
// exists, else an entry whose name differs only in letter case, else the
// name as it is.
std::string host_name_in_folder(const std::string& folder, const std::string& name);

struct HostFileFacts {
  bool exists;
  bool regular;  // a plain file, not a folder or device
  // The user may write it, and it is not read-only for everybody (which
  // the program holds to even where the host would let root write).
  bool writable;
};
HostFileFacts host_file_facts(const std::string& path);

// Why the host will not open the path for reading, in its own words
// ("No such file or directory", "Permission denied"), or "" when it
// will; a folder opens.
std::string host_read_refusal(const std::string& path);
// Whether the path names a folder, through any symlinks.
bool host_is_folder(const std::string& path);

// A new hidden file "PREFIXxxxxxx" in `folder`, made only if no such file
// was there (O_EXCL) with the permission bits 0666 less the umask, open for
// writing; nullptr when none could be made. `path` receives its host path.
DosFile* host_create_in(const std::string& folder, const char* prefix, std::string* path);
// Brings what was written to the disk. When `model` is an existing file,
// the file first takes its permission bits and, where this process may set
// them, its owner and group. False when the data could not be stored.
bool host_settle(DosFile* file, const std::string& model);
// Renames `from` over `to` and brings their folder's new entry to the disk.
bool host_replace(const std::string& from, const std::string& to);
