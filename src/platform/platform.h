// Start-up of the platform: the backend, the adapter, the mouse, the bus with
// the card. Called once by the entry before the program runs.
#pragma once

bool platform_init(int argc, char** argv);
