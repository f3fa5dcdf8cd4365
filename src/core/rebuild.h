// Whole new files written beside the old ones and put in their place only
// when complete: whatever fails on the way, the old file stays as it was.
#pragma once
#include <cstdint>
#include <optional>

struct DosFile;

// Writes a whole file through the open `destination`, with the command's
// buffer and what it asked for; false when anything failed.
using FileWriter = bool (*)(DosFile* destination, uint8_t* buffer, void* request);

// Writes the file of the DOS path anew through `writer` and closes it;
// false, with the file deleted, when anything failed.
bool file_write_whole(const char* path, FileWriter writer, uint8_t* buffer, void* request);
// The same for a work file.
bool work_file_write(const char* name, FileWriter writer, uint8_t* buffer, void* request);

// The one place where a finished scratch file takes the place of a work
// file, in one rename; during a command's history step the old "daten.tmp"
// or "kopf.tmp" is renamed into the history first. False, with the scratch
// file deleted and the work file as it was, when the rename failed.
bool work_file_replace(const char* scratch, const char* work_file);

// How the block length of a new "daten.tmp" comes about: written by the
// writer itself, or repaired from the finished file's size.
enum LengthField : uint8_t { LENGTH_FIELD_WRITTEN, LENGTH_FIELD_REFRESHED };

// A new "daten.tmp" written into `scratch` and put in place. Answers the
// data length it holds; nothing when a step failed: then the old work data
// stands and no scratch file is left.
std::optional<uint32_t> rebuild_work_data(const char* scratch, LengthField field, FileWriter writer,
                                          uint8_t* buffer, void* request);
