// Hands the model what it needs from above (core/hooks.h): the screen's
// progress line and redraw, the card's driver.
#pragma once

void editor_hooks_install();
