/*
 * Keeps one line on standard error and redraws it in place, with file-wide state shared by the
 * three calls. BeginProgress decides once whether the run shows a line, and until EndProgress
 * ShowProgress goes by that.
 */
#include "tools/progress_line.h"

#include <chrono>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#define LIGHTSOURCE_ISATTY _isatty
#else
#include <unistd.h>
#define LIGHTSOURCE_ISATTY isatty
#endif

namespace {

// Sequences shorter than this end before a line would help.
const uint64_t kLongSequence = 100;
const std::chrono::milliseconds kRedrawInterval(100);

bool g_progressOn = false;
bool g_progressShown = false;
uint64_t g_progressTotal = 0;
std::chrono::steady_clock::time_point g_lastRedraw;

}  // namespace

void BeginProgress(uint64_t total) {
  g_progressTotal = total;
  g_progressOn = total >= kLongSequence && LIGHTSOURCE_ISATTY(2);
  g_progressShown = false;
}

void ShowProgress(uint64_t done, uint32_t ms) {
  if (!g_progressOn) return;
  const auto now = std::chrono::steady_clock::now();
  // The first call gets past this, as g_lastRedraw says nothing about this run yet.
  if (g_progressShown && done < g_progressTotal && now - g_lastRedraw < kRedrawInterval) return;
  g_lastRedraw = now;
  g_progressShown = true;
  // The total is at least 100 here, so the division is never by zero; 199 of 200 rounds down to
  // 99.
  std::fprintf(stderr, "\rlightsource-frames: frame %llu of %llu (%lu ms), %llu %%",
               static_cast<unsigned long long>(done), static_cast<unsigned long long>(g_progressTotal),
               static_cast<unsigned long>(ms), static_cast<unsigned long long>(done * 100 / g_progressTotal));
  std::fflush(stderr);
}

void EndProgress() {
  if (g_progressShown) std::fputc('\n', stderr);
  g_progressShown = false;
  g_progressOn = false;
}
