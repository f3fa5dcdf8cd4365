/*
 * Fills the core's hooks, matched by position, with screen and driver functions.
 */
#include "shell/editor_hooks.h"

#include "card/voice_driver.h"
#include "core/hooks.h"
#include "screen/messages.h"
#include "screen/wave_view.h"

void editor_hooks_install() {
  core_hooks_install({progress_show, progress_clear, view_reset, voice_terminate});
}
