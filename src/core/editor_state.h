// The one record of the editor: everything that outlives a single click.
// The sound itself lives in the work files; this only describes them.
#pragma once
#include <cstdint>

// A host path's longest form, its ending zero included (PATH_MAX).
constexpr int HOST_PATH_CAPACITY = 4096;

struct EditorState {
  // View and markers
  uint16_t mark1_x;
  uint16_t mark2_x;
  char mark1_text[4];
  char mark2_text[4];
  uint32_t view_start;
  uint32_t view_end;
  float bytes_per_pixel;
  int32_t section_length;

  // Sound being edited. The rate is wider than the 16 bits a rate needs up
  // to 32767 Hz so that time constants of 226 and above keep their true rate.
  // The rate is shown rounded to hundreds; the sound plays and is saved at
  // its time constant, kept as the loaded file had it until the rate
  // arrows or the packing change it, so that a sound is not sped up by the
  // rounding.
  uint32_t data_length;
  int32_t sample_rate;
  uint8_t time_constant;
  float rate_as_float;
  float length_seconds;

  // Loaded file: the 8.3 name shown, the DOS path the dialog built, and
  // the host path it chose, of any length. Loading reads the host path and
  // a save writes beside it, so no later change of aliases moves them.
  char file_name[14];
  char file_path[124];
  char host_path[HOST_PATH_CAPACITY];
  // The host folder the file dialog was left in, where the next one opens;
  // "" before the first.
  char dialog_folder[HOST_PATH_CAPACITY];

  // Display texts
  char length_text[15];
  char number_text[5];

  // Graphics settings
  int16_t graph_driver;
  int16_t graph_mode;

  // Panel toggles: scope 1 = whole data ("   File"), 0 = section; the
  // formats are rows of the format table (0 "   PC.VOC", 1 "ATARI ST.SAM")
  uint8_t scope_play;
  uint8_t scope_raumklang;
  uint8_t scope_echo;
  uint8_t scope_hall;
  uint8_t scope_lauter;
  uint8_t scope_leiser;
  uint8_t scope_einblenden;
  uint8_t scope_ausblenden;
  uint8_t scope_rauschfilter;
  uint8_t format_load;
  uint8_t format_save;
  uint8_t scope_rueckwaerts;
  uint8_t show_seconds;

  uint8_t message_code;

  // Buffer numbers 1..999
  int16_t buffer_no_store;
  int16_t buffer_no_insert;
  int16_t buffer_no_overwrite;
  int16_t buffer_no_play;
  int16_t buffer_no_save;
  int16_t buffer_no_mix;
  int16_t buffer_no_append;

  uint16_t port_base;
};

extern EditorState editor;

// Back to the values of program start (all zero).
void editor_state_reset();
// A rate chosen by hand (the rate arrows): shown as it is, played and saved
// at the time constant of it.
void set_sample_rate(int32_t rate);
// mark texts "%03d" and the length text of section_length (bytes or seconds).
void format_marker_texts();
void format_length_text(uint32_t byte_count);
