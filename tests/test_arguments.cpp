// The command line of both programs: --help and --version answer without a
// window, an unknown option is refused with the usage; the headless runner
// takes the program's arguments after its script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace {

struct OptionCase {
  const char* arguments;
  int exit_code;
  std::vector<const char*> out;    // what standard output holds
  std::vector<const char*> error;  // what standard error holds
};

const std::vector<OptionCase>& option_cases() {
  static const std::vector<OptionCase> cases = {
      {"--version", 0, {"tonquirl 0.2.0\n"}, {}},
      {"--help",
       0,
       {"usage: tonquirl [FILE] [--lang de|en]",
        "Ctrl+Z",
        "Ctrl+Y, Ctrl+Shift+Z",
        "Space",
        "Esc",
        "Return",
        "Up, Down",
        "Page Up, Page Down",
        "F1",
        "Ctrl+O",
        "Ctrl+S",
        "Ctrl+L",
        "Ctrl+Shift+L",
        "Shift+Space",
        "F11, Alt+Return",
        "$TMPDIR",
        "PUFF_NNN.VOC",
        "user-dirs.dirs",
        "dropped",
        "tonquirl convert"},
       {}},
      {"-h", 0, {"usage: tonquirl [FILE] [--lang de|en]", "Ctrl+Z", "-h, --help"}, {}},
      {"x.voc --help", 0, {"usage: tonquirl [FILE] [--lang de|en]"}, {}},
      {"--bogus", 2, {}, {"unknown option --bogus", "usage: tonquirl [FILE] [--lang de|en]"}},
      {"-x", 2, {}, {"unknown option -x", "usage: tonquirl [FILE] [--lang de|en]"}},
      {"a.voc b.voc", 2, {}, {"one FILE at most", "usage: tonquirl [FILE] [--lang de|en]"}},
      {"-- --version --help", 2, {}, {"one FILE at most"}},
      {"--lang fr", 2, {}, {"--lang takes de or en, not fr", "usage: tonquirl"}},
      {"x.voc --lang", 2, {}, {"--lang needs de or en"}},
      {"--lang=en --version", 0, {"tonquirl 0.2.0\n"}, {}},
  };
  return cases;
}

void expect_answer(const OptionCase& test, const RunAnswer& answer) {
  EXPECT_EQ(answer.exit_code, test.exit_code) << answer.out << answer.error;
  for (const char* text : test.out) EXPECT_NE(answer.out.find(text), std::string::npos) << text;
  for (const char* text : test.error) EXPECT_NE(answer.error.find(text), std::string::npos) << text;
  if (test.out.empty()) {
    EXPECT_EQ(answer.out, "");
  }
  if (test.error.empty()) {
    EXPECT_EQ(answer.error, "");
  }
}

TEST(Arguments, OptionsAnswerBeforeAnyWindowOpens) {
  ScratchFolder folder;
  for (const OptionCase& test : option_cases()) {
    SCOPED_TRACE(test.arguments);
    expect_answer(test, run_apart(folder.path, "'" TONQUIRL_DESKTOP_BINARY "' " + std::string(test.arguments)));
  }
  // Nothing was made: no work folder, no file.
  EXPECT_TRUE(folder_contents(folder.path).empty());
}

// The runner reads no script before the program's options are answered.
TEST(Arguments, TheRunnerPassesWhatFollowsTheScript) {
  ScratchFolder folder;
  write_file("script", std::vector<uint8_t>{'i', 'd', 'l', 'e', ' ', '1', '\n'});
  for (const OptionCase& test : option_cases()) {
    SCOPED_TRACE(test.arguments);
    expect_answer(test, run_apart(folder.path, "'" TONQUIRL_HEADLESS_BINARY "' script " + std::string(test.arguments)));
  }
}

}  // namespace
