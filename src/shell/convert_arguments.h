// The converter's command line:
//   tonquirl convert [--to voc|sam|wav|raw|iff] [--rate HZ] [--effect NAME]...
//                    [--loop START:END] [--force] [-o FOLDER] FILE...
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/control_table.h"

struct ConvertRequest {
  uint8_t save_state;     // of the Speichern toggle: the format written
  uint8_t time_constant;  // --rate's, 0 without one
  std::vector<Control> effects;
  // --loop's first and last sample, set after the effects; else the
  // source's loop as the effects leave it.
  bool loop_given;
  uint32_t loop_first;
  uint32_t loop_last;
  bool force;          // an existing target is replaced
  std::string folder;  // -o, "" beside each FILE
  std::vector<std::string> files;
};

// The effects by name, each one control of the panel run on the whole
// sound.
struct ConvertEffect {
  const char* name;
  Control control;
};
inline constexpr ConvertEffect CONVERT_EFFECTS[] = {
    {"hall", CONTROL_HALL},           {"echo", CONTROL_ECHO},           {"raumklang", CONTROL_RAUMKLANG},
    {"lauter", CONTROL_LOUDER},       {"leiser", CONTROL_SOFTER},       {"einblenden", CONTROL_FADE_IN},
    {"ausblenden", CONTROL_FADE_OUT}, {"rueckwaerts", CONTROL_REVERSE}, {"rauschfilter", CONTROL_NOISE_FILTER},
    {"glaetten", CONTROL_FLATTEN},    {"packen", CONTROL_PACK},
};

extern const char* const CONVERT_USAGE;

// Reads the arguments after "convert". False with the reason on standard
// error and the usage when they make no request; --help prints the usage
// and its explanation to standard output and answers false with `*help`
// set.
bool convert_arguments_read(const std::vector<std::string>& arguments, ConvertRequest* request, bool* help);
