#include "tools/frame_workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <cerrno>
#include <cstring>

#include "tools/frame_times.h"
#include "tools/frame_worker_records.h"
#include "tools/stop_signals.h"

namespace {

struct Worker {
  pid_t pid;  // -1 once it has been waited for
  int pipe;   // the tool's end, which it reads
};

Worker g_workers[kMaxJobs];
int g_workerCount = 0;
const FramesArgs* g_workerArgs = nullptr;

// How long a wait for a worker goes before it looks again for a stop signal
// (one that came just before the wait began).
constexpr int kStopLookMs = 100;

// What each pipe is asked to hold: a worker runs ahead by as many frames as
// fit, some twenty PNG frames or a few raw ones. A system that gives less
// leaves the pipe as it is.
constexpr int kPipeRoom = 1 << 20;

int WriteToPipe(void* end, const void* data, size_t size) {
  const int fd = *static_cast<int*>(end);
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t wrote = write(fd, bytes, size);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return kPipeEnded;
    bytes += wrote;
    size -= static_cast<size_t>(wrote);
  }
  return kPipeWhole;
}

int ReadFromPipe(void* end, void* data, size_t size) {
  const int fd = *static_cast<int*>(end);
  auto* bytes = static_cast<uint8_t*>(data);
  while (size > 0) {
    if (StopSignal() != 0) return kPipeStopped;
    struct pollfd ready = {fd, POLLIN, 0};
    const int seen = poll(&ready, 1, kStopLookMs);
    if (seen == 0 || (seen < 0 && errno == EINTR)) continue;
    const ssize_t got = read(fd, bytes, size);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return kPipeEnded;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return kPipeWhole;
}

// In a new worker: the tool's stop signals, its standard streams and the
// pipes of the workers before it are not the worker's.
void LeaveTheToolsShare(int workersBefore) {
  IgnoreStopSignals();
  for (int w = 0; w < workersBefore; ++w) close(g_workers[w].pipe);
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    if (null > STDERR_FILENO) close(null);
  }
}

std::string HowItEnded(pid_t pid) {
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited == pid && WIFSIGNALED(status)) {
    return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  }
  if (waited == pid && WIFEXITED(status)) return "ended with exit code " + std::to_string(WEXITSTATUS(status));
  return "ended";
}

}  // namespace

int AvailableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

int RunAsFrameWorker(int, char**) { return -1; }

int StartFrameWorkers(const FramesArgs& args, uint64_t count, int jobs, std::string* error) {
  g_workerArgs = &args;
  // Started with SIGCHLD ignored, the tool's workers would go without a
  // trace when they end, and waiting for one would wait for all.
  signal(SIGCHLD, SIG_DFL);
  for (int w = 0; w < jobs; ++w) {
    int ends[2];
    pid_t pid = -1;
    if (pipe(ends) == 0) {
      fcntl(ends[0], F_SETFD, FD_CLOEXEC);
      fcntl(ends[1], F_SETFD, FD_CLOEXEC);
#if defined(F_SETPIPE_SZ)
      fcntl(ends[1], F_SETPIPE_SZ, kPipeRoom);
#endif
      pid = fork();
      if (pid < 0) {
        const int reason = errno;
        close(ends[0]);
        close(ends[1]);
        errno = reason;
      }
    }
    if (pid < 0) {
      *error = std::string("worker processes cannot be started: ") + std::strerror(errno);
      EndFrameWorkers();
      return 0;
    }
    if (pid == 0) {
      close(ends[0]);
      LeaveTheToolsShare(w);
      SendFrames(args, count, static_cast<uint64_t>(w), static_cast<uint64_t>(jobs), WriteToPipe, &ends[1]);
      // Nothing of the tool's (its buffered output, its exit handlers) is
      // the worker's to finish.
      _exit(0);
    }
    close(ends[1]);
    g_workers[w] = {pid, ends[0]};
    g_workerCount = w + 1;
  }
  return 1;
}

int ReceiveFrame(uint64_t index, FrameBytes* bytes, std::string* error) {
  Worker& worker = g_workers[index % static_cast<uint64_t>(g_workerCount)];
  const int taken = TakeFrame(ReadFromPipe, &worker.pipe, bytes, error);
  if (taken != kFrameLost) return taken;
  const std::string what = error->empty() ? HowItEnded(worker.pid) : *error;
  if (error->empty()) worker.pid = -1;
  *error = "the worker process drawing the frame at " + std::to_string(FrameTimeAt(g_workerArgs->times, index)) +
           " ms " + what;
  return kFrameLost;
}

void EndFrameWorkers() {
  for (int w = 0; w < g_workerCount; ++w) {
    if (g_workers[w].pid > 0) kill(g_workers[w].pid, SIGKILL);
  }
  for (int w = 0; w < g_workerCount; ++w) {
    close(g_workers[w].pipe);
    if (g_workers[w].pid > 0) {
      while (waitpid(g_workers[w].pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }
  }
  g_workerCount = 0;
}
