// The emulated sound card on the port bus: DSP (reset, status, identification,
// speaker, interrupt on request) and the FM chip's timer status.
#pragma once
#include <cstdint>

void sound_card_install(uint16_t base, int irq_line, bool with_fm);
// A device whose +0xA reads back what was last written to +0x6 (like a latch),
// for tests of the detection.
void latch_device_install(uint16_t base);

// Whether the DSP's speaker was last switched on (for tests of the driver).
bool sound_card_speaker_on();
// A device in front of `port` that raises interrupt line `line` the first
// time the port is read and otherwise passes every access on to the device
// that answered the port before: another card signalling at an awkward
// moment, for tests of the interrupt scan.
void interrupt_trigger_install(uint16_t port, int line);
