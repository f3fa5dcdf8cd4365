// The host services of os.h on a POSIX system with the GNU C library, but
// for the work folder (os_posix_work_folder.cpp): the signals that end the
// program and the heap's free bytes.
#include "platform/os.h"

#include <malloc.h>
#include <signal.h>

#include <iterator>

namespace {

volatile sig_atomic_t end_requested = 0;
constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction earlier_actions[std::size(END_SIGNALS)];

// A backend may have asked for the same signals before (SDL turns them into
// a window close); it still hears them.
void on_end_signal(int number, siginfo_t* info, void* context) {
  end_requested = 1;
  for (size_t index = 0; index < std::size(END_SIGNALS); ++index) {
    if (END_SIGNALS[index] != number) continue;
    const struct sigaction& earlier = earlier_actions[index];
    if ((earlier.sa_flags & SA_SIGINFO) != 0) {
      if (earlier.sa_sigaction != nullptr) earlier.sa_sigaction(number, info, context);
    } else if (earlier.sa_handler != SIG_DFL && earlier.sa_handler != SIG_IGN) {
      earlier.sa_handler(number);
    }
  }
}

}  // namespace

void os_watch_end_signals() {
  static bool watching = false;
  if (watching) return;
  watching = true;
  for (size_t index = 0; index < std::size(END_SIGNALS); ++index) {
    struct sigaction earlier {};
    if (sigaction(END_SIGNALS[index], nullptr, &earlier) != 0) continue;
    if ((earlier.sa_flags & SA_SIGINFO) == 0 && earlier.sa_handler == SIG_IGN) continue;
    earlier_actions[index] = earlier;
    struct sigaction ours {};
    ours.sa_sigaction = on_end_signal;
    sigemptyset(&ours.sa_mask);
    // Restarted calls: a signal must not turn a file write into a failure.
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigaction(END_SIGNALS[index], &ours, nullptr);
  }
}

bool os_end_requested() { return end_requested != 0; }

size_t os_free_heap() { return mallinfo2().fordblks; }

void os_note_unsaved(bool) {}
