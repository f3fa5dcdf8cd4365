// Undo and redo over every command that changes the sound: back to the work
// files and the editor's description of them byte for byte, forward to the
// result, a new command dropping what could be redone, and the history
// giving way to the free space.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "control_support.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "core/work_folder.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "screen_snapshot.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Whole-file steps, the section cases near the end and the free-space figures all reckon with this
// length; changing it moves every one of them.
constexpr uint32_t SOUND_LENGTH = 60000;
// Long enough to run over the end from the cases that start at 58000: 58000 + 3000 = 61000, which
// is 1000 past the last sample.
constexpr uint32_t CLIP_LENGTH = 3000;
constexpr uint8_t TIME_CONSTANT = 165;

// A linear congruential sequence, so the same count and seed give the same bytes on each call.
// Values stay within 27..226. With seed 1 the first state is 1103527590, its upper half 16838, the
// remainder by 200 is 38, and the first sample 65.
Bytes varied_samples(uint32_t count, uint32_t seed) {
  Bytes samples(count);
  uint32_t state = seed;
  for (uint32_t i = 0; i < count; ++i) {
    // Unsigned arithmetic, so the overflow wraps modulo 2^32 by definition.
    state = state * 1103515245u + 12345u;
    // The upper half is taken because the low bits of such a sequence repeat after very few steps.
    samples[i] = static_cast<uint8_t>(27 + (state >> 16) % 200);
  }
  return samples;
}

void section(uint32_t start, uint32_t end) { select_samples(start, end); }

// The tests run prepare after the snapshot "before" has been taken, so whatever it changes is held
// against that snapshot again once the command is undone. Both members are plain function
// pointers, so the lambdas in the table must capture nothing.
struct Command {
  const char* name;
  void (*prepare)();
  void (*run)();
};

