// How a format row tells a file of its own, for a file that comes without
// the load toggle's word (dropped onto the window, named on the command
// line): its content says more than its name.
#pragma once
#include <cstdint>

enum FormatMatch : uint8_t { FORMAT_NO_MATCH, FORMAT_MATCH_BY_EXTENSION, FORMAT_MATCH_BY_CONTENT };
