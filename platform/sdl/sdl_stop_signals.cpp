#include "platform/sdl/sdl_stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t g_stopSignal = 0;

void NoteStopSignal(int) { g_stopSignal = 1; }

}  // namespace

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  // Calls the signal lands in carry on; the loop notices within a refresh.
  action.sa_flags = SA_RESTART;
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signalNumber, &action, nullptr);
}

int StopSignalCame() { return g_stopSignal != 0; }
