// The help window of the HILFE cell: the pages of help_pages.h, WEITER to
// turn to the next (from the last back to the first), ENDE or Esc to close.
#pragma once

// Returns once ENDE has been clicked and released, with the screen under the
// window as it was and the pointer shown.
void help_screen();
