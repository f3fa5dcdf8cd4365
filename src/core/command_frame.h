// The one shape of a command: its own refusals, the free space it needs,
// how far the data grows, its working buffers, its progress line, the work,
// the error box on failure and what the screen must show anew. A command is
// one row of this frame: what differs between two commands is in their
// rows, the order of the steps is here. The control that runs a command
// hands it what the control holds (shell/control_table.h): its scope, its
// buffer number, its progress text.
#pragma once
#include <cstdint>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/view.h"

// Whether the working buffers are taken before the progress line is shown
// or after it; commands differ, and running out of memory shows which.
enum BufferTiming : uint8_t { NO_BUFFERS, BUFFERS_BEFORE_PROGRESS, BUFFERS_AFTER_PROGRESS };

// What became of the work.
enum WorkResult : uint8_t {
  WORK_DONE,
  WORK_FAILED,     // a file operation failed: MessageCode 7 follows, 2 when the disk was full
  WORK_VIEW_KEPT,  // done, and the view is to stay as it is
  WORK_REFUSED,    // refused on the way with a MessageCode of its own; nothing changed
};

// What follows the work, before the progress line goes.
enum AfterWork : uint8_t {
  AFTER_VIEW_RESET,          // the whole data in view anew, markers at both ends
  AFTER_VIEW_RESET_IF_DONE,  // the same, but a failed rebuild keeps the old sound and view
  AFTER_LINE_ONLY,           // the work reported whatever changed
};

// What a command gets from the control that runs it.
struct CommandCall {
  Scope scope = SCOPE_SECTION;    // of the control's scope toggle
  int16_t buffer_no = 0;          // of the control's buffer spinner
  Progress progress = {};         // the control's progress line
  uint16_t buttons = 0;           // the mouse buttons of the click (the rate arrows step by them)
  const void* request = nullptr;  // what a command run by another asks for
};

// What the work gets: the zero-filled buffers of its row and the call.
struct CommandWork {
  uint8_t* first_buffer;
  uint8_t* second_buffer;
  const CommandCall& call;
};

// A row names what its command has; what it leaves out, the command lacks.
struct CommandFrame {
  // Refusals of the command's own that come first; they set their
  // MessageCode, or none for a command that silently does nothing.
  bool (*refused)(const CommandCall& call) = nullptr;
  // free_space() must exceed free_bytes() + free_margin, else MessageCode 2.
  // No free_bytes: no free-space rule at all. The free space is that of the
  // file system the command writes to: the work folder's (disk_free) unless
  // the row names another.
  uint64_t (*free_bytes)(const CommandCall& call) = nullptr;
  uint64_t free_margin = 0;
  uint32_t (*free_space)(const CommandCall& call) = nullptr;
  // For a row that names its own free space: whether that file system is
  // the work folder's after all. Only there does dropping the history's
  // files make room; elsewhere (none given) the history stays whole.
  bool (*free_space_shared)(const CommandCall& call) = nullptr;
  // Samples the data grows by; past what the length field can describe,
  // MessageCode 5. None: the data does not grow.
  uint64_t (*growth)(const CommandCall& call) = nullptr;
  BufferTiming buffer_timing = NO_BUFFERS;
  uint32_t first_buffer_size = 0;
  uint32_t second_buffer_size = 0;
  WorkResult (*work)(const CommandWork& work);
  AfterWork after = AFTER_LINE_ONLY;
  // A command that changes the sound can be undone: the history keeps a
  // step of it (core/history.h), recorded before the work. What its work
  // rewrites in place is copied then: the samples named here, and the old
  // terminator when the data grows; a work file it replaces whole is kept
  // as it is replaced.
  bool undoable = false;
  EffectRange (*rewrites_in_place)(const CommandCall& call) = nullptr;
  // Its work writes "daten.tmp" only through core/data_rewrite.h, so where
  // the history keeps the whole file, the work streams from it instead.
  bool streams = false;
  // The samples its work changes, in the old data's indices, for the rule
  // that moves or clears the loop (loop_follow_change): none named, those
  // of rewrites_in_place, else the call's scope. A load brings the loop of
  // its file instead.
  EffectRange (*changes_samples)(const CommandCall& call) = nullptr;
  bool brings_loop = false;
};

// For a free-space rule that is a fixed figure: the margin alone.
inline uint64_t no_bytes(const CommandCall&) { return 0; }
inline WorkResult work_result(bool ok) { return ok ? WORK_DONE : WORK_FAILED; }
// The work of a row whose operation takes the first buffer and the call and
// answers whether its file operations succeeded.
template <bool (*Operation)(uint8_t* buffer, const CommandCall& call)>
WorkResult with_buffer(const CommandWork& work) {
  return work_result(Operation(work.first_buffer, work.call));
}
// The samples of the whole data: what a rewrite of it writes.
uint64_t data_bytes(const CommandCall& call);
// For rows whose work rewrites the whole data in place.
EffectRange whole_data(const CommandCall& call);
// The range of the call's scope.
EffectRange call_scope_range(const CommandCall& call);

// Runs a command's row with what its control hands it.
void command_run(const CommandFrame& frame, const CommandCall& call = {});
