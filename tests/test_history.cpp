// Undo and redo over every command that changes the sound: back to the work
// files and the editor's description of them byte for byte, forward to the
// result, a new command dropping what could be redone, and the history
// giving way to the free space.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/editor_state.h"
#include "core/history.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "core/work_folder.h"
#include "effect_test_support.h"
#include "effects/effect_commands.h"
#include "platform/dos.h"
#include "platform/headless/headless.h"
#include "sound/history_commands.h"
#include "sound/sound_commands.h"
#include "sound_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t SOUND_LENGTH = 60000;
constexpr uint32_t CLIP_LENGTH = 3000;
constexpr uint8_t TIME_CONSTANT = 165;

Bytes varied_samples(uint32_t count, uint32_t seed) {
  Bytes samples(count);
  uint32_t state = seed;
  for (uint32_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    samples[i] = static_cast<uint8_t>(27 + (state >> 16) % 200);
  }
  return samples;
}

void section(uint32_t start, uint32_t end) { select_samples(start, end); }

struct Command {
  const char* name;
  void (*prepare)();
  void (*run)();
};

// The section 20000..26000 unless a case says otherwise: a tenth of the
// sound, kept as parts of the file; a command on "   File" keeps it whole.
const std::vector<Command>& commands() {
  static const std::vector<Command> list = {
      {"Hall File", [] { editor.scope_hall = 1; }, hall_whole},
      {"Hall Ausschnitt", [] {}, hall_section},
      {"Hall Ausschnitt at the end", [] { section(58500, SOUND_LENGTH); }, hall_section},
      {"Echo File", [] { editor.scope_echo = 1; }, echo_whole},
      {"Echo Ausschnitt", [] {}, echo_section},
      {"Raumklang File", [] { editor.scope_raumklang = 1; }, raumklang_whole},
      {"Raumklang Ausschnitt", [] {}, raumklang_section},
      {"Raumklang Ausschnitt, short at the end", [] { section(59950, SOUND_LENGTH); }, raumklang_section},
      {"Lauter File", [] { editor.scope_lauter = 1; }, louder_command},
      {"Lauter Ausschnitt", [] {}, louder_command},
      {"Leiser File", [] { editor.scope_leiser = 1; }, softer_command},
      {"Leiser Ausschnitt", [] {}, softer_command},
      {"Einblenden File", [] { editor.scope_einblenden = 1; }, fade_in_command},
      {"Einblenden Ausschnitt", [] {}, fade_in_command},
      {"Ausblenden File", [] { editor.scope_ausblenden = 1; }, fade_out_command},
      {"Ausblenden Ausschnitt", [] {}, fade_out_command},
      {"Glätten", [] {}, flatten_command},
      {"Entfernen", [] {}, cut_command},
      {"Langsamer", [] {}, slower_command},
      {"Schneller", [] {}, faster_command},
      {"File Packen", [] {}, pack_command},
      {"Rückwärts File", [] { editor.scope_rueckwaerts = 1; }, reverse_command},
      {"Rückwärts File, short", [] { editor.scope_rueckwaerts = 1; section(0, 30000); }, reverse_command},
      {"Rückwärts Ausschnitt, long", [] { section(5000, 50000); }, reverse_command},
      {"Rückwärts Ausschnitt, short", [] {}, reverse_command},
      {"Rauschfilter File", [] { editor.scope_rauschfilter = 1; }, noise_filter_command},
      {"Rauschfilter Ausschnitt", [] {}, noise_filter_command},
      {"Einfügen", [] {}, insert_buffer_command},
      {"Übersch. mit", [] {}, overwrite_buffer_command},
      {"Übersch. mit past the end", [] { section(58000, SOUND_LENGTH); }, overwrite_buffer_command},
      {"Anfügen", [] {}, append_buffer_command},
      {"Ab Mark1 Mix", [] {}, mix_command},
      {"Ab Mark1 Mix past the end", [] { section(58000, SOUND_LENGTH); }, mix_command},
      {"File Laden", [] {}, load_command},
      {"File Laden .SAM", [] { editor.format_load = 1; }, load_command},
      {"File Laden WAV/FLAC/MP3", [] { editor.format_load = 2; }, load_command},
  };
  return list;
}

