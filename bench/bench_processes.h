// Processes timed from the outside, as a user meets them: wall clock from
// the start of the process to its end, its output thrown away.
#pragma once
#include <string>
#include <vector>

struct ProcessRun {
  double milliseconds;
  double cpu_milliseconds;  // user and system time: what the process itself cost, whatever else runs
  long peak_kilobytes;      // the process's peak resident memory
  bool ended_well;          // exit code 0
};

// Runs the program (found on the PATH when the name has no slash) with its
// arguments in the current folder.
ProcessRun process_run(const std::vector<std::string>& arguments);

// The middle figure; the mean of the two middle ones for an even count.
double median(std::vector<double> figures);

// Both files hold the same bytes (false when either cannot be read).
bool same_bytes(const std::string& first, const std::string& second);

void write_text(const std::string& file_name, const std::string& text);
