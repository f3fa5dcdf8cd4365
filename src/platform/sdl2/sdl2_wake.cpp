#include "platform/sdl2/sdl2_wake.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

int wake_pipe[2] = {-1, -1};
bool started = false;

void on_end_signal(int /*number*/) {
  const int saved_errno = errno;
  const char byte = 1;
  // The pipe never blocks: a full one has a wake-up waiting already.
  [[maybe_unused]] const ssize_t written = write(wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

int pass_signals_on(void* /*unused*/) {
  for (;;) {
    char byte = 0;
    const ssize_t got = read(wake_pipe[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 1) return 0;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

}  // namespace

void wake_on_end_signals_prepare() {
  // SDL would otherwise put its own handlers on SIGINT and SIGTERM.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool wake_on_end_signals_start() {
  if (started) return true;
  if (pipe2(wake_pipe, O_CLOEXEC) != 0) {
    SDL_SetError("no pipe for signals: %s", std::strerror(errno));
    return false;
  }
  fcntl(wake_pipe[1], F_SETFL, O_NONBLOCK);
  // SDL's threads block the end signals, so they reach the main thread or
  // this one; either way the byte wakes it.
  SDL_Thread* thread = SDL_CreateThread(pass_signals_on, "TonquirlSignals", nullptr);
  if (thread == nullptr) return false;
  SDL_DetachThread(thread);
  for (int number : END_SIGNALS) {
    struct sigaction earlier {};
    if (sigaction(number, nullptr, &earlier) != 0 || earlier.sa_handler == SIG_IGN) continue;
    struct sigaction ours {};
    ours.sa_handler = on_end_signal;
    sigemptyset(&ours.sa_mask);
    ours.sa_flags = SA_RESTART;
    sigaction(number, &ours, nullptr);
  }
  started = true;
  return true;
}
