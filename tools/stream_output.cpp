#include "tools/stream_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tools/stop_signals.h"

const char kStandardOutputName[] = "-";

namespace {

const char kReaderGone[] = "cannot be written: the reader has gone";

#if !defined(_WIN32)

// How often a write that waits for its reader looks for a stop signal that
// came just before it began to wait; any other signal cuts the wait short.
constexpr int kStopLookMs = 100;

// Bytes a write of which cannot wait: for a pipe what its buffer still
// takes (less a page, as the buffer is kept in pages), else the amount
// every stream takes at once once it reports room.
size_t WritableAtOnce(int fd) {
  size_t room = PIPE_BUF;
#if defined(F_GETPIPE_SZ) && defined(FIONREAD)
  const int capacity = fcntl(fd, F_GETPIPE_SZ);
  int queued = 0;
  if (capacity > 0 && ioctl(fd, FIONREAD, &queued) == 0 && capacity - queued > 2 * 4096) {
    room = size_t(capacity - queued - 2 * 4096);
  }
#endif
  return room > PIPE_BUF ? room : PIPE_BUF;
}

#endif

}  // namespace

void PrepareStandardOutput() {
#if defined(_WIN32)
  // Text mode there would turn every byte 10 into 13 10.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

int WriteStandardOutput(const std::vector<uint8_t>& bytes, std::string* error) {
#if defined(_WIN32)
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) {
    return kStreamWritten;
  }
  if (StopSignal() != 0) return kStreamStopped;
  *error = errno == EPIPE ? kReaderGone
                          : std::string("cannot be written: ") + (errno != 0 ? std::strerror(errno) : "write error");
  return kStreamFailed;
#else
  // A file never makes a write wait; a pipe, a terminal or a socket may,
  // for as long as nobody reads.
  struct stat info;
  const bool file = fstat(STDOUT_FILENO, &info) == 0 && S_ISREG(info.st_mode);
  size_t done = 0;
  while (done < bytes.size()) {
    if (StopSignal() != 0) return kStreamStopped;
    size_t want = bytes.size() - done;
    if (!file) {
      struct pollfd ready = {STDOUT_FILENO, POLLOUT, 0};
      const int seen = poll(&ready, 1, kStopLookMs);
      if (seen == 0 || (seen < 0 && errno == EINTR)) continue;
      const size_t room = WritableAtOnce(STDOUT_FILENO);
      if (want > room) want = room;
    }
    const ssize_t wrote = write(STDOUT_FILENO, bytes.data() + done, want);
    if (wrote < 0) {
      // A stop signal is looked at on the next round.
      if (errno == EINTR || errno == EAGAIN) continue;
      *error = errno == EPIPE ? kReaderGone : std::string("cannot be written: ") + std::strerror(errno);
      return kStreamFailed;
    }
    done += size_t(wrote);
  }
  return kStreamWritten;
#endif
}
