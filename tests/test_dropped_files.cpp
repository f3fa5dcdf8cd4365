// Files dropped onto the window and the file named on the command line,
// through the headless program: each loads as the dialog's choice would,
// in the format its content or its name shows, and a drop that comes while
// a window or a command holds the program waits for the main loop.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/format_table.h"
#include "platform/graphics.h"
#include "screen_snapshot.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The dialog lists A.VOC, B.VOC, JUNK.VOC and LONGNA~1.VOC, in this order,
// and the folder FOLDER.VOC, which holds C.VOC, in its third folder row:
// neither the FIFO nor the device behind a link, which are no files anyone
// could load.
void write_fixture_files() {
  write_file("A.VOC", voc_file({voc_voice_block(samples_ramp(100000), 165)}));
  write_file("B.VOC", voc_file({voc_voice_block(samples_ramp(3000), 131)}));
  write_file("long name.voc", voc_file({voc_voice_block(samples_ramp(4000), 156)}));
  write_file("drum.sam", samples_ramp(2500));
  write_file("song.wav", wav_file(samples_ramp(3500), 11111));
  write_file("junk.voc", Bytes(100, 'x'));
  std::filesystem::create_directories("folder.voc");
  write_file("folder.voc/C.VOC", voc_file({voc_voice_block(samples_ramp(5000), 140)}));
  // Kept from an earlier call, or made now.
  EXPECT_TRUE(mkfifo("pipe.voc", 0644) == 0 || errno == EEXIST);
  EXPECT_TRUE(symlink("/dev/urandom", "noise.sam") == 0 || errno == EEXIST);
}

#define TITLE "card 220 5\nclick 210 360\n"
// The title, then LADEN on the first file, A.VOC.
#define START TITLE "click 330 415\nidle 1\n"

#define FILE_LADEN "click 530 435\n"
#define HOEREN "click 50 465\n"
#define LAUTER "click 170 375\n"
#define SPEICHERN "click 530 465\n"
#define LOAD_FORMAT_UP "click 592 427\n"
#define LOAD_FORMAT_DOWN "click 592 442\n"
#define SAVE_FORMAT_UP "click 592 457\n"
#define WEITER "click 320 134\n"
#define LADEN "click 330 415\n"
#define ABBRUCH "click 280 415\n"
#define FILE_ROW(row) "click 300 " #row "\n"
#define FOLDER_ROW_3 "click 150 100\n"
#define SNAP "idle 1\nsnap screen.png\n"
#define WORK_FILES "copy daten.tmp data.tmp\ncopy kopf.tmp head.tmp\n"

// A pass that opened the dialog waits for a release after it, which takes
// the next poll: a click right after it would be lost.
struct LoadCase {
  const char* what;
  std::string arguments;  // the program's, after the script, in the second run
  std::string before;     // the same in both runs
  std::string by_dialog;
  std::string by_drop;  // or by the command line
  std::string after;    // the same in both runs: what is written out
  std::vector<const char*> outputs;
};

class DroppedFiles : public ::testing::Test {
 protected:
  void SetUp() override { write_fixture_files(); }

  // The files a run wrote (or changed), read and taken away before the
  // next run.
  std::vector<Bytes> run_and_read(const std::string& script, const std::string& arguments,
                                  const std::vector<const char*>& outputs) {
    const HeadlessRun run = run_headless(folder.path, script, "", "", arguments);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    std::vector<Bytes> written;
    for (const char* output : outputs) {
      written.push_back(read_file(folder.path + "/" + output));
      EXPECT_FALSE(written.back().empty()) << output << " was not written";
      std::remove((folder.path + "/" + output).c_str());
    }
    write_fixture_files();
    return written;
  }

  void expect_the_same(const std::vector<LoadCase>& cases) {
    for (const LoadCase& test : cases) {
      SCOPED_TRACE(test.what);
      const auto chosen = run_and_read(test.before + test.by_dialog + test.after, "", test.outputs);
      const auto dropped = run_and_read(test.before + test.by_drop + test.after, test.arguments, test.outputs);
      for (size_t output = 0; output < test.outputs.size(); ++output)
        EXPECT_TRUE(chosen[output] == dropped[output]) << test.outputs[output] << " differs";
    }
  }

  ScratchFolder folder;
};

