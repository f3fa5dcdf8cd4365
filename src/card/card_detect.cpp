// Talks to the card's DSP and FM chip directly to find out what answers at
// the chosen base, and finds the DSP's interrupt line by asking it to raise
// one while routines sit on every candidate vector.
//
// All delays and time-outs are counts of loop passes or port reads, as the
// card's own programming notes give them, not times.
#include "card/card_detect.h"

#include "platform/portbus.h"
#include "platform/sound_card_ports.h"

uint16_t card_port;
std::atomic<uint16_t> card_irq;

namespace {


constexpr uint16_t PIC_COMMAND_PORT = 0x20;
constexpr uint16_t PIC_MASK_PORT = 0x21;
constexpr uint8_t PIC_END_OF_INTERRUPT = 0x20;
// Clears the mask bits of lines 2, 3, 5 and 7 and keeps the others.
constexpr uint8_t PIC_OPEN_SCAN_LINES = 0x53;

constexpr uint8_t IDENTIFY_PROBE = 0xC6;
constexpr uint8_t IDENTIFY_ANSWER = 0x39;  // the complement of the probe
constexpr uint8_t LATCH_SECOND_PROBE = 0x39;

constexpr int STATUS_POLLS = 512;
constexpr int RESET_READS = 32;
constexpr int FM_STATUS_READS = 64;
constexpr int FM_DELAY_READS = 5;
constexpr uint32_t SPEAKER_OFF_DELAY = 65535;
constexpr uint32_t RESET_HOLD_DELAY = 256;
constexpr uint32_t SCAN_POLLS = 65536;

// The counter is volatile so that the compiler keeps the empty passes.
void count_passes(uint32_t passes) {
  volatile uint32_t pass = 0;
  while (pass < passes) pass = pass + 1;
}

void fm_delay() {
  for (int read = 0; read < FM_DELAY_READS; ++read) port_in(card_port + FM_INDEX_STATUS);
}

// One routine per candidate line: each records its own line and acknowledges
// both the DSP and the interrupt controller.
void scan_answer(uint16_t line) {
  card_irq = line;
  port_in(card_port + DSP_READ_STATUS);
  port_out(PIC_COMMAND_PORT, PIC_END_OF_INTERRUPT);
}
void scan_line_2() { scan_answer(2); }
void scan_line_3() { scan_answer(3); }
void scan_line_5() { scan_answer(5); }
void scan_line_7() { scan_answer(7); }

struct ScanVector {
  uint8_t number;
  InterruptRoutine routine;
};
constexpr ScanVector SCAN_VECTORS[4] = {
    {0x0A, scan_line_2}, {0x0B, scan_line_3}, {0x0D, scan_line_5}, {0x0F, scan_line_7}};

// Answers the routine the entry held before.
InterruptRoutine vector_change(uint8_t number, InterruptRoutine routine) {
  bool were_enabled = interrupts_disable();
  InterruptRoutine previous = vector_get(number);
  vector_set(number, routine);
  interrupts_restore(were_enabled);
  return previous;
}

// The C/MS chips' address latch reads back what was written to +0x6.
bool latch_answers(uint8_t probe) {
  port_out(card_port + DSP_RESET, probe);
  port_out(card_port + DSP_READ_DATA, 0);
  return port_in(card_port + DSP_READ_DATA) == probe;
}

bool dsp_identifies() {
  if (dsp_reset() != 0) return false;
  if (dsp_write(DSP_IDENTIFY)) return false;
  if (dsp_write(IDENTIFY_PROBE)) return false;
  DspByte answer = dsp_read();
  return !answer.failed && answer.value == IDENTIFY_ANSWER;
}

// Starts timer 1 with interrupts unmasked and expects it to have run out.
bool fm_timer_answers() {
  fm_write(0x01, 0x00);
  fm_write(0x04, 0x60);
  fm_write(0x04, 0x80);
  if (fm_wait(0x00)) return false;
  fm_write(0x02, 0xFF);
  fm_write(0x04, 0x21);
  if (fm_wait(0xC0)) return false;
  fm_write(0x04, 0x60);
  fm_write(0x04, 0x80);
  return true;
}

}  // namespace

DspByte dsp_read() {
  for (int poll = 0; poll < STATUS_POLLS; ++poll) {
    if (port_in(card_port + DSP_READ_STATUS) & 0x80) {
      return DspByte{port_in(card_port + DSP_READ_DATA), false};
    }
  }
  return DspByte{0, true};
}

bool dsp_write(uint8_t value) {
  for (int poll = 0; poll < STATUS_POLLS; ++poll) {
    if (!(port_in(card_port + DSP_WRITE) & 0x80)) {
      port_out(card_port + DSP_WRITE, value);
      return false;
    }
  }
  return true;
}

void dsp_write_wait(uint8_t value) {
  while (port_in(card_port + DSP_WRITE) & 0x80) {
  }
  port_out(card_port + DSP_WRITE, value);
}

int dsp_reset() {
  if (!dsp_write(DSP_SPEAKER_OFF)) count_passes(SPEAKER_OFF_DELAY);
  port_out(card_port + DSP_RESET, 1);
  count_passes(RESET_HOLD_DELAY);
  port_out(card_port + DSP_RESET, 0);
  for (int read = 0; read < RESET_READS; ++read) {
    DspByte answer = dsp_read();
    if (!answer.failed && answer.value == DSP_RESET_ANSWER) return 0;
  }
  return 1;
}

void fm_write(uint8_t reg, uint8_t value) {
  port_out(card_port + FM_INDEX_STATUS, reg);
  fm_delay();
  port_out(card_port + FM_DATA, value);
  fm_delay();
}

bool fm_wait(uint8_t expected) {
  for (int read = 0; read < FM_STATUS_READS; ++read) {
    if ((port_in(card_port + FM_INDEX_STATUS) & 0xE0) == (expected & 0xE0)) return false;
  }
  return true;
}

int card_check() {
  int result = 0;
  if (latch_answers(IDENTIFY_PROBE) && latch_answers(LATCH_SECOND_PROBE)) {
    result = CARD_CMS;
  } else if (dsp_identifies()) {
    result = CARD_DSP;
  }
  if (fm_timer_answers()) result += CARD_FM;
  return result;
}

uint16_t irq_scan() {
  InterruptRoutine saved[4];
  for (int index = 0; index < 4; ++index) {
    saved[index] = vector_change(SCAN_VECTORS[index].number, SCAN_VECTORS[index].routine);
  }
  const uint8_t saved_pic_mask = port_in(PIC_MASK_PORT);
  port_out(PIC_MASK_PORT, saved_pic_mask & PIC_OPEN_SCAN_LINES);
  card_irq = 0;
  dsp_write_wait(DSP_RAISE_INTERRUPT);
  for (uint32_t poll = 0; poll < SCAN_POLLS; ++poll) {
    if (card_irq.load() != 0) break;
  }
  port_out(PIC_MASK_PORT, saved_pic_mask);
  for (int index = 3; index >= 0; --index) vector_change(SCAN_VECTORS[index].number, saved[index]);
  return card_irq.load();
}
