#include "platform/sdl/sdl_stop_signals.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace {

// Written by the handler on whichever thread the signal lands, read by the
// user-interface thread: a lock-free atomic serves both.
std::atomic<int> g_stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

void NoteStopSignal(int) { g_stopSignal.store(1); }

}  // namespace

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  // Calls the signal lands in carry on; the loop notices within a refresh.
  action.sa_flags = SA_RESTART;
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    // One the program was started with set to be ignored (nohup's SIGHUP,
    // say) stays ignored: whoever started it asked for that.
    struct sigaction inherited;
    if (sigaction(signalNumber, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
  }
}

int StopSignalCame() { return g_stopSignal.load() != 0; }
