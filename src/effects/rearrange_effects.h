// Rückwärts, Glätten, Entfernen and Rauschfilter: the work behind the four
// buttons, apart from the refusals and the progress line of their commands.
// Each takes the command's zero-filled buffer of EFFECT_BUFFER bytes and
// answers false when a file operation failed; "daten.tmp" is then still a
// valid work file (the old sound, or for the in-place forms a partly
// rewritten one) and data_length matches it. An empty range changes nothing.
#pragma once
#include <cstdint>

#include "core/command_frame.h"

// Entfernen and Rückwärts need the data's size free and this much more.
constexpr uint64_t SCRATCH_FREE_MARGIN = 40;

// The range of the call's scope in reverse order. Short ranges turn round in
// the buffer; longer ones go through "netad.tmp", which never outlives the call.
bool reverse_range(uint8_t* buffer, const CommandCall& call);
// Every sample of the marked section becomes the zero line.
bool flatten_section(uint8_t* buffer, const CommandCall& call);
// The marked section leaves the data, which gets shorter by its length.
bool cut_section(uint8_t* buffer, const CommandCall& call);
// Samples within two steps of the zero line (the range of the call's scope)
// become the zero line.
bool noise_gate(uint8_t* buffer, const CommandCall& call);

// The byte rules on their own.
void reverse_bytes(uint8_t* bytes, uint32_t count);
uint8_t noise_gate_byte(uint8_t byte);
