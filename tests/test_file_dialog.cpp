// The file selection dialog driven by scripted clicks over a scratch folder.
#include "screen/file_dialog.h"

#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "formats/format_table.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/mouse.h"
#include "screen/file_lists.h"
#include "screen_snapshot.h"
#include "shell/control_actions.h"
#include "shell/control_table.h"
#include "test_support.h"

namespace {

// Script lines for the controls.
#define LADEN "click 350 418\n"
#define ABBRUCH "click 280 418\n"
#define FILE_PAGE_UP "click 280 400\n"
#define FILE_PAGE_DOWN "click 350 400\n"
#define FOLDER_PAGE_UP "click 130 218\n"
#define FOLDER_PAGE_DOWN "click 200 218\n"

std::string host_cwd() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// A dialog still waiting when the script ends would otherwise end the test
// run quietly with exit code 0.
void script_ran_out(CloseKind) {
  std::fprintf(stderr, "the script ended while the dialog was still open\n");
  std::abort();
}

class FileDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = scratch.path;
    dos_folder = dos_getcwd();
    editor_state_reset();
    std::strcpy(editor.sound.file_name, "OLD.VOC");
    gfx_enter_mode(2);
    paint_test_pattern();
    mouse_reset();
    mouse_show();
    mouse_set_close_handler(script_ran_out);
  }
  void TearDown() override { mouse_set_close_handler(nullptr); }
  void make_file(const std::string& name) { std::ofstream(folder + "/" + name, std::ios::binary) << "x"; }
  void make_folder(const std::string& name, mode_t mode = 0755) {
    ASSERT_EQ(mkdir((folder + "/" + name).c_str(), 0755), 0);
    ASSERT_EQ(chmod((folder + "/" + name).c_str(), mode), 0);
  }
  // Runs the dialog from the current folder and checks what every run must
  // leave: the screen as it was, the pointer shown, the folder unchanged.
  // Where a run opens: in the current folder, or where the run before was left.
  enum DialogStart { START_HERE, START_WHERE_LEFT };
  int run(const std::string& script, DialogStart start = START_HERE) {
    if (start == START_HERE) editor.dialog.folder[0] = '\0';
    std::vector<uint8_t> screen_before(gfx_framebuffer(), gfx_framebuffer() + SCREEN_WIDTH * SCREEN_HEIGHT);
    std::string cwd_before = host_cwd();
    headless_load_script_text(script.c_str());
    int result = file_dialog(load_format(editor.panel.format_load).listing);
    EXPECT_EQ(0, std::memcmp(screen_before.data(), gfx_framebuffer(), screen_before.size()));
    EXPECT_TRUE(mouse_visible());
    EXPECT_EQ(host_cwd(), cwd_before);
    return result;
  }
  std::string snap(const char* name) { return folder + "/" + name; }
  ScratchFolder scratch;
  std::string folder, dos_folder;
};

TEST_F(FileDialogTest, ChoosesAFileOrCancels) {
  struct Case {
    const char* what;
    uint8_t format_load;
    const char* script;
    int result;
    const char* file_name;
  };
  const std::vector<Case> cases = {
      {"LADEN at once takes the first name", 0, LADEN, 1, "A.VOC"},
      {"ABBRUCH keeps the name", 0, ABBRUCH, 0, "OLD.VOC"},
      {"the corner of LADEN", 0, "click 320 411\n", 1, "A.VOC"},
      {"the corner of ABBRUCH", 0, "click 319 425\n", 0, "OLD.VOC"},
      {"just right of LADEN", 0, "click 385 418\n" ABBRUCH, 0, "OLD.VOC"},
      {"third row", 0, "click 300 100\n" LADEN, 1, "C.VOC"},
      {"a row without a file keeps the selection", 0, "click 300 90\nclick 300 150\n" LADEN, 1, "B.VOC"},
      {"right button on LADEN", 0, "press 350 418 2\nrelease\n" ABBRUCH, 0, "OLD.VOC"},
      {"both buttons on LADEN", 0, "press 350 418 3\nrelease\n" ABBRUCH, 0, "OLD.VOC"},
      {"no second page to go down to", 0, FILE_PAGE_DOWN LADEN, 1, "A.VOC"},
      {"drive A re-reads and resets the row", 0, "click 300 90\nclick 108 76\n" LADEN, 1, "A.VOC"},
      {"drive C re-reads the same folder", 0, "click 300 90\nclick 108 100\n" LADEN, 1, "A.VOC"},
      {"drive B is not offered", 0, "click 300 90\nclick 108 88\n" LADEN, 1, "B.VOC"},
      {"sample files only", 1, LADEN, 1, "M.SAM"},
      {"two sample files, no third row", 1, "click 300 90\nclick 300 100\n" LADEN, 1, "Z.SAM"},
  };
  for (const char* name : {"b.voc", "c.voc", "a.voc", "z.sam", "m.sam", "notes.txt", "voc"}) make_file(name);
  make_folder("sub");
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    std::strcpy(editor.sound.file_name, "OLD.VOC");
    editor.panel.format_load = test.format_load;
    EXPECT_EQ(run(test.script), test.result);
    EXPECT_STREQ(editor.sound.file_name, test.file_name);
    EXPECT_EQ(std::string(editor.sound.file_path), dos_folder + "\\" + test.file_name);
  }
}

