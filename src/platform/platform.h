// Start-up of the platform: the backend, the adapter, the mouse, the bus with
// the card. Called once by the entry before the program runs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The program's own arguments, those after the backend's; read before
// anything is opened, so that --help needs no window.
std::vector<std::string> platform_program_arguments(int argc, char** argv);
bool platform_init(int argc, char** argv);
// The base picked on the title screen: a card without jumpers starts to
// answer there; one set by jumpers stays where it is (the headless runner's
// `card` line), so that a wrong pick still finds no card.
void platform_card_choose(uint16_t base);
// The language the backend asks for, "de" or "en"; "" when it asks for none.
const char* platform_language();
