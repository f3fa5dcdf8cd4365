// A command's rewrite of the samples of "daten.tmp", optionally lengthened
// by samples of the zero line first. It goes in place, or, where the history
// keeps the whole old file, as a stream: the old file is renamed into the
// history and read once, and a new "daten.tmp" is written once, front to
// back, the bytes no write names coming over unchanged. A stream costs what
// a copy costs; in place, the history would have copied the file first.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DosFile;

struct DataRewrite {
  DosFile* source = nullptr;       // the bytes as they were
  DosFile* destination = nullptr;  // the new bytes; in place, the same file
  bool streamed = false;
  int64_t old_length = 0;      // of "daten.tmp" before; in a stream, of the old file
  int64_t new_length = 0;      // once lengthened
  int64_t written_to = 0;      // in a stream: the new file is complete below this offset
  std::vector<uint8_t> carry;  // in a stream: the buffer the unchanged bytes go through
  // In a stream: old bytes read ahead in large pieces, so that overlapping
  // windows and the carry neither seek nor read a byte twice.
  std::vector<uint8_t> ahead;
  int64_t ahead_offset = 0;
  uint32_t ahead_length = 0;
};

// Opens the rewrite and lengthens the data by `growth` samples of 127 (the
// terminator moves to the new end; in place, as lengthen_with_zero_line
// does it). False when that failed; nothing is open then, and "daten.tmp"
// is as it was. data_length is the lengthened one from here on.
bool rewrite_open(DataRewrite* rewrite, uint32_t growth);
// `count` samples from sample `first` on as they were before the rewrite,
// the lengthening included. In place, whatever was written there since.
bool rewrite_read(DataRewrite* rewrite, uint32_t first, uint8_t* buffer, uint32_t count);
// New samples from sample `first` on. A stream takes its writes in file
// order, none below the end of the one before.
bool rewrite_write(DataRewrite* rewrite, uint32_t first, const uint8_t* buffer, uint32_t count);
// Ends the rewrite; `ok` is false when the work failed. A stream that
// failed puts the old file back: "daten.tmp" and data_length are as they
// were. In place, the bytes written stay, and so does a lengthening. Only
// after an open that succeeded; false on any failure.
bool rewrite_close(DataRewrite* rewrite, bool ok);
