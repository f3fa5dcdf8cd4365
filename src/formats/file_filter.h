// What the file dialog lists of a folder for a format: the files whose 8.3
// names match a DOS wildcard ("*.VOC"), or, without one, the files whose
// host names end in one of a set of extensions of any length and letter
// case (".wav", ".aiff"); they show by their 8.3 names either way.
#pragma once

struct FileFilter {
  const char* wildcard;
  const char* const* host_extensions;  // ends with nullptr
};
