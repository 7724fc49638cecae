// A sequence drawn by worker processes side by side.
//
// With J workers, worker w draws frames w, w + J, w + 2J, ... of the run,
// in that order, and hands each frame's bytes to the tool through a pipe
// of its own, running ahead as far as the pipe holds. The tool takes the
// frames in the order of the run, frame i from worker i mod J, and checks
// the names, writes the files and the stream exactly as when it draws the
// frames itself: the workers write nothing anywhere else, so every file
// and every byte of standard output is the same whatever J is.
//
// On POSIX systems the workers are copies of the tool made after the
// effect's set-up (fork), so each draws with the logo, the ray set and the
// kernels the tool has. On Windows each is the tool's program started
// anew, which is sent the run's settings and the logo's pixels as the tool
// read them, and draws only if the logo it reads itself is the same. They leave the stop signals to
// the tool: it ends them when it stops, fails or is done. A worker whose
// tool has gone ends at its next frame, when the pipe no longer takes it.
#pragma once
#include <cstdint>
#include <string>

#include "tools/frame_render.h"
#include "tools/frames_args.h"

// The processors this process may run on (at least 1).
int AvailableProcessors();

// The tool's main calls this first. Where a worker is the program started
// anew (Windows, which has no fork) and this process is one, it does its
// work and the result is its exit code; otherwise -1.
int RunAsFrameWorker(int argc, char** argv);

// Starts `jobs` workers (at least 2, at most kMaxJobs) for the run's
// `count` frames; 1, or 0 with *error set and none left running.
int StartFrameWorkers(const FramesArgs& args, uint64_t count, int jobs, std::string* error);

// What became of waiting for a frame.
constexpr int kFrameDrawn = 1;
constexpr int kFramePngNotEncoded = 0;  // the PNG encoder failed (out of memory)
constexpr int kFrameWaitStopped = -1;   // a stop signal came while the tool waited
constexpr int kFrameLost = -2;          // *error says why: the worker ended, or ran out of memory

// The bytes of frame `index` (the frames are taken in order, each once);
// waits until its worker has drawn it.
int ReceiveFrame(uint64_t index, FrameBytes* bytes, std::string* error);

// Ends every worker still running, at once (they hold no file), and waits
// for each. Safe to call when none was started.
void EndFrameWorkers();
