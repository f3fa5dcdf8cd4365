// Brings the emulated machine up in the order a booted PC offers it: the
// backend first, then the display adapter, the bus with the card, the mouse.
#include "platform/platform.h"

#include <cstring>

#include "platform/audio_setup.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse_driver.h"
#include "platform/portbus.h"
#include "platform/sound_card.h"
#include "platform/start_folder.h"

namespace {
// What platform_card_choose needs of the backend's setup.
bool card_waits_for_choice = false;
int card_line = 0;
char language[3] = "";
}  // namespace

std::vector<std::string> platform_program_arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int index = backend_program_arguments_start(argc); index < argc; ++index) arguments.push_back(argv[index]);
  return arguments;
}

bool platform_init(int argc, char** argv) {
  BackendSetup setup;
  if (!backend_init(argc, argv, &setup)) return false;
  // Started by the desktop, the program works where the user keeps sound,
  // not wherever the launcher happened to be (start_folder.h).
  if (setup.started_by_desktop) {
    const std::string folder = desktop_start_folder(start_facts_of_this_process());
    if (!folder.empty()) dos_chdir_host_nearest(folder);
  }
  // The folder started in is known from now on, even once it is removed.
  dos_current_host_folder();
  gfx_set_adapter_present(setup.vga_present);
  bus_reset();
  card_waits_for_choice = setup.card_present && !setup.card_has_jumpers;
  card_line = setup.card_irq;
  if (setup.card_present && setup.card_has_jumpers) sound_card_install(setup.card_base, setup.card_irq, true);
  mouse_set_driver_present(setup.mouse_present);
  audio_set_available(setup.audio_present);
  std::memcpy(language, setup.language, sizeof language);
  return true;
}

const char* platform_language() { return language; }

void platform_card_choose(uint16_t base) {
  if (!card_waits_for_choice) return;
  card_waits_for_choice = false;
  sound_card_install(base, card_line, true);
}
