// One side of a history step: the work files as they were at one moment and
// the editor's description of them, kept in the history's files. Used only
// by core/history.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/sound_facts.h"
#include "core/sound_loop.h"

// Bytes of "daten.tmp" from `offset` on.
struct FilePart {
  int64_t offset;
  int64_t length;
};

struct SoundSide {
  uint32_t data_length;
  int32_t sample_rate;
  uint8_t time_constant;
  std::string file_name;
  std::string file_path;
  std::string host_path;
  SoundFacts file_facts;
  SoundLoop loop;
  // Which sound this is (core/history.cpp numbers them).
  uint64_t version;
  // A whole "daten.tmp" and "kopf.tmp" of this side, or "".
  std::string data_file;
  std::string header_file;
  // Or the parts of "daten.tmp" in which this side differs from the other
  // one, back to back in `parts_file`, and the length "daten.tmp" has here.
  std::string parts_file;
  std::vector<FilePart> parts;
  int64_t data_file_length;
  uint64_t bytes;  // what its files hold
};

// The editor's description of the work files now, with no file kept yet.
SoundSide side_of_editor();
bool side_keeps_files(const SoundSide& side);
// The parts of "daten.tmp" a command rewrites: the head, the samples of
// `start`..`end`, and its terminator when it lengthens the data.
std::vector<FilePart> parts_rewritten(uint32_t start, uint32_t end, bool lengthens, int64_t file_length);
uint64_t parts_bytes(const std::vector<FilePart>& parts);

// Keeping the work files as they are now, without changing them: the parts
// or the whole of "daten.tmp" copied, or a work file renamed into the
// history (it is gone from its place then). False when nothing was kept.
bool side_copy_parts(SoundSide* side, const std::vector<FilePart>& parts);
bool side_copy_data(SoundSide* side);
bool side_rename_in(SoundSide* side, const char* work_file);
// The reverse of side_rename_in.
bool side_rename_out(SoundSide* side, const char* work_file);
// Whether "daten.tmp" still is what a side copied from it.
bool side_matches_work_data(const SoundSide& side);
void side_delete_files(const SoundSide& side);

enum RestoreResult : uint8_t {
  RESTORED,   // the work files and the editor are those of the target
  UNCHANGED,  // a file operation failed; everything is as it was
  BROKEN,     // it failed half way: "daten.tmp" is valid but neither side
};
// Makes the work files and the editor those of `target`, whose files are
// used up then; the files as they were go into `current`, which holds the
// editor's description of them already. Unless RESTORED, `current` keeps no
// file, and after UNCHANGED `target` still holds its own; after BROKEN the
// editor describes "daten.tmp" as it is.
RestoreResult side_restore(SoundSide* target, SoundSide* current);
