// The help window of the HILFE cell: two pages of text, WEITER to switch
// between them, ENDE to close.
#pragma once

// Returns once ENDE has been clicked and released, with the screen under the
// window as it was and the pointer shown.
void help_screen();
