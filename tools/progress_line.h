// A line of progress on standard error while a long sequence runs, shown
// only when standard error is a terminal (never in a log or a pipe).
#pragma once
#include <cstdint>

// Call before the first frame; total is the number of frames.
void BeginProgress(uint64_t total);

// Frame `done` (1-based) is finished and was the one at ms. Redraws the
// line at most ten times a second, and always for the last frame.
void ShowProgress(uint64_t done, uint32_t ms);

// Ends the line, if one is shown, so that what follows starts on its own.
void EndProgress();