// The section 20000..26000 unless a case says otherwise: a tenth of the
// sound, kept as parts of the file; a command on "   File" keeps it whole.
const std::vector<Command>& commands() {
  // Static, so the table is built once and the returned reference stays valid.
  static const std::vector<Command> list = {
      {"Hall File", [] { editor.panel.scope[CONTROL_HALL] = SCOPE_WHOLE; },
       [] { run_scoped(CONTROL_HALL, SCOPE_WHOLE); }},
      {"Hall Ausschnitt", [] {}, [] { run_scoped(CONTROL_HALL, SCOPE_SECTION); }},
      {"Hall Ausschnitt at the end", [] { section(58500, SOUND_LENGTH); },
       [] { run_scoped(CONTROL_HALL, SCOPE_SECTION); }},
      {"Echo File", [] { editor.panel.scope[CONTROL_ECHO] = SCOPE_WHOLE; },
       [] { run_scoped(CONTROL_ECHO, SCOPE_WHOLE); }},
      {"Echo Ausschnitt", [] {}, [] { run_scoped(CONTROL_ECHO, SCOPE_SECTION); }},
      {"Raumklang File", [] { editor.panel.scope[CONTROL_RAUMKLANG] = SCOPE_WHOLE; },
       [] { run_scoped(CONTROL_RAUMKLANG, SCOPE_WHOLE); }},
      {"Raumklang Ausschnitt", [] {}, [] { run_scoped(CONTROL_RAUMKLANG, SCOPE_SECTION); }},
      {"Raumklang Ausschnitt, short at the end", [] { section(59950, SOUND_LENGTH); },
       [] { run_scoped(CONTROL_RAUMKLANG, SCOPE_SECTION); }},
      {"Lauter File", [] { editor.panel.scope[CONTROL_LOUDER] = SCOPE_WHOLE; }, [] { control_click(CONTROL_LOUDER); }},
      {"Lauter Ausschnitt", [] {}, [] { control_click(CONTROL_LOUDER); }},
      {"Leiser File", [] { editor.panel.scope[CONTROL_SOFTER] = SCOPE_WHOLE; }, [] { control_click(CONTROL_SOFTER); }},
      {"Leiser Ausschnitt", [] {}, [] { control_click(CONTROL_SOFTER); }},
      {"Einblenden File", [] { editor.panel.scope[CONTROL_FADE_IN] = SCOPE_WHOLE; },
       [] { control_click(CONTROL_FADE_IN); }},
      {"Einblenden Ausschnitt", [] {}, [] { control_click(CONTROL_FADE_IN); }},
      {"Ausblenden File", [] { editor.panel.scope[CONTROL_FADE_OUT] = SCOPE_WHOLE; },
       [] { control_click(CONTROL_FADE_OUT); }},
      {"Ausblenden Ausschnitt", [] {}, [] { control_click(CONTROL_FADE_OUT); }},
      {"Glätten", [] {}, [] { control_click(CONTROL_FLATTEN); }},
      {"Entfernen", [] {}, [] { control_click(CONTROL_CUT); }},
      {"Langsamer", [] {}, [] { control_click(CONTROL_SLOWER); }},
      {"Schneller", [] {}, [] { control_click(CONTROL_FASTER); }},
      {"File Packen", [] {}, [] { control_click(CONTROL_PACK); }},
      {"Rückwärts File", [] { editor.panel.scope[CONTROL_REVERSE] = SCOPE_WHOLE; },
       [] { control_click(CONTROL_REVERSE); }},
      {"Rückwärts File, short",
       [] {
         editor.panel.scope[CONTROL_REVERSE] = SCOPE_WHOLE;
         // The scope is the whole file, yet the marks cover the first 30000 of 60000 samples,
         // where the plain File case keeps the 6000 samples marked by start().
         section(0, 30000);
       },
       [] { control_click(CONTROL_REVERSE); }},
      {"Rückwärts Ausschnitt, long", [] { section(5000, 50000); }, [] { control_click(CONTROL_REVERSE); }},
      {"Rückwärts Ausschnitt, short", [] {}, [] { control_click(CONTROL_REVERSE); }},
      {"Rauschfilter File", [] { editor.panel.scope[CONTROL_NOISE_FILTER] = SCOPE_WHOLE; },
       [] { control_click(CONTROL_NOISE_FILTER); }},
      {"Rauschfilter Ausschnitt", [] {}, [] { control_click(CONTROL_NOISE_FILTER); }},
      {"Einfügen", [] {}, [] { control_click(CONTROL_INSERT_BUFFER); }},
      {"Übersch. mit", [] {}, [] { control_click(CONTROL_OVERWRITE_BUFFER); }},
      {"Übersch. mit past the end", [] { section(58000, SOUND_LENGTH); },
       [] { control_click(CONTROL_OVERWRITE_BUFFER); }},
      {"Anfügen", [] {}, [] { control_click(CONTROL_APPEND_BUFFER); }},
      {"Ab Mark1 Mix", [] {}, [] { control_click(CONTROL_MIX); }},
      {"Ab Mark1 Mix past the end", [] { section(58000, SOUND_LENGTH); }, [] { control_click(CONTROL_MIX); }},
      {"File Laden", [] {}, [] { control_click(CONTROL_LOAD); }},
      {"File Laden .SAM", [] { editor.panel.format_load = 1; }, [] { control_click(CONTROL_LOAD); }},
      {"File Laden WAV/FLAC/MP3", [] { editor.panel.format_load = 2; }, [] { control_click(CONTROL_LOAD); }},
  };
  return list;
}

