// The effect loop's pause while nobody can see the main window.
#pragma once

// How long one pause lasts: the longest a restored window waits for its
// next frame, and short enough that Escape or a close stays prompt.
constexpr unsigned kUnseenPauseMs = 50;

// When the main window is minimised or hidden, pauses for kUnseenPauseMs
// and returns 1 (the caller looks again); else returns 0 at once. Frames
// are timed by the clock, so the first frame after the pause is the one for
// its moment.
int PauseWhileMainWindowUnseen();
