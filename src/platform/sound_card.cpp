// The emulated sound card. Only the parts the detection and the voice driver
// talk to are there: the DSP's reset, status, identification, speaker and
// interrupt commands, and the status of the FM chip's timers.
#include "platform/sound_card.h"

#include "platform/portbus.h"
#include "platform/sound_card_ports.h"

namespace {



constexpr uint8_t FM_TIMER_CONTROL = 0x04;
constexpr uint8_t FM_CONTROL_RESET_FLAGS = 0x80;
constexpr uint8_t FM_CONTROL_MASK_TIMER1 = 0x40;
constexpr uint8_t FM_CONTROL_MASK_TIMER2 = 0x20;
constexpr uint8_t FM_CONTROL_START_TIMER1 = 0x01;
constexpr uint8_t FM_CONTROL_START_TIMER2 = 0x02;
constexpr uint8_t FM_STATUS_TIMER1_DONE = 0xC0;  // interrupt flag + timer 1 flag
constexpr uint8_t FM_STATUS_TIMER2_DONE = 0xA0;  // interrupt flag + timer 2 flag

// All the state behind the card's ports. The handlers get it through the context pointer and tell
// the registers apart by the port's offset from base.
struct SoundCard {
  uint16_t base;
  int irq_line;
  bool reset_held;
  bool byte_waiting;
  uint8_t data;               // what +0xA answers
  bool awaiting_identify_operand;
  bool interrupt_pending;
  bool speaker_on;
  uint8_t fm_index;
  uint8_t fm_status;
};

SoundCard card;

void dsp_command(SoundCard* dsp, uint8_t value) {
  // Tested before the switch because the byte after DSP_IDENTIFY is an operand whatever its value:
  // 0xD1 here is answered with 0x2E and leaves the speaker alone.
  if (dsp->awaiting_identify_operand) {
    dsp->awaiting_identify_operand = false;
    dsp->data = static_cast<uint8_t>(~value);
    dsp->byte_waiting = true;
    return;
  }
  switch (value) {
    case DSP_SPEAKER_ON: dsp->speaker_on = true; break;
    case DSP_SPEAKER_OFF: dsp->speaker_on = false; break;
    case DSP_IDENTIFY: dsp->awaiting_identify_operand = true; break;
    case DSP_RAISE_INTERRUPT:
      // The line stays up until +0xE is read; the controller only sees the
      // rising edge, so an unacknowledged DSP cannot interrupt again.
      if (!dsp->interrupt_pending) {
        dsp->interrupt_pending = true;
        bus_raise_irq(dsp->irq_line);
      }
      break;
    default: break;
  }
}

void fm_register_write(SoundCard* fm, uint8_t value) {
  if (fm->fm_index != FM_TIMER_CONTROL) return;
  // Reset wins over the start bits in the same byte: 0x81 clears the status and starts no timer.
  if (value & FM_CONTROL_RESET_FLAGS) {
    fm->fm_status = 0;
    return;
  }
  // The timers run out at once, whatever their start values.
  if ((value & FM_CONTROL_START_TIMER1) && !(value & FM_CONTROL_MASK_TIMER1)) {
    // A write of 0x21 starts timer 1 with only timer 2 masked, so the status reads 0xC0. Starting
    // both with neither masked gives 0xE0.
    fm->fm_status |= FM_STATUS_TIMER1_DONE;
  }
  if ((value & FM_CONTROL_START_TIMER2) && !(value & FM_CONTROL_MASK_TIMER2)) {
    fm->fm_status |= FM_STATUS_TIMER2_DONE;
  }
}

uint8_t card_read(void* context, uint16_t port) {
  SoundCard* device = static_cast<SoundCard*>(context);
  switch (port - device->base) {
    case DSP_READ_DATA:
      // Taking the byte clears only the waiting flag; data keeps its value, so a second read
      // answers the same byte again.
      device->byte_waiting = false;
      return device->data;
    case DSP_WRITE:
      return 0x7F;  // always ready for the next byte
    case DSP_READ_STATUS:
      // Reading the status also acknowledges the interrupt, even when the caller only polls for a
      // byte. After that DSP_RAISE_INTERRUPT can raise the line again.
      device->interrupt_pending = false;
      // Bit 7 tells whether a byte waits: 0xFF with one, 0x7F without.
      return device->byte_waiting ? 0xFF : 0x7F;
    case FM_INDEX_STATUS:
      return device->fm_status;
    default:
      return 0xFF;
  }
}

void card_write(void* context, uint16_t port, uint8_t value) {
  SoundCard* device = static_cast<SoundCard*>(context);
  switch (port - device->base) {
    case DSP_RESET:
      // A reset takes two writes, 1 and then 0; a 0 with no 1 before it does nothing. The speaker
      // and the FM state are left as they were.
      if (value == 1) {
        device->reset_held = true;
        device->byte_waiting = false;
        device->awaiting_identify_operand = false;
        device->interrupt_pending = false;
      } else if (value == 0 && device->reset_held) {
        device->reset_held = false;
        device->data = DSP_RESET_ANSWER;
        device->byte_waiting = true;
      }
      break;
    case DSP_WRITE:
      // Command bytes written while the reset is held are dropped.
      if (!device->reset_held) dsp_command(device, value);
      break;
    case FM_INDEX_STATUS: device->fm_index = value; break;
    case FM_DATA: fm_register_write(device, value); break;
    default: break;
  }
}

struct Latch {
  uint16_t base;
  uint8_t value;
};

Latch latch;

uint8_t latch_read(void* context, uint16_t port) {
  Latch* device = static_cast<Latch*>(context);
  // After a reset sequence of 1 and then 0 this answers 0, not DSP_RESET_ANSWER, which is how it
  // differs from the card.
  return port == device->base + DSP_READ_DATA ? device->value : 0xFF;
}

void latch_write(void* context, uint16_t port, uint8_t value) {
  Latch* device = static_cast<Latch*>(context);
  if (port == device->base + DSP_RESET) device->value = value;
}

struct InterruptTrigger {
  int line;
  bool fired;
  PortDevice hidden;  // the device the trigger sits in front of
};

InterruptTrigger trigger;

uint8_t trigger_read(void* context, uint16_t port) {
  InterruptTrigger* device = static_cast<InterruptTrigger*>(context);
  if (!device->fired) {
    // Set before the line is raised, so that a read of this port made during bus_raise_irq would
    // not raise it a second time.
    device->fired = true;
    bus_raise_irq(device->line);
  }
  // A port with no reader behind it answers 0xFF, as the card does for offsets it does not know.
  if (!device->hidden.read) return 0xFF;
  return device->hidden.read(device->hidden.context, port);
}

// Writes pass straight through and never fire the trigger.
void trigger_write(void* context, uint16_t port, uint8_t value) {
  InterruptTrigger* device = static_cast<InterruptTrigger*>(context);
  if (device->hidden.write) device->hidden.write(device->hidden.context, port, value);
}

}  // namespace

