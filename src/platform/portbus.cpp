// The port bus, the master interrupt controller and the vector table. Only
// the program's own thread touches the bus; device callbacks run inside the
// port access or interrupt that caused them.
#include "platform/portbus.h"

#include <cstddef>
#include <vector>

namespace {

constexpr uint16_t PIC_COMMAND_PORT = 0x20;
constexpr uint16_t PIC_MASK_PORT = 0x21;
constexpr uint8_t PIC_END_OF_INTERRUPT = 0x20;
constexpr uint8_t PIC_READ_REQUEST = 0x0A;
constexpr uint8_t PIC_READ_IN_SERVICE = 0x0B;
constexpr uint8_t BOOT_PIC_MASK = 0xB8;
constexpr uint8_t FIRST_HARDWARE_VECTOR = 0x08;

struct PortClaim {
  uint16_t first_port;
  uint16_t count;
  PortDevice device;
};

struct Bus {
  std::vector<PortClaim> claims;  // a later claim hides an earlier one
  uint8_t pic_mask;
  uint8_t pic_in_service;         // lines whose routine has not acknowledged yet
  bool pic_read_in_service;       // what a read of port 0x20 answers
  bool interrupts_enabled;
  InterruptRoutine vectors[256];
};

Bus bus;

void acknowledge_only() { port_out(PIC_COMMAND_PORT, PIC_END_OF_INTERRUPT); }

const PortClaim* claim_of(uint16_t port) {
  for (std::size_t index = bus.claims.size(); index > 0; --index) {
    const PortClaim& claim = bus.claims[index - 1];
    if (port >= claim.first_port && port - claim.first_port < claim.count) return &claim;
  }
  return nullptr;
}

// Ends the highest-priority line in service, as a non-specific end of
// interrupt does on the real controller (line 0 ranks highest).
void end_of_interrupt() {
  for (int line = 0; line < 8; ++line) {
    if (bus.pic_in_service & (1u << line)) {
      bus.pic_in_service &= static_cast<uint8_t>(~(1u << line));
      return;
    }
  }
}

}  // namespace

void bus_reset() {
  bus.claims.clear();
  bus.pic_mask = BOOT_PIC_MASK;
  bus.pic_in_service = 0;
  bus.pic_read_in_service = false;
  bus.interrupts_enabled = true;
  for (InterruptRoutine& routine : bus.vectors) routine = acknowledge_only;
}

namespace {
// A program that never resets the bus still finds a booted PC's state.
[[maybe_unused]] const bool bus_started = (bus_reset(), true);
}  // namespace

void bus_claim(uint16_t first_port, uint16_t count, PortDevice device) {
  bus.claims.push_back(PortClaim{first_port, count, device});
}

PortDevice bus_device(uint16_t port) {
  const PortClaim* claim = claim_of(port);
  if (!claim) return PortDevice{nullptr, nullptr, nullptr};
  return claim->device;
}

uint8_t port_in(uint16_t port) {
  if (port == PIC_MASK_PORT) return bus.pic_mask;
  if (port == PIC_COMMAND_PORT) {
    // Nothing is ever left requesting: a line is served or dropped at once.
    return bus.pic_read_in_service ? bus.pic_in_service : 0;
  }
  const PortClaim* claim = claim_of(port);
  if (!claim || !claim->device.read) return 0xFF;
  return claim->device.read(claim->device.context, port);
}

void port_out(uint16_t port, uint8_t value) {
  if (port == PIC_MASK_PORT) {
    bus.pic_mask = value;
    return;
  }
  if (port == PIC_COMMAND_PORT) {
    if (value == PIC_END_OF_INTERRUPT) end_of_interrupt();
    if (value == PIC_READ_REQUEST) bus.pic_read_in_service = false;
    if (value == PIC_READ_IN_SERVICE) bus.pic_read_in_service = true;
    return;
  }
  const PortClaim* claim = claim_of(port);
  if (claim && claim->device.write) claim->device.write(claim->device.context, port, value);
}

InterruptRoutine vector_get(uint8_t number) { return bus.vectors[number]; }

void vector_set(uint8_t number, InterruptRoutine routine) { bus.vectors[number] = routine; }

bool interrupts_disable() {
  bool was_enabled = bus.interrupts_enabled;
  bus.interrupts_enabled = false;
  return was_enabled;
}

void interrupts_restore(bool enabled) { bus.interrupts_enabled = enabled; }

void bus_raise_irq(int line) {
  if (line < 0 || line > 7) return;
  if (!bus.interrupts_enabled) return;
  if (bus.pic_mask & (1u << line)) return;
  // A line waits behind any line of equal or higher priority still in service.
  if (bus.pic_in_service & ((2u << line) - 1)) return;
  bus.pic_in_service |= static_cast<uint8_t>(1u << line);
  // The processor clears its interrupt flag on entry and the return restores it.
  bus.interrupts_enabled = false;
  bus.vectors[FIRST_HARDWARE_VECTOR + line]();
  bus.interrupts_enabled = true;
}