class History : public WorkDataTest {
 protected:
  // A loaded sound with a rate set by the arrows (so the time constant
  // differs from the one in "daten.tmp"), clip buffer 1, voice and sample
  // files and a WAV to load, and the section 20000..26000.
  void start() {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) std::filesystem::remove(entry);
    editor_state_reset();
    editor.buffer_no_insert = editor.buffer_no_overwrite = editor.buffer_no_append = editor.buffer_no_mix = 1;
    load_work_data(varied_samples(SOUND_LENGTH, 1), TIME_CONSTANT);
    set_sample_rate(10500);
    write_file("001.tmp", varied_samples(CLIP_LENGTH, 2));
    write_file("SOUND.VOC", voc_file({voc_voice_block(varied_samples(SOUND_LENGTH, 1), TIME_CONSTANT)}));
    write_file("NEW.VOC", voc_file({voc_voice_block(varied_samples(45000, 3), 156)}));
    write_file("NEW.SAM", varied_samples(35000, 4));
    write_file("NEW.WAV", wav_file(varied_samples(40000, 5), 11111));
    choose_file("SOUND.VOC");
    std::snprintf(editor.file_name, sizeof editor.file_name, "SOUND.VOC");
    section(20000, 26000);
    // LADEN in the file dialog: NEW.VOC, NEW.SAM or NEW.WAV comes first.
    headless_load_script_text("click 330 415");
  }

  void run(const Command& command) {
    command.prepare();
    command.run();
    ASSERT_EQ(editor.message_code, MSG_NONE);
  }
};

TEST_F(History, EveryCommandUndoesAndRedoesByteForByte) {
  for (const Command& command : commands()) {
    SCOPED_TRACE(command.name);
    start();
    const SoundState first = sound_now();
    // An older step beneath: Leiser on samples 1000..2000.
    section(1000, 2000);
    softer_command();
    section(20000, 26000);
    const SoundState before = sound_now();
    run(command);
    const SoundState after = sound_now();
    ASSERT_FALSE(same_sound(after, before)) << "the command changed nothing";
    EXPECT_EQ(history_undo_depth(), 2u);

    undo_command();
    EXPECT_TRUE(same_sound(sound_now(), before));
    EXPECT_TRUE(view_is_reset());
    EXPECT_TRUE(work_file_consistent());
    redo_command();
    EXPECT_TRUE(same_sound(sound_now(), after));
    EXPECT_TRUE(view_is_reset());
    undo_command();
    EXPECT_TRUE(same_sound(sound_now(), before));
    undo_command();
    EXPECT_TRUE(same_sound(sound_now(), first));
    EXPECT_EQ(history_redo_depth(), 2u);
    redo_command();
    redo_command();
    EXPECT_TRUE(same_sound(sound_now(), after));

    // Nothing more to redo: nothing happens.
    redo_command();
    EXPECT_TRUE(same_sound(sound_now(), after));
    EXPECT_EQ(editor.message_code, MSG_NONE);
  }
}

TEST_F(History, ANewCommandAfterUndoDropsTheRedoSteps) {
  start();
  const SoundState first = sound_now();
  editor.scope_lauter = 1;
  louder_command();
  cut_command();
  undo_command();
  undo_command();
  EXPECT_EQ(history_redo_depth(), 2u);
  section(100, 900);
  flatten_command();
  const SoundState flattened = sound_now();
  EXPECT_EQ(history_redo_depth(), 0u);
  redo_command();
  EXPECT_TRUE(same_sound(sound_now(), flattened));
  undo_command();
  EXPECT_TRUE(same_sound(sound_now(), first));
  EXPECT_FALSE(history_can_undo());
}

