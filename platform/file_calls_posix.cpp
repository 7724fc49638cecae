// _lopen, _lread and _lclose over POSIX file descriptors, and the checks of
// platform/file_calls.h.
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_calls.h"

namespace {

thread_local int g_lastOpenSpecial = 0;

}  // namespace

HFILE _lopen(LPCSTR pathName, int readWrite) {
  g_lastOpenSpecial = 0;
  if (pathName == nullptr || readWrite != OF_READ) {
    errno = EINVAL;
    return HFILE_ERROR;
  }
  // Opened without waiting: a FIFO with no writer, or a device that waits
  // for a carrier, would otherwise hold the open forever. KeepRegularFile
  // then turns every such thing away.
  int fd;
  do {
    fd = open(pathName, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == ENXIO) {
    // A socket refuses the open itself; so does a device whose driver is
    // not there. Either is no file, whatever the open's words for it.
    const int code = errno;
    struct stat info;
    g_lastOpenSpecial = stat(pathName, &info) == 0 && !S_ISREG(info.st_mode);
    errno = code;
  }
  return fd < 0 ? HFILE_ERROR : fd;
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  // Like the real call, keep reading until count bytes or the end of file.
  char* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    size_t want = count - done;
    if (want > static_cast<size_t>(SSIZE_MAX)) want = SSIZE_MAX;
    ssize_t got = read(file, out + done, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      return static_cast<UINT>(HFILE_ERROR);
    }
    if (got == 0) break;
    done += static_cast<UINT>(got);
  }
  return done;
}

HFILE _lclose(HFILE file) {
  return close(file) == 0 ? 0 : HFILE_ERROR;
}

int KeepRegularFile(HFILE file) {
  struct stat info;
  if (fstat(file, &info) == 0 && S_ISREG(info.st_mode)) {
    // A regular file never makes a read wait; the flag only mattered for
    // the open.
    int flags = fcntl(file, F_GETFL);
    if (flags != -1) fcntl(file, F_SETFL, flags & ~O_NONBLOCK);
    return 1;
  }
  close(file);
  return 0;
}

int LastOpenMetSpecialFile() { return g_lastOpenSpecial; }

const char* LastFileFailure() { return std::strerror(errno); }
