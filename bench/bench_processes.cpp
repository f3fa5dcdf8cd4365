/*
 * Starts a child with posix_spawnp, waits for it and turns the kernel's account of it into the
 * figures the benches compare. Small helpers here reduce those figures, compare result files and
 * write the script a child reads. Runs go one at a time, since each call waits for its child to
 * end.
 */
#include "bench_processes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>

extern char** environ;

namespace {

// The pointers borrow the strings' own storage, so `arguments` must outlive the spawn and stay
// unchanged until then. The closing nullptr is how the child's argv ends.
std::vector<char*> argument_pointers(const std::vector<std::string>& arguments) {
  std::vector<char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Standard input, output and error go to /dev/null: a program that prints
// or waits for input would otherwise time the terminal too.
void quiet_actions(posix_spawn_file_actions_t* actions) {
  posix_spawn_file_actions_init(actions);
  posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(actions, 2, "/dev/null", O_WRONLY, 0);
}

}  // namespace

ProcessRun process_run(const std::vector<std::string>& arguments) {
  std::vector<char*> pointers = argument_pointers(arguments);
  posix_spawn_file_actions_t actions;
  quiet_actions(&actions);
  ProcessRun run{0, 0, 0, false};
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  // The child inherits the present environment, so a TMPDIR set earlier reaches it.
  const bool started = posix_spawnp(&child, pointers[0], &actions, nullptr, pointers.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return run;
  int status = 0;
  rusage usage{};
  // A signal may interrupt the wait; without the retry, usage and status would still be zero.
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const auto ms = [](const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; };
  run.cpu_milliseconds = ms(usage.ru_utime) + ms(usage.ru_stime);
  run.peak_kilobytes = usage.ru_maxrss;
  run.ended_well = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Takes a copy because it sorts: the caller's figures keep their order. 1, 3, 5, 9 gives (3 + 5) /
// 2 = 4.
double median(std::vector<double> figures) {
  if (figures.empty()) return 0;
  std::sort(figures.begin(), figures.end());
  const size_t middle = figures.size() / 2;
  return figures.size() % 2 == 1 ? figures[middle] : (figures[middle - 1] + figures[middle]) / 2;
}

bool same_bytes(const std::string& first, const std::string& second) {
  std::ifstream one(first, std::ios::binary);
  std::ifstream two(second, std::ios::binary);
  if (!one || !two) return false;
  // With both ends given, files of different length compare unequal.
  return std::equal(std::istreambuf_iterator<char>(one), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(two), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so a process started next reads the
// complete text.
void write_text(const std::string& file_name, const std::string& text) { std::ofstream(file_name) << text; }
