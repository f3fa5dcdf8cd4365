// The command line: tonquirl [FILE] [--lang de|en], -h or --help, --version.
#pragma once
#include <string>
#include <vector>

// Reads the program's arguments. -h, --help and --version print to
// standard output and end the program with 0; an unknown option or a
// second FILE prints the usage to standard error and ends it with 2. A FILE
// the host will not open for reading is named on standard error with the
// host's reason. Answers FILE as an absolute host path, "" when none was
// given. --lang de|en (or --lang=en) chooses the language over the
// environment's; another name is a bad command line.
std::string arguments_read(const std::vector<std::string>& arguments);