void sound_card_install(uint16_t base, int irq_line, bool with_fm) {
  // There is one static card, so installing again starts from cleared state: speaker off, no byte
  // waiting, no interrupt pending.
  card = SoundCard{};
  card.base = base;
  card.irq_line = irq_line;
  card.data = 0xFF;
  PortDevice device{card_read, card_write, &card};
  bus_claim(base + DSP_RESET, 1, device);
  bus_claim(base + DSP_READ_DATA, 1, device);
  bus_claim(base + DSP_WRITE, 1, device);
  bus_claim(base + DSP_READ_STATUS, 1, device);
  // Two ports from +0x8, the FM index/status and the FM data. Without FM they are not claimed, and
  // the card never sees accesses to them.
  if (with_fm) bus_claim(base + FM_INDEX_STATUS, 2, device);
}

bool sound_card_speaker_on() { return card.speaker_on; }

void latch_device_install(uint16_t base) {
  latch = Latch{base, 0xFF};
  PortDevice device{latch_read, latch_write, &latch};
  bus_claim(base + DSP_RESET, 1, device);
  bus_claim(base + DSP_READ_DATA, 1, device);
}

void interrupt_trigger_install(uint16_t port, int line) {
  // The present device is fetched before the port is claimed. The other way round, hidden would be
  // the trigger itself and a read would call itself without end.
  trigger = InterruptTrigger{line, false, bus_device(port)};
  bus_claim(port, 1, PortDevice{trigger_read, trigger_write, &trigger});
}
