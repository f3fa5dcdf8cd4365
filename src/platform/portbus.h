// The PC's I/O port bus with the master interrupt controller (ports 0x20 and
// 0x21) and the interrupt vector table. Devices claim ports; an unclaimed
// port reads 0xFF. A device raising line n reaches the routine of vector
// 0x08 + n only while bit n of the controller's mask is clear and interrupts
// are enabled.
#pragma once
#include <cstdint>

struct PortDevice {
  uint8_t (*read)(void* context, uint16_t port);
  void (*write)(void* context, uint16_t port, uint8_t value);
  void* context;
};

using InterruptRoutine = void (*)();

// A fresh bus: no devices, mask 0xB8 (timer, keyboard, cascade, COM ports and
// floppy enabled as a booted PC leaves them), every vector a routine that
// only acknowledges.
void bus_reset();
void bus_claim(uint16_t first_port, uint16_t count, PortDevice device);
// The device that answers `port` (null callbacks when none does), so that a
// device claimed over it can pass accesses on.
PortDevice bus_device(uint16_t port);

uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t value);

InterruptRoutine vector_get(uint8_t number);
void vector_set(uint8_t number, InterruptRoutine routine);
bool interrupts_disable();             // answers whether they were enabled
void interrupts_restore(bool enabled);

void bus_raise_irq(int line);