TEST_F(DroppedFiles, ADropLoadsAsFileLadenLoads) {
  const std::vector<LoadCase> cases = {
      {"a voice file",
       "",
       START,
       FILE_LADEN FILE_ROW(90) LADEN,
       "drop B.VOC\n",
       SNAP WORK_FILES,
       {"screen.png", "data.tmp", "head.tmp"}},
      {"a long host name shows by its 8.3 name",
       "",
       START,
       FILE_LADEN FILE_ROW(110) LADEN,
       "drop long name.voc\n",
       SNAP WORK_FILES,
       {"screen.png", "data.tmp", "head.tmp"}},
      {"an absolute path",
       "",
       START,
       FILE_LADEN FILE_ROW(90) LADEN,
       "drop " + folder.path + "/B.VOC\n",
       SNAP WORK_FILES,
       {"screen.png", "data.tmp", "head.tmp"}},
      {"a sample file by its extension, whatever the load toggle says",
       "",
       START,
       LOAD_FORMAT_UP FILE_LADEN LADEN "idle 1\n" LOAD_FORMAT_DOWN,
       "drop drum.sam\n",
       SNAP WORK_FILES,
       {"screen.png", "data.tmp", "head.tmp"}},
      {"a WAV by its content, whatever the load toggle says",
       "",
       START,
       LOAD_FORMAT_UP LOAD_FORMAT_UP FILE_LADEN LADEN "idle 1\n" LOAD_FORMAT_DOWN LOAD_FORMAT_DOWN,
       "drop song.wav\n",
       SNAP WORK_FILES,
       {"screen.png", "data.tmp", "head.tmp"}},
      {"no voice file: the same box, the sound kept",
       "",
       START,
       FILE_LADEN FILE_ROW(100) LADEN,
       "drop junk.voc\n",
       "idle 1\nsnap box.png\n" WEITER SNAP WORK_FILES,
       {"box.png", "screen.png", "data.tmp"}},
      {"a folder is no voice file", "", START, FILE_LADEN FILE_ROW(100) LADEN, "drop folder.voc\n",
       "idle 1\nsnap box.png\n" WEITER SNAP, {"box.png", "screen.png"}},
      {"a file that is not there is no voice file", "", START, FILE_LADEN FILE_ROW(100) LADEN,
       "drop missing.voc\n", "idle 1\nsnap box.png\n" WEITER SNAP, {"box.png", "screen.png"}},
      // Opened, a FIFO would hold the program until someone wrote to it.
      {"a FIFO is no voice file", "", START, FILE_LADEN FILE_ROW(100) LADEN, "drop pipe.voc\n",
       "idle 1\nsnap box.png\n" WEITER SNAP WORK_FILES, {"box.png", "screen.png", "data.tmp"}},
      {"a drop during the dialog waits for the main loop", "", START FILE_LADEN,
       ABBRUCH "idle 1\n" FILE_LADEN FILE_ROW(90) LADEN, "drop B.VOC\n" ABBRUCH "idle 1\n", SNAP WORK_FILES,
       {"screen.png", "data.tmp"}},
      {"a drop during playback waits for the main loop",
       "",
       START HOEREN "idle 1\n",
       "idle 12\n" FILE_LADEN FILE_ROW(90) LADEN,
       "drop B.VOC\nidle 12\n",
       "idle 1\nplayed sound.raw\nsnap screen.png\n" WORK_FILES,
       {"sound.raw", "screen.png", "data.tmp"}},
      {"Speichern as WAV writes the dropped WAV back",
       "",
       START SAVE_FORMAT_UP SAVE_FORMAT_UP,
       LOAD_FORMAT_UP LOAD_FORMAT_UP FILE_LADEN LADEN "idle 1\n" LOAD_FORMAT_DOWN LOAD_FORMAT_DOWN LAUTER SPEICHERN,
       "drop song.wav\n" LAUTER SPEICHERN,
       SNAP,
       {"screen.png", "song.wav"}},
      // Speichern goes back to "long name.voc" either way, and to no other file.
      {"Speichern writes the dropped file under its real name",
       "",
       START,
       FILE_LADEN FILE_ROW(110) LADEN "idle 1\n" LAUTER SPEICHERN,
       "drop long name.voc\n" LAUTER SPEICHERN,
       SNAP,
       {"screen.png", "long name.voc"}},
  };
  expect_the_same(cases);
}

