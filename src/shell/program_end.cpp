/*
 * Shuts the program down in one fixed order and exits with the code of the reason's row in ENDS.
 * The start-up calls program_end_driver_started first if the driver is to be stopped as well.
 */
#include "shell/program_end.h"

#include <cstdio>
#include <cstdlib>

#include "card/voice_driver.h"
#include "core/language.h"
#include "core/work_folder.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/os.h"
#include "platform/textmode.h"

namespace {

struct EndRow {
  EndReason reason;
  const char* message;  // printed in text mode, then a key is waited for; nullptr: none
  int exit_code;
};

// Messages are stored in German and go through translated() when printed.
constexpr EndRow ENDS[] = {
    {END_ENDE, nullptr, 0},
    {END_FIRST_DIALOG_LEFT, nullptr, 0},
    {END_CLOSED_AT_START, nullptr, 0},
    {END_NO_VGA, "\nFür dieses Programm benötigen Sie eine VGA Karte !\n", 1},
    {END_NO_MOUSE, "\nSie haben keinen Maustreiber installiert !\n", 1},
    {END_NO_CARD, "\nSound Blaster nicht vorhanden oder I/O Adresse falsch !\n", 2},
    {END_NO_WORK_FOLDER, "\nTonquirl kann keinen Ordner für seine Arbeitsdateien anlegen !\n", 1},
    // The figure is filled in below.
    {END_OUT_OF_MEMORY, "\nFehler! Sie haben nur %u Bytes auf dem Heap frei.", 1},
};

bool driver_started = false;

const EndRow& row_of(EndReason reason) {
  for (const EndRow& row : ENDS)
    if (row.reason == reason) return row;
  // A reason without a row ends like END_ENDE: no message, exit code 0.
  return ENDS[0];
}

// The message has always given the free heap as a 16-bit count.
void print_free_heap(const char* format) {
  const size_t heap = os_free_heap();
  // Caps rather than truncates: 70000 bytes free prints as 65535.
  const unsigned free_bytes = heap > 0xFFFF ? 0xFFFFu : static_cast<unsigned>(heap);
  char message[80];
  std::snprintf(message, sizeof message, format, free_bytes);
  text_print(message);
}

}  // namespace

void program_end_driver_started() { driver_started = true; }

void program_end(EndReason reason) {
  const EndRow& row = row_of(reason);
  mouse_hide();
  if (driver_started) voice_terminate();
  gfx_restore_text_mode();
  work_folder_close();
  if (row.message != nullptr) {
    // Only this message holds a %u, so it alone goes through snprintf.
    if (reason == END_OUT_OF_MEMORY)
      print_free_heap(translated(row.message));
    else
      text_print(translated(row.message));
    text_wait_key();
  }
  // Runs the atexit handlers too, among them the one that releases the instance lock.
  std::exit(row.exit_code);
}
