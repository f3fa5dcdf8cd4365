/*
 * Keeps one set of callbacks and passes the model's progress and end calls on to them, skipping
 * those that are null.
 */
#include "core/hooks.h"

#include <cstdlib>

namespace {
CoreHooks installed{};
}  // namespace

void core_hooks_install(const CoreHooks& hooks) { installed = hooks; }

void hook_progress_show(const char* text) {
  if (installed.progress_show != nullptr) installed.progress_show(text);
}

void hook_progress_clear() {
  if (installed.progress_clear != nullptr) installed.progress_clear();
}

void hook_program_end(EndReason reason) {
  if (installed.program_end != nullptr) installed.program_end(reason);
  // Reached without a hook and also when a hook returns, which keeps the [[noreturn]] promise.
  std::exit(reason == END_ENDE || reason == END_FIRST_DIALOG_LEFT || reason == END_CLOSED_AT_START ? 0 : 1);
}
