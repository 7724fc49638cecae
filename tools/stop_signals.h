// The signals that ask a run to stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT)
// only take note; the run looks between frames, so each output file is
// either finished and in place or was never begun, and a write to standard
// output that waits for its reader gives up. A signal that was ignored when
// the tool started stays ignored.
#pragma once

// Installs the handlers; call before anything can be written.
void CatchStopSignals();

// For a process the tool starts to work for it: the stop signals are the
// tool's to act on (a terminal's Ctrl+C reaches both), so they are ignored.
void IgnoreStopSignals();

// 0, or the number of the first stop signal that came.
int StopSignal();

// "SIGINT", "SIGTERM", ...
const char* StopSignalName(int signalNumber);

// Ends the process by that signal with its default action, so that the
// caller (a shell's loop, say) sees how the run ended; where signals cannot
// be raised again, with exit code 128 + the signal's number.
[[noreturn]] void EndByStopSignal(int signalNumber);
