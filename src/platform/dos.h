// DOS-like file services over the host file system. Drive C: is the host
// root "/"; A: is offered but cannot be selected, B: is absent. Paths read as
// DOS paths ("C:\HOME\USER\SOUNDS\DRUM.VOC"); names show as upper-case 8.3
// names, and a host name that is no valid 8.3 name gets a stable alias
// ("DRUMLO~1.VOC") that opens the host file. Look-ups are case-insensitive.
// A host path is used as it is: one that starts with "/" (the work files,
// the loaded file), or a bare name without drive or backslash ("daten.tmp"),
// a file of the current folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct DosFile;

// mode: "rb", "wb" (create or empty) or "rb+". nullptr on failure.
DosFile* dos_open(const char* path, const char* mode);
size_t dos_read(DosFile* file, void* buffer, size_t count);
size_t dos_write(DosFile* file, const void* buffer, size_t count);
// Reads at `offset` without moving the file's position or its buffer; for
// a file opened only to read.
size_t dos_read_at(DosFile* file, int64_t offset, void* buffer, size_t count);
// Gives a file about to be written whole its final length at once where
// the host would otherwise grow it in many small steps, copying it each
// time (the browser's memory file system); elsewhere it does nothing.
bool dos_reserve(DosFile* file, int64_t length);
// Copies `count` bytes from where `source` stands to where `destination`
// stands, both moving on past them, in the kernel where the host can.
// While writes are limited or watched (the tests' full disks), through
// `buffer` (`size` bytes) with dos_read and dos_write, so that they count.
size_t dos_copy_along(DosFile* source, DosFile* destination, size_t count, uint8_t* buffer, size_t size);
enum DosSeek : int { DOS_SEEK_SET = 0, DOS_SEEK_CUR = 1, DOS_SEEK_END = 2 };
bool dos_seek(DosFile* file, int64_t offset, DosSeek whence);
int64_t dos_tell(DosFile* file);
int64_t dos_length(DosFile* file);
// Flushes and closes; false when something written could not be stored.
bool dos_close(DosFile* file);
// True while no read or write on the file has failed.
bool dos_ok(DosFile* file);

bool dos_delete(const char* path);
// Replaces `to` atomically when it exists: there is no moment without either.
bool dos_rename(const char* from, const char* to);
int64_t dos_file_length(const char* path);  // -1 when it cannot be opened
bool dos_exists(const char* path);
// Cuts or zero-extends a closed file to `length` bytes.
bool dos_set_length(const char* path, int64_t length);
// Copies `count` bytes from `from_offset` of the file `from` to `to_offset`
// of `to`, which is made when missing and, when `emptied`, emptied first;
// inside the kernel where the host can (no byte passes through a buffer of
// ours). False when fewer bytes were copied; a failed write counts for
// dos_write_fault. The test hooks below do not count a copy's bytes, but
// once their limit is reached a copy stores nothing either.
bool dos_copy_part(const char* from, int64_t from_offset, const char* to, int64_t to_offset, int64_t count,
                   bool emptied = false);
// The whole file `from` as the new file `to`, the same way.
bool dos_copy_file(const char* from, const char* to);

enum DosAttribute : uint8_t {
  DOS_ATTR_READONLY = 0x01, DOS_ATTR_HIDDEN = 0x02, DOS_ATTR_SYSTEM = 0x04,
  DOS_ATTR_VOLUME = 0x08, DOS_ATTR_DIRECTORY = 0x10, DOS_ATTR_ARCHIVE = 0x20
};

// Find first/next. Normal files always match; hidden, system and directory
// entries only when their bit is requested. Sub-folders list "." and ".."
// first. The pattern is a DOS wildcard of the current folder ("*.*", "*.VOC"),
// matched case-insensitively against the 8.3 names; each entry also tells
// the name it has on the host.
struct DosFindData {
  char name[13];
  std::string host_name;  // the entry's own name on the host
  uint8_t attributes;
  uint32_t size;
  // search state
  std::string pattern;
  uint8_t wanted;
  size_t next;
};
int dos_find_first(const char* pattern, uint8_t attributes, DosFindData* data);  // 0 found
int dos_find_next(DosFindData* data);                                            // 0 found

