// The command line: tonquirl [FILE], --help, --version.
#pragma once
#include <string>
#include <vector>

// Reads the program's arguments. --help and --version print to standard
// output and end the program with 0; an unknown option or a second FILE
// prints the usage to standard error and ends it with 2. Answers FILE as
// an absolute host path, "" when none was given.
std::string arguments_read(const std::vector<std::string>& arguments);
