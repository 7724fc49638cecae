// The screenshot key, F12: the frame on screen as a PNG file in the working
// folder, named after the frame's two clock readings,
// lightsource-<first>-<second>.png, so that
// `lightsource-frames --ms <first>,<second> --png OUT.png` renders exactly
// that frame again. The worker only copies the frame; a writer thread
// encodes and writes it, so the display never waits for the encoder or the
// disk.
#pragma once
#include <atomic>
#include <cstdint>

#include "raster/pixel_frames.h"

// 1 once F12 was pressed and its screenshot not yet begun. Set by the
// window procedure, taken by the worker. Presses while a screenshot is
// being written are kept as one: the next frame presented after the writer
// has finished is written, whatever the number of presses in between.
extern std::atomic<int32_t> g_screenshotAsked;

// Called by the worker right after presenting `frame`, drawn from the two
// readings: when a screenshot is asked and no writer is busy, copies the
// frame into the buffer set aside for it and starts the writer. The
// writer writes the file whole (platform/file_replace.h: a fresh temporary
// beside it, then a rename) and prints its full name as one line on
// standard output, until that stream's reader has gone. Anything but a
// regular file at the name (a link, a FIFO, a folder) is refused. A failure
// gives one line on standard error, and the demo goes on.
void TakeScreenshotIfAsked(const ScreenFrame& frame, uint32_t first, uint32_t second);

// 1 while a writer is encoding or writing.
int ScreenshotWriterBusy();

// Waits a little for a writer in progress (at most 0.8 s for its file, then
// 0.1 s for the line naming it) and lets its thread go; a writer the system still holds up then is left to end with
// the process, so that nothing it waits for can hold the program's end.
// Called by EffectRelease, which the destroy sequence calls after the
// worker has ended, before the frames are released.
void FinishScreenshot();

// The file's name for these readings: lightsource-<first>-<second>.png,
// both in decimal. size must be at least kScreenshotNameSize.
constexpr int kScreenshotNameSize = 40;
void ScreenshotFileName(uint32_t first, uint32_t second, char* name, int size);