TEST_F(FileDialogTest, OpensWithPanelsListsAndDrives) {
  for (const char* name : {"b.voc", "c.voc", "a.voc"}) make_file(name);
  make_folder("sub");
  EXPECT_EQ(run("snap " + snap("open.png") + "\n" ABBRUCH), 0);
  std::vector<uint8_t> screen = read_snapshot(snap("open.png"));
  ASSERT_FALSE(screen.empty());
  const uint8_t* s = screen.data();

  EXPECT_TRUE(shows_text(s, 300, 55, "LADEN", COLOUR_YELLOW, COLOUR_DARK_GREY));
  EXPECT_TRUE(shows_text(s, 117, 55, "DISK / ORDNER", COLOUR_YELLOW, COLOUR_DARK_GREY));
  EXPECT_TRUE(shows_text(s, 259, 400, "   \x18", COLOUR_YELLOW, COLOUR_BROWN));
  EXPECT_TRUE(shows_text(s, 174, 215, "   \x19", COLOUR_YELLOW, COLOUR_BROWN));
  EXPECT_TRUE(shows_text(s, 259, 415, "ABBRUCH", COLOUR_YELLOW, COLOUR_RED));
  EXPECT_TRUE(shows_text(s, 324, 415, " LADEN", COLOUR_YELLOW, COLOUR_BLUE));

  // A and C are offered, B and D are not.
  EXPECT_TRUE(shows_text(s, 106, 74, "A", COLOUR_YELLOW, COLOUR_BLUE));
  EXPECT_TRUE(shows_text(s, 106, 98, "C", COLOUR_YELLOW, COLOUR_BLUE));
  EXPECT_TRUE(area_is(s, 103, 84, 115, 94, COLOUR_DARK_GREY));
  EXPECT_TRUE(area_is(s, 103, 108, 115, 118, COLOUR_DARK_GREY));

  EXPECT_TRUE(shows_text_right(s, 377, 80, "\x1B", COLOUR_YELLOW, COLOUR_DARK_GREY));
  const char* files[] = {"A.VOC", "B.VOC", "C.VOC"};
  const char* folders[] = {".", "..", "SUB"};
  for (int row = 0; row < 3; ++row) {
    EXPECT_TRUE(shows_text_right(s, 365, 80 + 10 * row, files[row], COLOUR_LIGHT_GREY, COLOUR_DARK_GREY)) << row;
    EXPECT_TRUE(shows_text_right(s, 215, 80 + 10 * row, folders[row], COLOUR_LIGHT_GREY, COLOUR_DARK_GREY)) << row;
  }
  EXPECT_TRUE(area_is(s, 256, 108, 364, 390, COLOUR_DARK_GREY));
  EXPECT_TRUE(area_is(s, 117, 108, 239, 205, COLOUR_DARK_GREY));
}

