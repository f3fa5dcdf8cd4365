// A DOS file handle that closes itself at the end of its scope, so that no
// path out of a function leaves a file open. A file that was written to is
// closed with close() instead, whose answer says whether everything written
// was stored.
#pragma once
#include "platform/dos.h"

class OpenFile {
 public:
  explicit OpenFile(DosFile* opened) : file_(opened) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (file_ != nullptr) dos_close(file_);
  }

  // The DOS services take the handle as it is; one that failed to open
  // reads and writes nothing and seeks nowhere.
  operator DosFile*() const { return file_; }
  bool is_open() const { return file_ != nullptr; }

  // Closes now: false when the file was not open or something written to it
  // could not be stored.
  bool close() {
    DosFile* closing = file_;
    file_ = nullptr;
    return closing != nullptr && dos_close(closing);
  }

 private:
  DosFile* file_;
};