// The preparation is a method the tests call, not SetUp, because the tables run many cases within
// one test and each case needs the folder, the editor and the history fresh.
class History : public WorkDataTest {
 protected:
  // A loaded sound with a rate set by the arrows (so the time constant
  // differs from the one in "daten.tmp"), clip buffer 1, voice and sample
  // files and a WAV to load, and the section 20000..26000.
  void start() {
    // Clears what the case before left behind. The remove used here throws on a folder that is not
    // empty, so cases may leave only plain files or empty folders.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) std::filesystem::remove(entry);
    // The reset comes before the buffer numbers, the sound and the section are set, so it cannot
    // undo any of them.
    editor_state_reset();
    // Each of the four commands that read a buffer holds its own number; 1 matches the "001.tmp"
    // written below.
    editor.panel.buffer_no[CONTROL_INSERT_BUFFER] = editor.panel.buffer_no[CONTROL_OVERWRITE_BUFFER] =
        editor.panel.buffer_no[CONTROL_APPEND_BUFFER] = editor.panel.buffer_no[CONTROL_MIX] = 1;
    // The sound goes in with the time constant 165 first and the rate is changed afterwards; the
    // other way round the two would not differ.
    load_work_data(varied_samples(SOUND_LENGTH, 1), TIME_CONSTANT);
    set_sample_rate(10500);
    write_file("001.tmp", varied_samples(CLIP_LENGTH, 2));
    // The same samples and time constant as the work data, so the file the editor names really
    // holds the sound it is editing.
    write_file("SOUND.VOC", voc_file({voc_voice_block(varied_samples(SOUND_LENGTH, 1), TIME_CONSTANT)}));
    // The three files to load differ from the sound in length as well as in content (45000, 35000
    // and 40000 against 60000), so undoing a load has to bring back the length too.
    write_file("NEW.VOC", voc_file({voc_voice_block(varied_samples(45000, 3), 156)}));
    write_file("NEW.SAM", varied_samples(35000, 4));
    write_file("NEW.WAV", wav_file(varied_samples(40000, 5), 11111));
    // Path and displayed name are both set here, because the undo of a load is checked against
    // host_path and file_name separately.
    choose_file("SOUND.VOC");
    std::snprintf(editor.sound.file_name, sizeof editor.sound.file_name, "SOUND.VOC");
    section(20000, 26000);
    // LADEN in the file dialog: NEW.VOC, NEW.SAM or NEW.WAV comes first.
    headless_load_script_text("click 330 415");
  }

  void run(const Command& command) {
    command.prepare();
    command.run();
    // A fatal assertion in a helper leaves only the helper: the calling test is marked as failed
    // but goes on with its next line.
    ASSERT_EQ(editor.report.message_code, MSG_NONE);
  }
};

// Builds three states, first, before and after, with one step between each pair, then walks down
// and up between them. Every arrival is compared with the snapshot taken on the way, so an undo
// that spoils a later redo, or the step beneath it, shows.
TEST_F(History, EveryCommandUndoesAndRedoesByteForByte) {
  for (const Command& command : commands()) {
    SCOPED_TRACE(command.name);
    start();
    const SoundSnapshot first = sound_now();
    // An older step beneath: Leiser on samples 1000..2000.
    section(1000, 2000);
    control_click(CONTROL_SOFTER);
    section(20000, 26000);
    const SoundSnapshot before = sound_now();
    run(command);
    const SoundSnapshot after = sound_now();
    // Without a change, every comparison after an undo or redo would hold even if neither did
    // anything.
    ASSERT_FALSE(same_sound(after, before)) << "the command changed nothing";
    // Leiser and the command under test: whatever the command writes, it counts as exactly one
    // step.
    EXPECT_EQ(history_undo_depth(), 2u);

    control_click(CONTROL_UNDO);
    EXPECT_TRUE(same_sound(sound_now(), before));
    EXPECT_TRUE(view_is_reset());
    EXPECT_TRUE(work_file_consistent());
    control_click(CONTROL_REDO);
    EXPECT_TRUE(same_sound(sound_now(), after));
    EXPECT_TRUE(view_is_reset());
    control_click(CONTROL_UNDO);
    EXPECT_TRUE(same_sound(sound_now(), before));
    // Goes on to the older step, whose kept bytes must have survived the command, its undo and its
    // redo above.
    control_click(CONTROL_UNDO);
    EXPECT_TRUE(same_sound(sound_now(), first));
    EXPECT_EQ(history_redo_depth(), 2u);
    // From the very bottom, the first redo repeats Leiser and the second the command, so the order
    // of the steps is tested as well.
    control_click(CONTROL_REDO);
    control_click(CONTROL_REDO);
    EXPECT_TRUE(same_sound(sound_now(), after));

    // Nothing more to redo: nothing happens.
    control_click(CONTROL_REDO);
    EXPECT_TRUE(same_sound(sound_now(), after));
    EXPECT_EQ(editor.report.message_code, MSG_NONE);
  }
}

