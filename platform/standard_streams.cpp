/*
 * Tests descriptors 0, 1 and 2 for being open, puts the null device behind those that are not, and
 * separately sets how the whole process responds to SIGPIPE.
 */
#include "platform/standard_streams.h"

#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

void OpenClosedStandardStreams() {
#if defined(_WIN32)
  FILE* const streams[] = {stdin, stdout, stderr};
  const char* const modes[] = {"r", "w", "w"};
  for (int fd = 0; fd <= 2; ++fd) {
    // -1: no such descriptor; -2: the stream has no handle behind it.
    const intptr_t handle = _get_osfhandle(fd);
    if (handle == -1 || handle == -2) std::freopen("NUL", modes[fd], streams[fd]);
  }
#else
  // Ascending order matters: open() returns the lowest free number, so lower gaps must be filled
  // first.
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is this one.
    int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // A different number can come back if filling a lower gap failed.
    if (opened >= 0 && opened != fd) close(opened);
  }
#endif
}

void IgnoreBrokenPipes() {
#if !defined(_WIN32)
  signal(SIGPIPE, SIG_IGN);
#endif
}
