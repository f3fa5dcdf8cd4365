// File Packen: the whole data loses every third sample and the rate a third,
// so it lasts as long as before at a lower quality.
#pragma once

// Packs the work data once, unless the rate of its stored time constant is
// 6000 Hz or less. Either way the view afterwards shows the whole data.
// False when a file operation failed; the data is then the old sound, or the
// packed one with the former time constant still stored (sample_rate holds
// the new rate in that case, and playback writes it).
bool pack_file();