// Two steps are undone, so two could be redone when the new command arrives; it must drop both,
// not just the nearest.
TEST_F(History, ANewCommandAfterUndoDropsTheRedoSteps) {
  start();
  const SoundSnapshot first = sound_now();
  editor.panel.scope[CONTROL_LOUDER] = SCOPE_WHOLE;
  control_click(CONTROL_LOUDER);
  control_click(CONTROL_CUT);
  control_click(CONTROL_UNDO);
  control_click(CONTROL_UNDO);
  EXPECT_EQ(history_redo_depth(), 2u);
  section(100, 900);
  control_click(CONTROL_FLATTEN);
  const SoundSnapshot flattened = sound_now();
  EXPECT_EQ(history_redo_depth(), 0u);
  control_click(CONTROL_REDO);
  EXPECT_TRUE(same_sound(sound_now(), flattened));
  // One undo leads straight to the first sound and leaves nothing to undo: the dropped steps are
  // not lying beneath the new one.
  control_click(CONTROL_UNDO);
  EXPECT_TRUE(same_sound(sound_now(), first));
  EXPECT_FALSE(history_can_undo());
}

TEST_F(History, UndoOfALoadBringsBackTheSoundItsNameAndPaths) {
  start();
  // An edit before the load makes the work data differ from SOUND.VOC, so reading that file again
  // could not pass for an undo.
  section(1000, 2000);
  control_click(CONTROL_SOFTER);
  const SoundSnapshot edited = sound_now();
  control_click(CONTROL_LOAD);
  ASSERT_EQ(editor.report.message_code, MSG_NONE);
  // The message code alone does not prove a load, since a cancelled dialog reports MSG_NONE too;
  // the new name does.
  ASSERT_EQ(std::string(editor.sound.file_name), "NEW.VOC");
  control_click(CONTROL_UNDO);
  EXPECT_TRUE(same_sound(sound_now(), edited));
  EXPECT_EQ(std::string(editor.sound.file_name), "SOUND.VOC");
  EXPECT_EQ(std::string(editor.sound.host_path), folder.path + "/SOUND.VOC");
}

