// Files that outlive the run, named by host paths: what a save needs to find
// its target without being steered by anyone else, write the new file beside
// it under a name of its own that only this user may read, bring it to the
// disk with what the old file had, and put it in the target's place; and
// what the command line needs to tell the user about the FILE it names.
#pragma once
#include <cstdint>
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
// through the path reaches, which need not exist yet. A link is followed
// only where the host's protected_symlinks rule would follow it (the link
// belongs to this user or to its folder's owner, or the folder is not both
// sticky and writable by everybody), and only to a file that exists: a
// link planted in a shared folder steers nothing. "" for such a link, a
// loop, and a path the host cannot take (a name too long, a folder that
// may not be searched); a folder that is missing leaves the path as it is,
// and writing through it fails.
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

// Which file a path leads to (links followed, as an open does): equal only
// for the same file on the same device with the same owner, so a file put
// in another's place under its name is told apart.
struct HostFileIdentity {
  bool known;
  uint64_t device;
  uint64_t inode;
  uint32_t owner;
  bool operator==(const HostFileIdentity&) const = default;
};
HostFileIdentity host_file_identity(const std::string& path);
HostFileIdentity host_file_identity_of(DosFile* file);

// A save's scratch file: its host path, and a descriptor that holds a lock
// on it until it is renamed into place or removed, so that a save of
// another editor tells it from the leftover of a save that was killed.
struct HostScratch {
  std::string path;
  int lock = -1;
};
// First removes the scratch files "PREFIXxxxxxx" of this user in `folder`
// that no live save holds, then makes a new one there, only if no such
// file was there (O_EXCL), readable and writable by the user alone until
// host_settle, locked and open for writing; nullptr when none could be
// made.
DosFile* host_create_in(const std::string& folder, const char* prefix, HostScratch* scratch);
// Brings what was written to the disk, and only then gives the file what
// `model`, when it is an existing file, has: its owner and group and
// extended attributes (user ones and access lists) where this process may
// set them, and its permission bits; a new file gets 0666 less the umask.
// False when the data could not be stored.
bool host_settle(DosFile* file, const std::string& model);
// Renames the scratch file over `to`, brings their folder's new entry to
// the disk and lets the lock go.
bool host_replace(HostScratch* scratch, const std::string& to);
// Removes the scratch file and lets the lock go.
void host_scratch_drop(HostScratch* scratch);

// A plain file opened for reading without waiting (a FIFO would hold the
// open until a writer came), as a descriptor of its own; -1 for anything
// but a plain file.
int host_open_plain_for_reading(const char* host_path);