TEST_F(FileDialogTest, PagesThroughThirtyOneFiles) {
  for (int number = 0; number <= 30; ++number) {
    char name[24];
    std::snprintf(name, sizeof name, "f%02d.voc", number);
    make_file(name);
  }
  std::string script = FILE_PAGE_DOWN "snap " + snap("page1.png") + "\n" FILE_PAGE_DOWN "snap " + snap("again.png") +
                       "\nclick 300 90\n" LADEN;
  EXPECT_EQ(run(script), 1);
  EXPECT_STREQ(editor.sound.file_name, "F30.VOC");

  std::vector<uint8_t> page = read_snapshot(snap("page1.png"));
  ASSERT_FALSE(page.empty());
  EXPECT_TRUE(shows_text_right(page.data(), 365, 80, "F30.VOC", COLOUR_LIGHT_GREY, COLOUR_DARK_GREY));
  EXPECT_TRUE(shows_text_right(page.data(), 377, 80, "\x1B", COLOUR_YELLOW, COLOUR_DARK_GREY));
  EXPECT_TRUE(area_is(page.data(), 256, 88, 384, 390, COLOUR_DARK_GREY));
  EXPECT_EQ(read_snapshot(snap("again.png")), page);

  struct Case {
    const char* script;
    const char* file_name;
  };
  const std::vector<Case> cases = {
      {FILE_PAGE_UP LADEN, "F00.VOC"},
      {FILE_PAGE_DOWN FILE_PAGE_UP "click 300 90\n" LADEN, "F01.VOC"},
      {"click 300 370\n" FILE_PAGE_DOWN LADEN, "F30.VOC"},
      {"click 300 370\n" LADEN, "F29.VOC"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.script);
    EXPECT_EQ(run(test.script), 1);
    EXPECT_STREQ(editor.sound.file_name, test.file_name);
  }
}

TEST_F(FileDialogTest, FilePageDownNeedsAFileOnTheNextPage) {
  struct Case {
    int file_count;
    std::string script;
    const char* file_name;
  };
  std::string to_last_page;
  for (int page = 0; page < 7; ++page) to_last_page += FILE_PAGE_DOWN;
  const std::vector<Case> cases = {
      {30, FILE_PAGE_DOWN LADEN, "F000.VOC"},
      // Page 6 holds the entries 180..204, the last one on row 25; page
      // down goes no further.
      {205, to_last_page + "click 300 310\nclick 300 320\nclick 300 330\n" LADEN, "F204.VOC"},
  };
  int made = 0;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.file_count);
    for (; made < test.file_count; ++made) {
      char name[24];
      std::snprintf(name, sizeof name, "f%03d.voc", made);
      make_file(name);
    }
    EXPECT_EQ(run(test.script), 1);
    EXPECT_STREQ(editor.sound.file_name, test.file_name);
  }
}

