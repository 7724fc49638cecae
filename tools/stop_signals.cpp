#include "tools/stop_signals.h"

#include <signal.h>

#include <cstdlib>
#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace {

#if defined(_WIN32)
// What the C library there delivers: Ctrl+C and Ctrl+Break in a console.
const int kStopSignals[] = {SIGINT, SIGTERM, SIGBREAK};
#else
const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
#endif

volatile sig_atomic_t g_stopSignal = 0;

void NoteStopSignal(int signalNumber) {
  if (g_stopSignal == 0) g_stopSignal = signalNumber;
#if defined(_WIN32)
  // There a handler lasts for one signal only.
  signal(signalNumber, NoteStopSignal);
#endif
}

}  // namespace

void CatchStopSignals() {
  // A signal the tool was started with set to be ignored (nohup's SIGHUP,
  // say) stays ignored: whoever started it asked for that.
#if defined(_WIN32)
  for (int signalNumber : kStopSignals) {
    if (signal(signalNumber, NoteStopSignal) == SIG_IGN) signal(signalNumber, SIG_IGN);
  }
#else
  struct sigaction action = {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write waiting for its reader returns, so the run can
  // stop.
  action.sa_flags = 0;
  for (int signalNumber : kStopSignals) {
    struct sigaction inherited;
    if (sigaction(signalNumber, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signalNumber, &action, nullptr);
  }
#endif
}

void IgnoreStopSignals() {
  for (int signalNumber : kStopSignals) signal(signalNumber, SIG_IGN);
}

int StopSignal() { return g_stopSignal; }

const char* StopSignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
#if defined(_WIN32)
    case SIGBREAK:
      return "SIGBREAK";
#else
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
#endif
    default:
      return "a signal";
  }
}

void EndByStopSignal(int signalNumber) {
#if defined(_WIN32)
  std::_Exit(128 + signalNumber);
#else
  // SIGQUIT's default would also leave a core file beside the outputs: the
  // run stopped as asked, it did not fail.
  struct rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  signal(signalNumber, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signalNumber);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signalNumber);
  std::_Exit(128 + signalNumber);
#endif
}
