// `tonquirl convert`: sound files converted from the command line, without
// a window, a card or a sound device: each loaded as File Laden loads it,
// brought to --rate's time constant, the chosen effects applied to the
// whole sound with the editor's own commands, and saved through the safe
// save (sound/file_saving.h). Each run works in a work folder of its own,
// so that many may run at once (xargs -P).
#pragma once
#include <string>
#include <vector>

// Whether the program's arguments ask for the converter.
bool convert_asked(const std::vector<std::string>& arguments);
// Runs it on the arguments (the first is "convert") and answers the exit
// code: 0 every FILE converted, 1 some refused (each named on standard
// error with the reason), 2 a bad command line.
int convert_run(const std::vector<std::string>& arguments);
