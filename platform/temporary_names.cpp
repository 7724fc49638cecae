/*
 * Builds names of the form folder/.program-pid-random, reads the process id back out of such
 * names, and cuts a path down to its folder. Writer and reader share the length and alphabet of
 * the random part, so a change to either constant alters what both produce and accept. The only
 * state is an atomic counter, and nothing here touches the file system.
 */
#include "platform/temporary_names.h"

#include <atomic>
#include <cstdint>
#include <cstring>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/random.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {

constexpr int kRandomLength = 8;
const char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Separates draws within one process even when the clock reads the same; wrapping round does no
// harm.
std::atomic<uint32_t> g_nameCount{0};

unsigned long OwnProcessId() {
#if defined(_WIN32)
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

// A well-mixed 64-bit word (the finaliser of a common hash).
uint64_t Mix(uint64_t v) {
  // Each step can be undone (the multipliers are odd), so different inputs always give different
  // results.
  v ^= v >> 33;
  v *= 0xFF51AFD7ED558CCDull;
  v ^= v >> 33;
  v *= 0xC4CEB9FE1A85EC53ull;
  v ^= v >> 33;
  return v;
}

// Bits that another user cannot foresee where the system offers them;
// otherwise the clock's. An exclusive create keeps a guessed name harmless
// either way: it only makes the caller draw again.
uint64_t RandomWord() {
  uint64_t word = 0;
#if defined(_WIN32)
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  word = Mix(uint64_t(counter.QuadPart) ^ (uint64_t(GetTickCount()) << 32));
#else
  if (getentropy(&word, sizeof word) != 0) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    word = Mix(uint64_t(now.tv_sec) * 1000000000ull + uint64_t(now.tv_nsec));
  }
#endif
  // The process id fills the high half and the count the low half, so neither masks the other.
  return Mix(word ^ (uint64_t(OwnProcessId()) << 32) ^ g_nameCount.fetch_add(1));
}

bool IsSeparator(char c) {
#if defined(_WIN32)
  return c == '/' || c == '\\' || c == ':';
#else
  return c == '/';
#endif
}

}  // namespace

std::string NewTemporaryName(const std::string& folder, const char* program) {
  uint64_t bits = RandomWord();
  char random[kRandomLength + 1];
  // Takes base-36 digits from the low end: 75 would give '3', then '2', then six zeros.
  for (int i = 0; i < kRandomLength; ++i) {
    random[i] = kLetters[bits % 36];
    bits /= 36;
  }
  random[kRandomLength] = '\0';
  std::string name = folder.empty() ? std::string(".") : folder;
  // The name is never empty here, so back() is valid. On Windows a folder "C:" gets no slash,
  // which would turn it into the drive's root.
  if (!IsSeparator(name.back())) name += '/';
  name += '.';
  name += program;
  name += '-';
  name += std::to_string(OwnProcessId());
  name += '-';
  name += random;
  return name;
}

int ReadTemporaryName(const char* program, const std::string& fileName, unsigned long* processId) {
  const size_t programLength = std::strlen(program);
  // The length test comes first because it makes the index programLength + 1 valid.
  if (fileName.size() < programLength + 2 || fileName[0] != '.' ||
      fileName.compare(1, programLength, program) != 0 || fileName[programLength + 1] != '-') {
    return 0;
  }
  // For program "copy" and ".copy-4711-0a1b2c3d", reading starts at index 6 and yields 4711.
  size_t at = programLength + 2;
  uint64_t pid = 0;
  size_t digits = 0;
  for (; at < fileName.size() && fileName[at] >= '0' && fileName[at] <= '9'; ++at, ++digits) {
    pid = pid * 10 + static_cast<uint64_t>(fileName[at] - '0');
    // Checked at every digit, so a long run of digits cannot overflow the 64-bit value.
    if (pid > 0xFFFFFFFFull) return 0;  // no process id is that large
  }
  if (digits == 0 || at >= fileName.size() || fileName[at] != '-') return 0;
  ++at;
  if (fileName.size() - at != kRandomLength) return 0;
  for (; at < fileName.size(); ++at) {
    // strchr also finds the terminating zero, so a zero byte must be refused separately.
    if (fileName[at] == '\0' || std::strchr(kLetters, fileName[at]) == nullptr) return 0;
  }
  *processId = static_cast<unsigned long>(pid);
  return 1;
}

std::string FolderOfPath(const std::string& path) {
  size_t last = path.size();
  while (last > 0 && !IsSeparator(path[last - 1])) --last;
  if (last == 0) return ".";
  const size_t separator = last - 1;
  // "C:f" lies in the drive's working folder "C:", "C:\f" in "C:\".
  if (path[separator] == ':') return path.substr(0, last);
  // Drops a run of separators: "/tmp//x" gives "/tmp".
  size_t end = separator;
  while (end > 0 && path[end - 1] != ':' && IsSeparator(path[end - 1])) --end;
  // Only separators came before the name, so the root itself is the folder: "/x" gives "/".
  if (end == 0) return path.substr(0, 1);
  if (path[end - 1] == ':') return path.substr(0, end + 1);
  return path.substr(0, end);
}
