// Where the sound card's registers lie, as offsets from its I/O base, and the
// DSP's command bytes: the card's side of the bus that the detection and the
// voice driver talk to.
#pragma once
#include <cstdint>

constexpr uint16_t DSP_RESET = 0x6;
constexpr uint16_t FM_INDEX_STATUS = 0x8;
constexpr uint16_t FM_DATA = 0x9;
constexpr uint16_t DSP_READ_DATA = 0xA;
constexpr uint16_t DSP_WRITE = 0xC;
constexpr uint16_t DSP_READ_STATUS = 0xE;

constexpr uint8_t DSP_SPEAKER_ON = 0xD1;
constexpr uint8_t DSP_SPEAKER_OFF = 0xD3;
constexpr uint8_t DSP_IDENTIFY = 0xE0;
constexpr uint8_t DSP_RAISE_INTERRUPT = 0xF2;
constexpr uint8_t DSP_RESET_ANSWER = 0xAA;