TEST_F(History, UndoOfALoadBringsBackTheSoundItsNameAndPaths) {
  start();
  section(1000, 2000);
  softer_command();
  const SoundState edited = sound_now();
  load_command();
  ASSERT_EQ(editor.message_code, MSG_NONE);
  ASSERT_EQ(std::string(editor.file_name), "NEW.VOC");
  undo_command();
  EXPECT_TRUE(same_sound(sound_now(), edited));
  EXPECT_EQ(std::string(editor.file_name), "SOUND.VOC");
  EXPECT_EQ(std::string(editor.host_path), folder.path + "/SOUND.VOC");
}

TEST_F(History, WhatRecordsNoStep) {
  const struct {
    const char* what;
    void (*run)();
    uint8_t code;
  } cases[] = {
      {"Einlesen", [] { editor.buffer_no_store = 2; store_buffer_command(); }, MSG_NONE},
      {"the rate arrows", [] { set_sample_rate(8000); }, MSG_NONE},
      {"a missing buffer", [] { editor.buffer_no_insert = 7; insert_buffer_command(); }, MSG_NO_BUFFER},
      {"too little free space", [] { dos_set_free_space_override(100); cut_command(); }, MSG_DISK_FULL},
      {"File Laden cancelled", [] { headless_load_script_text("click 280 415"); load_command(); }, MSG_NONE},
      {"an empty section", [] { section(100, 100); flatten_command(); }, MSG_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    softer_command();
    undo_command();
    c.run();
    dos_set_free_space_override(-1);
    EXPECT_EQ(editor.message_code, c.code);
    EXPECT_EQ(history_undo_depth(), 0u);
    EXPECT_EQ(history_redo_depth(), 1u) << "the step to redo stays";
  }
}

// Whole-data playback writes the time constant of the rate arrows into
// "daten.tmp"; the step still gives back every byte.
TEST_F(History, ATimeConstantWrittenAfterTheCommandIsUndoneToo) {
  start();
  const SoundState before = sound_now();
  louder_command();
  set_sample_rate(20000);
  ASSERT_TRUE(write_work_time_constant(editor.time_constant));
  const SoundState played = sound_now();
  undo_command();
  EXPECT_TRUE(same_sound(sound_now(), before));
  redo_command();
  EXPECT_TRUE(same_sound(sound_now(), played));
}

TEST_F(History, AFailedWriteInAnUndoChangesNothing) {
  for (DosWriteFault fault : {DOS_WRITE_FAULT_DISK_FULL, DOS_WRITE_FAULT_OTHER}) {
    start();
    const SoundState before = sound_now();
    louder_command();
    const SoundState after = sound_now();
    dos_fail_writes_after(0, fault);
    undo_command();
    dos_fail_writes_after(-1);
    EXPECT_EQ(editor.message_code, fault == DOS_WRITE_FAULT_DISK_FULL ? MSG_DISK_FULL : MSG_FILE_ERROR);
    EXPECT_TRUE(same_sound(sound_now(), after));
    editor.message_code = MSG_NONE;
    undo_command();
    EXPECT_TRUE(same_sound(sound_now(), before));
  }
}

TEST_F(History, ItsFilesGoWithThePurge) {
  start();
  editor.scope_lauter = 1;
  louder_command();
  cut_command();
  undo_command();
  ASSERT_GT(history_bytes(), 0u);
  purge_temp_files();
  EXPECT_FALSE(history_can_undo());
  EXPECT_FALSE(history_can_redo());
  EXPECT_EQ(history_bytes(), 0u);
  for (const auto& entry : std::filesystem::directory_iterator(folder.path))
    EXPECT_NE(entry.path().filename().string().rfind("history-", 0), 0u) << entry.path();
}

}  // namespace