bool dos_chdir(const char* path);  // "NAME", "..", "." or a full DOS path
// The current folder with drive letter: "C:\" at the root, else without a
// trailing backslash ("C:\HOME\USER"). A folder removed while it is
// current is still named: it stays current, and writing there fails.
std::string dos_getcwd();
// The host path of the current folder, named the same way.
std::string dos_current_host_folder();
// When the current folder no longer exists, its nearest existing ancestor
// becomes current.
void dos_chdir_existing();
// The host folder becomes current, or its nearest existing ancestor when it
// no longer exists.
void dos_chdir_host_nearest(const std::string& host_folder);
// The DOS path of a host folder, named as dos_getcwd names the current one.
std::string dos_path_of_host_folder(const std::string& host_folder);
// The host path of an entry of the current folder named by its 8.3 name or
// alias, "" when there is none; no later change of aliases moves it.
std::string dos_host_path_here(const char* name);
int dos_get_drive();              // 0 = A, 1 = B, 2 = C
int dos_set_drive(int drive);     // selects when it exists; answers the number of logical drives

// Free bytes on the current drive, never wrapping: above 0xFFFFFFFF it is
// 0xFFFFFFFF.
uint32_t dos_free_space();
// The same for the file system that holds a host path (a file or folder
// that does not exist yet counts by the nearest folder that does).
uint32_t dos_free_space_at(const std::string& host_path);
// The same figure in full, for what may fill any share of a large disk.
uint64_t dos_free_bytes_at(const std::string& host_path);
// Whether the file system that holds a host path (counted as above) is the
// work folder's, so that removing work files there makes room; false while
// the free space of every other place reads an override, which no removal
// changes.
bool dos_shares_work_file_system(const std::string& host_path);
// Where an override of the free space holds: the work folder (os.h), every
// other place, or both.
enum DosFreeSpacePlace : uint8_t { DOS_FREE_SPACE_EVERYWHERE, DOS_FREE_SPACE_WORK_FOLDER, DOS_FREE_SPACE_ELSEWHERE };
// Makes the free space there read `bytes` (negative: the real figure again).
void dos_set_free_space_override(int64_t bytes, DosFreeSpacePlace place = DOS_FREE_SPACE_EVERYWHERE);

// Why writes failed: the disk was full (or the user's quota used up), or
// anything else.
enum DosWriteFault : uint8_t { DOS_WRITE_FAULT_NONE, DOS_WRITE_FAULT_DISK_FULL, DOS_WRITE_FAULT_OTHER };
// The fault of the failed writes, flushes and closes since the last
// dos_write_faults_clear: a full disk, once met, is what it answers.
DosWriteFault dos_write_fault();
void dos_write_faults_clear();

// The 8.3 name a host entry shows as in its folder, or "" when it has none.
std::string dos_short_name(const char* host_folder, const char* host_name);
// The host path of a DOS path or bare name, or "" when it does not resolve.
std::string dos_host_path(const char* path);

// Test hook: after `bytes` more bytes have been written through dos_write,
// every write fails (negative: never). The write that meets the limit stores
// the bytes up to it, unless it only changes bytes within one 512-byte
// sector the file already has: a disk writes such a sector whole or not at all.
// The failures count as `fault`.
void dos_fail_writes_after(int64_t bytes, DosWriteFault fault = DOS_WRITE_FAULT_OTHER);
// Files put into a folder behind the program's back (the browser page's
// picker and drops): the backend notes each such change, and a file dialog
// open at the time lists its folder again once the count has moved.
void dos_note_outside_change();
uint32_t dos_outside_changes();
// Test hook: every dos_write reports the byte count it was asked to write,
// so a test can aim failures at the boundaries of a command's writes
// (nullptr: nobody listens).
void dos_set_write_observer(void (*observer)(size_t count));
