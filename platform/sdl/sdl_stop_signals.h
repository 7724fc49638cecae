// The signals that ask the program to end (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) end it the way a close request does: the handler only takes
// note, and the message loop, which looks at least once per display
// refresh, asks every window to close. A signal the program was started
// with set to be ignored stays ignored.
#pragma once

// Installs the handlers; the layer's main calls it before anything else.
void CatchStopSignals();

// 1 once a stop signal has come.
int StopSignalCame();
