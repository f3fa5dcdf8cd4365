// The headless runner as a test meets it from outside: a script it cannot
// read, and a step it cannot carry out, end the run loudly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace {

// A script that cannot be read, and a snap, copy or played that cannot be
// carried out, end the run with the exit code of a bad line and say what
// failed, naming the file; nothing after them runs.
TEST(HeadlessRuns, WhatCannotBeDoneEndsWithExitCodeThree) {
  ScratchFolder folder;
  write_file("here.txt", {1, 2});
  std::filesystem::create_directory("sub");
  const struct {
    const char* script;
    std::string message;
  } cases[] = {
      {"copy here.txt /nonexistent/folder/out.bin\n", "/nonexistent/folder/out.bin"},
      {"copy here.txt /dev/full\n", "/dev/full: No space left on device"},
      {"copy missing.txt out.bin\n", "cannot read missing.txt"},
      {"copy sub out.bin\n", "cannot read sub"},
      {"snap /nonexistent/folder/shot.png\n", "/nonexistent/folder/shot.png"},
      {"played /nonexistent/folder/sound.raw\n", "/nonexistent/folder/sound.raw"},
      {"microphone missing.wav\n", "cannot read microphone " + folder.path + "/missing.wav"},
      {"microphone here.txt\n", "cannot read microphone " + folder.path + "/here.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const HeadlessRun run = run_headless(folder.path, std::string(c.script) + "snap later.png\nidle 1\n");
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_NE(run.output.find("script line 1: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists("later.png"));
  }
}

TEST(HeadlessRuns, AScriptThatIsNoReadableFileIsRefused) {
  ScratchFolder folder;
  std::filesystem::create_directory("folder");
  for (const char* script : {"folder", "missing", "/dev/null"}) {
    SCOPED_TRACE(script);
    const std::string command = "'" TONQUIRL_HEADLESS_BINARY "' " + std::string(script) + " 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
  }
}

}  // namespace
