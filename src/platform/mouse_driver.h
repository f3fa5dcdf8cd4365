// Start-up side of the mouse driver: whether the machine has one at all.
#pragma once

// Set once by the platform start-up from the backend's setup; without a
// driver mouse_reset answers 0.
void mouse_set_driver_present(bool present);
