// The cap of --fps: after each frame the worker waits until the next one
// is due, frame k due k / N seconds after the pacing began. A loop that
// falls more than a frame behind (a slow frame, a pause while the window
// was unseen) starts counting afresh instead of hurrying to catch up.
#pragma once
#include <cstdint>

// Waits as the cap asks; returns at once when there is none (fps 0).
void PaceFrame(int fps);

// Forgets the count, so that the next frame starts it anew.
void ResetFramePacing();
