// _lopen, _lread and _lclose over POSIX file descriptors.
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_calls.h"

HFILE _lopen(LPCSTR pathName, int readWrite) {
  if (pathName == nullptr || readWrite != OF_READ) return HFILE_ERROR;
  int fd;
  do {
    fd = open(pathName, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return HFILE_ERROR;
  // A folder opens on POSIX but is no file to read.
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return HFILE_ERROR;
  }
  return fd;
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