TEST_F(DroppedFiles, AFileOnTheCommandLineTakesThePlaceOfTheFirstDialog) {
  const std::vector<LoadCase> cases = {
      {"a voice file", "B.VOC", TITLE, FILE_ROW(90) LADEN, "", SNAP WORK_FILES, {"screen.png", "data.tmp", "head.tmp"}},
      {"a long host name",
       "'long name.voc'",
       TITLE,
       FILE_ROW(110) LADEN,
       "",
       SNAP WORK_FILES,
       {"screen.png", "data.tmp", "head.tmp"}},
      // The load toggle cannot be reached before the first load: a drop,
      // which loads as File Laden does, stands in for it.
      {"a sample file",
       "drum.sam",
       TITLE,
       LADEN "idle 1\ndrop drum.sam\n",
       "",
       SNAP WORK_FILES,
       {"screen.png", "data.tmp", "head.tmp"}},
      {"a WAV",
       "song.wav",
       TITLE,
       LADEN "idle 1\ndrop song.wav\n",
       "",
       SNAP WORK_FILES,
       {"screen.png", "data.tmp", "head.tmp"}},
      {"a name after --", "-- B.VOC", TITLE, FILE_ROW(90) LADEN, "", SNAP, {"screen.png"}},
      // Refused: its box, then the dialog, where B.VOC is chosen.
      {"no voice file",
       "junk.voc",
       TITLE,
       FILE_ROW(100) LADEN,
       "",
       "idle 1\nsnap box.png\n" WEITER "idle 1\nsnap dialog.png\n" FILE_ROW(90) LADEN SNAP,
       {"box.png", "dialog.png", "screen.png"}},
      {"a file that is not there",
       "missing.voc",
       TITLE,
       FILE_ROW(100) LADEN,
       "",
       "idle 1\nsnap box.png\n" WEITER "idle 1\nsnap dialog.png\n" FILE_ROW(90) LADEN SNAP,
       {"box.png", "dialog.png", "screen.png"}},
      // A folder: no box, the first dialog lists it as if entered by a click.
      {"a folder",
       "folder.voc",
       TITLE,
       FOLDER_ROW_3,
       "",
       "idle 1\nsnap dialog.png\n" LADEN SNAP WORK_FILES,
       {"dialog.png", "screen.png", "data.tmp"}},
      {"a folder with a slash after it",
       "folder.voc/",
       TITLE,
       FOLDER_ROW_3,
       "",
       "idle 1\nsnap dialog.png\n" LADEN SNAP WORK_FILES,
       {"dialog.png", "screen.png", "data.tmp"}},
      {"a FIFO", "pipe.voc", TITLE, FILE_ROW(100) LADEN, "",
       "idle 1\nsnap box.png\n" WEITER "idle 1\nsnap dialog.png\n" FILE_ROW(90) LADEN SNAP,
       {"box.png", "dialog.png", "screen.png"}},
      // Endless bytes, which a sample file's import would take as an empty sound.
      {"a device behind a link", "noise.sam", TITLE, FILE_ROW(100) LADEN, "",
       "idle 1\nsnap box.png\n" WEITER "idle 1\nsnap dialog.png\n" FILE_ROW(90) LADEN SNAP,
       {"box.png", "dialog.png", "screen.png"}},
  };
  expect_the_same(cases);
}

// A FILE the host will not open is named on standard error as the user
// typed it, with the host's reason, before its box; a file that opens but
// is refused, and a folder, say nothing there. Unreadable for root only
// when run as another user.
TEST_F(DroppedFiles, TheCommandLineSaysWhyAFileCannotBeOpened) {
  write_file("locked.voc", voc_file({voc_voice_block(samples_ramp(100), 140)}));
  chmod("locked.voc", 0);
  chmod(folder.path.c_str(), 0777);  // for the run as another user
  const std::string as_nobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  std::string locked_prefix;
  if (geteuid() == 0 && std::system((as_nobody + " test -x '" TONQUIRL_HEADLESS_BINARY "'").c_str()) == 0)
    locked_prefix = as_nobody;
  struct Case {
    const char* what;
    std::string arguments, prefix, said;
    bool box;
  };
  std::vector<Case> cases = {
      {"not there", "missing.voc", "", "tonquirl: missing.voc: No such file or directory\n", true},
      {"a name kept as typed", "./folder.voc/../missing.voc", "",
       "tonquirl: ./folder.voc/../missing.voc: No such file or directory\n", true},
      {"below a file", "B.VOC/x.voc", "", "tonquirl: B.VOC/x.voc: Not a directory\n", true},
      {"readable but no voice file", "junk.voc", "", "", true},
      {"a folder", "folder.voc", "", "", false},
  };
  if (geteuid() != 0 || !locked_prefix.empty())
    cases.push_back({"not readable", "locked.voc", locked_prefix, "tonquirl: locked.voc: Permission denied\n", true});
  else
    std::printf("root, and the user nobody cannot run the editor: no unreadable file\n");
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    const HeadlessRun run = run_headless(folder.path, TITLE "idle 1\nsnap box.png\n", "", test.prefix, test.arguments);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.output, test.said);
    const std::vector<uint8_t> box = read_snapshot(folder.path + "/box.png");
    ASSERT_FALSE(box.empty());
    EXPECT_EQ(shows_text(box.data(), 208, 115, "Achtung kein org. Voc File !", COLOUR_YELLOW, COLOUR_RED), test.box);
    std::remove((folder.path + "/box.png").c_str());
  }
}

