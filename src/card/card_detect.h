// Direct access to the sound card's ports: the DSP and FM helpers, the card
// test and the interrupt-line scan.
#pragma once
#include <atomic>
#include <cstdint>

constexpr int CARD_CMS = 1;
constexpr int CARD_FM = 2;
constexpr int CARD_DSP = 4;

extern uint16_t card_port;
// Written from interrupt context during the scan.
extern std::atomic<uint16_t> card_irq;

struct DspByte {
  uint8_t value;
  bool failed;
};
DspByte dsp_read();
bool dsp_write(uint8_t value);  // true on failure
void dsp_write_wait(uint8_t value);
int dsp_reset();                // 0 success, 1 failure
void fm_write(uint8_t reg, uint8_t value);
bool fm_wait(uint8_t expected);  // true on failure
int card_check();
uint16_t irq_scan();