// Each case starts with one step undone, that is with undo depth 0 and redo depth 1. A step
// recorded by mistake would show in both figures: it would raise the first to 1 and drop the
// second to 0.
TEST_F(History, WhatRecordsNoStep) {
  const struct {
    const char* what;
    void (*run)();
    uint8_t code;
  } cases[] = {
      {"Einlesen",
       [] {
         editor.panel.buffer_no[CONTROL_STORE_BUFFER] = 2;
         control_click(CONTROL_STORE_BUFFER);
       },
       MSG_NONE},
      {"the rate arrows", [] { set_sample_rate(8000); }, MSG_NONE},
      {"a missing buffer",
       [] {
         // start() writes only "001.tmp", so buffer 7 has no file.
         editor.panel.buffer_no[CONTROL_INSERT_BUFFER] = 7;
         control_click(CONTROL_INSERT_BUFFER);
       },
       MSG_NO_BUFFER},
      {"too little free space",
       [] {
         dos_set_free_space_override(100);
         control_click(CONTROL_CUT);
       },
       MSG_DISK_FULL},
      {"File Laden cancelled",
       [] {
         // Clicks the button that cancels, where the script of start() clicks LADEN at 330 415.
         headless_load_script_text("click 280 415");
         control_click(CONTROL_LOAD);
       },
       MSG_NONE},
      {"an empty section",
       [] {
         // Start equals end, so there is nothing to work on: no error is reported, and no empty
         // step may be left either.
         section(100, 100);
         control_click(CONTROL_FLATTEN);
       },
       MSG_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    control_click(CONTROL_SOFTER);
    control_click(CONTROL_UNDO);
    c.run();
    // Back to the real figure for every case, or the commands of the next one would still meet the
    // 100 bytes set above.
    dos_set_free_space_override(-1);
    EXPECT_EQ(editor.report.message_code, c.code);
    EXPECT_EQ(history_undo_depth(), 0u);
    EXPECT_EQ(history_redo_depth(), 1u) << "the step to redo stays";
  }
}

// Whole-data playback writes the time constant of the rate arrows into
// "daten.tmp"; the step still gives back every byte.
TEST_F(History, ATimeConstantWrittenAfterTheCommandIsUndoneToo) {
  start();
  const SoundSnapshot before = sound_now();
  control_click(CONTROL_LOUDER);
  set_sample_rate(20000);
  // Does by hand what playback does to the file, so that the work data changes after the step was
  // recorded.
  ASSERT_TRUE(write_work_time_constant(editor.sound.time_constant));
  const SoundSnapshot played = sound_now();
  control_click(CONTROL_UNDO);
  EXPECT_TRUE(same_sound(sound_now(), before));
  // The redo has to give back the file as it was when the undo began, with the later time
  // constant, not as Lauter left it.
  control_click(CONTROL_REDO);
  EXPECT_TRUE(same_sound(sound_now(), played));
}

// An undo that fails must leave both the sound and its own step as they were: the second undo,
// with writing restored, still reaches the state before.
TEST_F(History, AFailedWriteInAnUndoChangesNothing) {
  for (DosWriteFault fault : {DOS_WRITE_FAULT_DISK_FULL, DOS_WRITE_FAULT_OTHER}) {
    start();
    const SoundSnapshot before = sound_now();
    control_click(CONTROL_LOUDER);
    const SoundSnapshot after = sound_now();
    // With 0 no write gets through, so the undo fails at its first one.
    dos_fail_writes_after(0, fault);
    control_click(CONTROL_UNDO);
    // Faults are switched off before the sound is compared and the undo tried again.
    dos_fail_writes_after(-1);
    EXPECT_EQ(editor.report.message_code, fault == DOS_WRITE_FAULT_DISK_FULL ? MSG_DISK_FULL : MSG_FILE_ERROR);
    EXPECT_TRUE(same_sound(sound_now(), after));
    editor.report.message_code = MSG_NONE;
    control_click(CONTROL_UNDO);
    EXPECT_TRUE(same_sound(sound_now(), before));
  }
}

// Whole scope, so each step keeps about 60000 bytes; the free-space figures of the cases below
// rest on that.
void lauter_file() {
  editor.panel.scope[CONTROL_LOUDER] = SCOPE_WHOLE;
  control_click(CONTROL_LOUDER);
}
void undo() { control_click(CONTROL_UNDO); }
void redo() { control_click(CONTROL_REDO); }
void speichern() { control_click(CONTROL_SAVE); }
// Brings its own click for the dialog, so it does not depend on whether the script of start() has
// been used up.
void laden() {
  headless_load_script_text("click 330 415");
  control_click(CONTROL_LOAD);
}
void laden_abgebrochen() {
  headless_load_script_text("click 280 415");
  control_click(CONTROL_LOAD);
}
void einlesen() { control_click(CONTROL_STORE_BUFFER); }
void rate_lower() { act(rate_down); }
void rate_higher() { act(rate_up); }

// ENDE asks first when the sound is not the one last loaded or saved: by
// the history's place (undoing back to it counts as unchanged; a history
// trimmed or given up past it never gets back there) and by the time
// constant, which the rate arrows change without a step.
TEST_F(History, UnsavedChangesFollowTheHistorysPlace) {
  // The steps of a case run in order on the same sound, so each expected value depends on all the
  // steps before it.
  struct Step {
    void (*run)();
    bool unsaved;  // after it
  };
  const struct {
    const char* what;
    int64_t free_space;  // -1: the real figure
    std::vector<Step> steps;
  } cases[] = {
      {"an effect, undone and redone", -1, {{lauter_file, true}, {undo, false}, {redo, true}}},
      {"saved, undone past the save and redone to it",
       -1,
       {{lauter_file, true}, {speichern, false}, {undo, true}, {redo, false}}},
      {"a load is the sound last loaded", -1, {{lauter_file, true}, {laden, false}, {undo, true}, {redo, false}}},
      {"what changes no sound", -1, {{laden_abgebrochen, false}, {einlesen, false}, {undo, false}}},
      {"the rate arrows", -1, {{rate_lower, true}, {rate_higher, false}}},
      // A quarter of 300000 bytes holds one step of the whole sound.
      {"a history trimmed past the saved sound",
       300000,
       {{lauter_file, true}, {lauter_file, true}, {undo, true}, {undo, true}}},
      {"a history given up", 100000, {{lauter_file, true}, {undo, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    history_mark_saved();  // the rate as the arrows set it is the one saved
    // A quarter of the figure is the history's room. Of 300000 that is 75000 bytes, enough for one
    // copy of 60000 but not for two, so the second of two undos finds nothing. Of 100000 it is
    // 25000, too little for even one copy, so Lauter leaves no step at all.
    dos_set_free_space_override(c.free_space);
    EXPECT_FALSE(history_unsaved_changes());
    for (size_t index = 0; index < c.steps.size(); ++index) {
      c.steps[index].run();
      ASSERT_EQ(editor.report.message_code, MSG_NONE) << "step " << index;
      EXPECT_EQ(history_unsaved_changes(), c.steps[index].unsaved) << "step " << index;
    }
    dos_set_free_space_override(-1);
  }
}

// Undo or redo with nothing left says so on the progress line, where it
// stays until the next click or key (shell/main_loop.h).
TEST_F(History, NothingLeftToUndoOrRedoLeavesANote) {
  start();
  undo();
  // The note is centred on the 640 pixel wide screen: 33 characters of 8 pixels are 264 wide, half
  // of that is 132, and the text starts at x 188. The redo note, with 31 characters, starts at
  // 196.
  EXPECT_TRUE(shows_text(gfx_framebuffer(), 320 - 33 * 4, 273, NOTHING_TO_UNDO, COLOUR_YELLOW, COLOUR_RED));
  main_loop_pass(MOUSE_LEFT, 10, 100);  // a click in the wave area
  EXPECT_TRUE(area_is(gfx_framebuffer(), 0, 271, 639, 281, COLOUR_BLACK));
  redo();
  EXPECT_TRUE(shows_text(gfx_framebuffer(), 320 - 31 * 4, 273, NOTHING_TO_REDO, COLOUR_YELLOW, COLOUR_RED));
  main_loop_pass(0, 10, 100);  // no click, no key: it stays
  EXPECT_TRUE(shows_text(gfx_framebuffer(), 320 - 31 * 4, 273, NOTHING_TO_REDO, COLOUR_YELLOW, COLOUR_RED));
  // Loaded before the key is pushed, because the help window keeps polling inside main_loop_pass
  // until something closes it. Its first poll only opens the page, hence the idle before Esc.
  headless_load_script_text("idle 1\nkey escape\nidle 1\n");  // closes the help the key opens
  // If the script ends with the window still open, nothing would ever close it; aborting ends the
  // run instead of letting it hang.
  mouse_set_close_handler([](CloseKind) {
    ADD_FAILURE() << "the help stayed open";
    std::abort();
  });
  input_push_key({KEY_F1, MODIFIER_NONE});
  main_loop_pass(0, 10, 100);
  mouse_set_close_handler(nullptr);
  // The help puts back the screen it found, so a black line here means the note itself was cleared
  // and not merely covered.
  EXPECT_TRUE(area_is(gfx_framebuffer(), 0, 271, 639, 281, COLOUR_BLACK));
}

TEST_F(History, ItsFilesGoWithThePurge) {
  start();
  editor.panel.scope[CONTROL_LOUDER] = SCOPE_WHOLE;
  control_click(CONTROL_LOUDER);
  control_click(CONTROL_CUT);
  // Leaves one step on each side, Lauter to undo and the cut to redo, so the purge has to clear
  // both.
  control_click(CONTROL_UNDO);
  // Makes sure there is something to purge; with no bytes held, the checks below would prove
  // nothing.
  ASSERT_GT(history_bytes(), 0u);
  purge_temp_files();
  EXPECT_FALSE(history_can_undo());
  EXPECT_FALSE(history_can_redo());
  EXPECT_EQ(history_bytes(), 0u);
  // The search is tied to position 0, so it gives 0 only for names that begin with the prefix; any
  // other name gives npos and passes.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path))
    EXPECT_NE(entry.path().filename().string().rfind("history-", 0), 0u) << entry.path();
}

}  // namespace
