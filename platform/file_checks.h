// What the bitmap loader asks of a file beyond the three file calls: that
// it is a plain file on disk, and the system's reason when it cannot be
// opened. On Windows these sit beside the system's own _lopen.
#pragma once

#if defined(_WIN32)
#include "platform/win32.h"
#else
// The handle type of the file calls (repeating a typedef is allowed), so
// that the core needs nothing else of the layer for these two.
typedef int HFILE;
#endif

// For a handle _lopen gave: 1 when it is a regular file on disk, which reads
// to its end without ever waiting. Anything else (a FIFO, a device, a
// folder, a socket, a pipe) is closed and gives 0. The test is made on the
// open handle itself, so the name cannot be switched between a check and
// the open.
int KeepRegularFile(HFILE file);

// The system's own words for why the calling thread's last file call
// failed ("No such file or directory", "Permission denied", ...); read it
// straight after the call, before anything else can overwrite the reason.
const char* LastFileFailure();
