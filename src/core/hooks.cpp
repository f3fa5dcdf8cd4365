#include "core/hooks.h"

namespace {
CoreHooks installed{};

void call(void (*hook)()) {
  if (hook != nullptr) hook();
}
}  // namespace

void core_hooks_install(const CoreHooks& hooks) { installed = hooks; }

void hook_progress_show() { call(installed.progress_show); }
void hook_progress_clear() { call(installed.progress_clear); }
void hook_view_reset() { call(installed.view_reset); }
void hook_sound_stop() { call(installed.sound_stop); }