TEST_F(DroppedFiles, SavingADroppedFileTouchesNoOtherFile) {
  const Bytes original = read_file("long name.voc");
  const auto before = folder_contents(folder.path);
  const HeadlessRun run = run_headless(folder.path, START "drop long name.voc\n" LAUTER "key ctrl+s\nidle 1\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const auto after = folder_contents(folder.path);
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : after) {
    SCOPED_TRACE(name);
    ASSERT_EQ(before.count(name), 1u);
    if (name == "long name.voc")
      EXPECT_NE(bytes, original);
    else
      EXPECT_EQ(bytes, before.at(name));
  }
}

void put_big_endian(Bytes* bytes, uint32_t value, int size) {
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) bytes->push_back(static_cast<uint8_t>(value >> shift));
}

// An Amiga IFF 8SVX of ten signed samples at 8000 Hz, as the Amiga wrote them.
Bytes svx_file() {
  Bytes body = {'V', 'H', 'D', 'R'};
  put_big_endian(&body, 20, 4);
  put_big_endian(&body, 10, 4);  // one-shot samples
  put_big_endian(&body, 0, 4);   // repeat samples
  put_big_endian(&body, 0, 4);   // samples per cycle
  put_big_endian(&body, 8000, 2);
  put_big_endian(&body, 0x0100, 2);  // one octave, no compression
  put_big_endian(&body, 0x10000, 4);
  for (const char letter : std::string("BODY")) body.push_back(static_cast<uint8_t>(letter));
  put_big_endian(&body, 10, 4);
  body.insert(body.end(), 10, 0x10);
  Bytes file = {'F', 'O', 'R', 'M'};
  put_big_endian(&file, static_cast<uint32_t>(body.size() + 4), 4);
  for (const char letter : std::string("8SVX")) file.push_back(static_cast<uint8_t>(letter));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

struct DetectionCase {
  const char* name;
  Bytes bytes;
  uint8_t state;  // of File Laden; LOAD_FORMAT_COUNT: none
};

// The content decides before the name; the name decides for headerless samples.
TEST(FormatForFile, ContentFirstThenTheExtension) {
  ScratchFolder folder;
  const Bytes voice = voc_file({voc_voice_block(samples_ramp(10), 165)});
  const Bytes wav = wav_file(samples_ramp(10), 8000);
  const std::vector<DetectionCase> cases = {
      {"a.voc", voice, 0},
      {"a voice file named b.sam", voice, 0},
      {"a voice file named c.dat", voice, 0},
      {"d.sam", samples_ramp(10), 1},
      {"E.SAM", samples_ramp(10), 1},
      {"f.voc", Bytes(100, 'x'), LOAD_FORMAT_COUNT},
      {"short.voc", Bytes(voice.begin(), voice.begin() + 18), LOAD_FORMAT_COUNT},
      {"h.wav", wav, 2},
      {"a WAV named i.voc", wav, 2},
      {"a WAV named j.sam", wav, 2},
      {"a voice file named k.wav", voice, 0},
      {"l.wav", Bytes(100, 'x'), LOAD_FORMAT_COUNT},
      {"g", samples_ramp(10), LOAD_FORMAT_COUNT},
      {"sam", samples_ramp(10), LOAD_FORMAT_COUNT},
      {"m.raw", samples_ramp(10), 3},
      {"a voice file named n.raw", voice, 0},
      {"an IFF named o.raw", svx_file(), 2},
      {"p.8svx", svx_file(), 2},
  };
  for (const DetectionCase& test : cases) {
    SCOPED_TRACE(test.name);
    write_file(test.name, test.bytes);
    EXPECT_EQ(format_for_file((folder.path + "/" + test.name).c_str()), test.state);
  }
  EXPECT_EQ(format_for_file((folder.path + "/nothing.voc").c_str()), LOAD_FORMAT_COUNT);
}

}  // namespace