TEST_F(FileDialogTest, MovesBetweenFolders) {
  // The folder list reads ".", "..", D00 .. D13: sixteen entries, page 1 holds D10 .. D13.
  make_file("top.voc");
  for (int number = 0; number < 14; ++number) {
    char name[24];
    std::snprintf(name, sizeof name, "d%02d", number);
    make_folder(name);
    make_file(std::string(name) + "/in" + (name + 1) + ".voc");
  }
  struct Case {
    const char* what;
    const char* start;  // sub-folder the dialog opens in, "" for the scratch folder
    const char* script;
    const char* file_name;
    const char* folder;  // where the file was chosen, below the scratch folder
  };
  const std::vector<Case> cases = {
      {"third row enters the first sub-folder", "", "click 150 100\n" LADEN, "IN00.VOC", "\\D00"},
      {"row 0 of page 1", "", FOLDER_PAGE_DOWN "click 150 80\n" LADEN, "IN10.VOC", "\\D10"},
      {"last entry", "", FOLDER_PAGE_DOWN "click 150 110\n" LADEN, "IN13.VOC", "\\D13"},
      {"no third page", "", FOLDER_PAGE_DOWN FOLDER_PAGE_DOWN "click 150 100\n" LADEN, "IN12.VOC", "\\D12"},
      {"back up a page", "", FOLDER_PAGE_DOWN FOLDER_PAGE_UP "click 236 100\n" LADEN, "IN00.VOC", "\\D00"},
      {"row without an entry stays", "", FOLDER_PAGE_DOWN "click 150 120\n" LADEN, "TOP.VOC", ""},
      {"row 0 of a sub-folder goes up", "d05", "click 150 80\n" LADEN, "TOP.VOC", ""},
      {"row 1 of a sub-folder goes up", "d05", "click 121 86\n" LADEN, "TOP.VOC", ""},
      {"down and up again", "", "click 150 100\nclick 150 90\n" LADEN, "TOP.VOC", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    ASSERT_EQ(chdir((folder + "/" + test.start).c_str()), 0);
    EXPECT_EQ(run(test.script), 1);
    EXPECT_STREQ(editor.sound.file_name, test.file_name);
    EXPECT_EQ(std::string(editor.sound.file_path), dos_folder + test.folder + "\\" + test.file_name);
  }
}

// A folder nobody may write in is listed like any other; a hidden one is not.
TEST_F(FileDialogTest, ListsFoldersButHiddenOnes) {
  make_folder(".hidden");
  make_folder("locked", 0555);
  make_folder("open");
  // With no file listed, LADEN does nothing.
  EXPECT_EQ(run("snap " + snap("folders.png") + "\n" LADEN ABBRUCH), 0);
  std::vector<uint8_t> screen = read_snapshot(snap("folders.png"));
  ASSERT_FALSE(screen.empty());
  EXPECT_TRUE(shows_text_right(screen.data(), 215, 100, "LOCKED", COLOUR_LIGHT_GREY, COLOUR_DARK_GREY));
  EXPECT_TRUE(shows_text_right(screen.data(), 215, 110, "OPEN", COLOUR_LIGHT_GREY, COLOUR_DARK_GREY));
  EXPECT_TRUE(area_is(screen.data(), 117, 118, 239, 205, COLOUR_DARK_GREY));
}

// However many entries a folder has, paging reaches every one, by the
// buttons and by the keys.
TEST_F(FileDialogTest, ReachesEveryFileAndFolderByPaging) {
  for (int number = 0; number < 250; ++number) {
    char name[24];
    std::snprintf(name, sizeof name, "f%03d.voc", number);
    make_file(name);
  }
  // ".", ".." and 70 folders: page 5 holds D58 .. D69.
  for (int number = 0; number < 70; ++number) {
    char name[24];
    std::snprintf(name, sizeof name, "d%02d", number);
    make_folder(name);
    make_file(std::string(name) + "/in" + (name + 1) + ".voc");
  }
  auto repeated = [](const char* line, int times) {
    std::string lines;
    for (int time = 0; time < times; ++time) lines += line;
    return lines;
  };
  struct Case {
    const char* what;
    std::string script;
    const char* file_name;
    const char* folder;  // where the file was chosen, below the scratch folder
  };
  const std::vector<Case> cases = {
      {"the last file by the buttons", repeated(FILE_PAGE_DOWN, 8) + "click 300 170\n" LADEN, "F249.VOC", ""},
      {"no page after the last", repeated(FILE_PAGE_DOWN, 9) + "click 300 170\n" LADEN, "F249.VOC", ""},
      {"the last file by the keys", repeated("key pagedown\n", 8) + repeated("key down\n", 9) + "key return\n",
       "F249.VOC", ""},
      {"down through every page and past the last file", repeated("key down\n", 254) + LADEN, "F249.VOC", ""},
      {"the last folder", repeated(FOLDER_PAGE_DOWN, 5) + "click 150 190\n" LADEN, "IN69.VOC", "\\D69"},
      {"no page after the last folder page", repeated(FOLDER_PAGE_DOWN, 6) + "click 150 190\n" LADEN, "IN69.VOC",
       "\\D69"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(run(test.script), 1);
    EXPECT_STREQ(editor.sound.file_name, test.file_name);
    EXPECT_EQ(std::string(editor.sound.file_path), dos_folder + test.folder + "\\" + test.file_name);
  }
}

// Entering needs no write permission; only a folder that cannot be entered
// is refused, and the lists are read again where they were.
TEST_F(FileDialogTest, EntersAFolderNobodyMayWriteIn) {
  make_file("top.voc");
  ASSERT_EQ(mkdir((folder + "/locked").c_str(), 0755), 0);
  make_file("locked/in.voc");
  ASSERT_EQ(chmod((folder + "/locked").c_str(), 0555), 0);
  EXPECT_EQ(run("click 150 100\n" LADEN), 1);
  EXPECT_STREQ(editor.sound.file_name, "IN.VOC");
  EXPECT_EQ(std::string(editor.sound.file_path), dos_folder + "\\LOCKED\\IN.VOC");
  EXPECT_EQ(std::string(editor.sound.host_path), folder + "/locked/in.voc");
  if (geteuid() != 0) {  // root enters any folder
    ASSERT_EQ(chmod((folder + "/locked").c_str(), 0), 0);
    EXPECT_EQ(run("click 150 100\n" LADEN), 1);
    EXPECT_STREQ(editor.sound.file_name, "TOP.VOC");
  }
  chmod((folder + "/locked").c_str(), 0755);
}

// The next dialog opens where the last one was left, whether it chose a
// file there or not; the current folder stays where it was all the while.
TEST_F(FileDialogTest, OpensWhereTheLastOneWasLeft) {
  make_file("top.voc");
  make_folder("one");
  make_file("one/first.voc");
  make_folder("one/two");
  make_file("one/two/second.voc");
  EXPECT_EQ(run("click 150 100\n" ABBRUCH), 0);
  EXPECT_EQ(run(LADEN, START_WHERE_LEFT), 1);
  EXPECT_STREQ(editor.sound.file_name, "FIRST.VOC");
  EXPECT_EQ(run("click 150 100\n" LADEN, START_WHERE_LEFT), 1);
  EXPECT_STREQ(editor.sound.file_name, "SECOND.VOC");
  EXPECT_EQ(run(LADEN, START_WHERE_LEFT), 1);
  EXPECT_STREQ(editor.sound.file_name, "SECOND.VOC");
  // A folder removed since gives way to what is left of it.
  std::filesystem::remove_all(folder + "/one/two");
  EXPECT_EQ(run(LADEN, START_WHERE_LEFT), 1);
  EXPECT_STREQ(editor.sound.file_name, "FIRST.VOC");
  std::filesystem::remove_all(folder + "/one");
  EXPECT_EQ(run(LADEN, START_WHERE_LEFT), 1);
  EXPECT_STREQ(editor.sound.file_name, "TOP.VOC");
}

// A format without a DOS wildcard lists host files by their extensions,
// whatever their length and letter case, under their 8.3 names.
TEST_F(FileDialogTest, ListsHostFilesByTheirExtensions) {
  for (const char* name : {"song.wav", "LOUD.WAV", "long name.aiff", "x.aif", "clip.flac", "a.voc", "wav", "b.wave"})
    make_file(name);
  make_folder("dir.wav");
  const char* const extensions[] = {".wav", ".aiff", nullptr};
  FolderLists lists;
  read_folder_lists({nullptr, extensions}, &lists);
  const std::vector<std::string>& listed = lists.files;
  const std::vector<std::string> expected = {dos_short_name(folder.c_str(), "long name.aiff"), "LOUD.WAV", "SONG.WAV"};
  EXPECT_EQ(listed, expected);
}

// The third load format lists the sound files of other programs, and
// LADEN names the chosen one by its host path.
TEST_F(FileDialogTest, TheThirdFormatListsSoundFilesOfOtherPrograms) {
  for (const char* name : {"a.wav", "B.AIF", "c.aiff", "D.Flac", "e.ogg", "f.MP3", "g.voc", "h.sam", "i.wave", "j.mp4",
                           "k.oga", "wav", "notes.txt"})
    make_file(name);
  make_folder("dir.mp3");
  editor.panel.format_load = 2;
  FolderLists lists;
  read_folder_lists(load_format(editor.panel.format_load).listing, &lists);
  const std::vector<std::string> expected = {
      "A.WAV", "B.AIF", dos_short_name(folder.c_str(), "c.aiff"), dos_short_name(folder.c_str(), "D.Flac"),
      "E.OGG", "F.MP3"};
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(lists.files, sorted);
  EXPECT_EQ(run("click 300 90\n" LADEN), 1);
  EXPECT_EQ(std::string(editor.sound.host_path), folder + "/B.AIF");
}

// File Laden's arrows on the panel and Left and Right step the format while
// the dialog is open, as on the main screen: its field shows it, the list
// shows its files at once, from page 0 and row 1, and LADEN loads in it.
TEST_F(FileDialogTest, FormatArrowsAndLeftRightStepTheListedFormat) {
#define FORMAT_UP "click 592 427\n"
#define FORMAT_DOWN "click 592 442\n"
  const struct {
    const char* what;
    const char* script;
    uint8_t format_load;
    const char* file_name;
  } cases[] = {
      {"the upper arrow: the samples", FORMAT_UP LADEN, 1, "M.SAM"},
      {"twice: the sound files of other programs", FORMAT_UP FORMAT_UP LADEN, 2, "SONG.WAV"},
      {"and down again", FORMAT_UP FORMAT_UP FORMAT_DOWN LADEN, 1, "M.SAM"},
      {"Right as the upper arrow", "key right\n" LADEN, 1, "M.SAM"},
      {"Left as the lower one", "key right\nkey right\nkey left\n" LADEN, 1, "M.SAM"},
      {"the lower arrow at the first format does nothing", FORMAT_DOWN "key left\n" LADEN, 0, "A.VOC"},
      {"nothing past the last format", "key right\nkey right\nkey right\n" FORMAT_UP LADEN, 3, "R.RAW"},
      {"a new format starts at row 1", "click 300 90\nkey right\nkey left\n" LADEN, 0, "A.VOC"},
      {"the right button does nothing", "press 592 427 2\nrelease\n" LADEN, 0, "A.VOC"},
      {"ABBRUCH keeps the format chosen", FORMAT_UP ABBRUCH, 1, "OLD.VOC"},
  };
  for (const char* name : {"b.voc", "a.voc", "m.sam", "song.wav", "x.flac", "r.raw"}) make_file(name);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    draw_main_screen_as_started();
    std::strcpy(editor.sound.file_name, "OLD.VOC");
    editor.dialog.folder[0] = '\0';
    headless_load_script_text(c.script);
    file_dialog(load_format(editor.panel.format_load).listing, &LOAD_DIALOG_HOOKS);
    EXPECT_EQ(editor.panel.format_load, c.format_load);
    EXPECT_STREQ(editor.sound.file_name, c.file_name);
    EXPECT_TRUE(shows_text(gfx_framebuffer(), 486, 439, load_format(c.format_load).text, COLOUR_YELLOW,
                           COLOUR_LIGHT_BLUE));
  }
  // What the dialog shows meanwhile: the other format's files, the mark on
  // row 1, the names right-aligned as before.
  draw_main_screen_as_started();
  const std::string script = "click 300 90\nkey right\nsnap " + snap("samples.png") + "\n" ABBRUCH;
  headless_load_script_text(script.c_str());
  file_dialog(load_format(editor.panel.format_load).listing, &LOAD_DIALOG_HOOKS);
  const std::vector<uint8_t> screen = read_snapshot(snap("samples.png"));
  ASSERT_FALSE(screen.empty());
  EXPECT_TRUE(shows_text_right(screen.data(), 365, 80, "M.SAM", COLOUR_LIGHT_GREY, COLOUR_DARK_GREY));
  EXPECT_TRUE(area_is(screen.data(), 255, 90, 366, 100, COLOUR_DARK_GREY)) << "no second name";
  EXPECT_TRUE(shows_text_right(screen.data(), 377, 80, "\x1B", COLOUR_YELLOW, COLOUR_DARK_GREY));
  EXPECT_TRUE(area_is(screen.data(), 367, 90, 385, 100, COLOUR_DARK_GREY)) << "no mark on row 2";
  EXPECT_TRUE(shows_text(screen.data(), 486, 439, "ATARI ST.SAM", COLOUR_YELLOW, COLOUR_LIGHT_BLUE));
#undef FORMAT_UP
#undef FORMAT_DOWN
}

// Closing the window while the dialog is open and the sound has unsaved
// changes asks over the dialog; after ZURÜCK the dialog goes on as if
// nothing had come between, its names and mark drawn as before.
TEST_F(FileDialogTest, TheQuestionOnClosingComesAndGoesOverTheDialog) {
  for (const char* name : {"b.voc", "a.voc", "c.voc"}) make_file(name);
  history_mark_saved();
  editor.sound.time_constant += 1;  // a change since
  const auto dialog_after = [this](const std::string& lines) {
    const std::string script = lines + "key down\nsnap " + snap("dialog.png") + "\n" ABBRUCH;
    EXPECT_EQ(run(script), 0);
    return read_snapshot(snap("dialog.png"));
  };
  const std::vector<uint8_t> undisturbed = dialog_after("");
  mouse_set_close_handler(close_as_ende);
  const std::vector<uint8_t> asked = dialog_after("close\nidle 1\nsnap " + snap("question.png") + "\nkey escape\n");
  mouse_set_close_handler(script_ran_out);
  const std::vector<uint8_t> question = read_snapshot(snap("question.png"));
  ASSERT_FALSE(question.empty());
  EXPECT_TRUE(shows_text(question.data(), 208, 115, "Änderungen nicht gespeichert", COLOUR_YELLOW, COLOUR_RED));
  EXPECT_FALSE(undisturbed.empty());
  EXPECT_TRUE(asked == undisturbed);
}

// In a root folder the path already ends in a backslash.
TEST_F(FileDialogTest, PathInTheRootFolderHasOneBackslash) {
  ASSERT_EQ(folder.rfind('/'), 4u);  // the scratch folder lies two levels below the root
  EXPECT_EQ(run("click 150 90\nclick 150 90\n" ABBRUCH), 0);
  EXPECT_STREQ(editor.sound.file_path, "C:\\OLD.VOC");
}

}  // namespace
