// The cap of --fps: after each frame the worker waits until the next one
// is due (host/frame_schedule.h), on the system's performance counter and
// with a wait that ends on time: a high-resolution waitable timer, or
// where the system has none, Sleep with the system's timer period at one
// millisecond for as long as the pacing runs.
#pragma once

// Before the first frame: fps frames a second, 0 for no cap (then nothing
// is waited for and no clock is read).
void StartFramePacing(int fps);

// After each frame: waits until the next one is due.
void PaceFrame();

// After the last frame: gives back the timer or the timer period.
void EndFramePacing();
