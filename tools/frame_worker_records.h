// The frames a worker process hands to the tool (tools/frame_workers.h),
// as records on a pipe: a head that says how the drawing went and how many
// bytes of each output follow, then those bytes. The worker is the same
// program on the same machine, so the words go as they lie in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/frame_render.h"
#include "tools/frames_args.h"

// A pipe's end, written or read whole: 1 when every byte went, 0 when the
// other side has gone (or the pipe failed), -1 (reading only) when a stop
// signal came first.
using PipeWrite = int (*)(void* end, const void* data, size_t size);
using PipeRead = int (*)(void* end, void* data, size_t size);
constexpr int kPipeWhole = 1;
constexpr int kPipeEnded = 0;
constexpr int kPipeStopped = -1;

// The worker's part: every stride-th frame of the run's count from first,
// each drawn and sent whole, until the run's end, a frame that cannot be
// drawn, or a tool that no longer reads.
void SendFrames(const FramesArgs& args, uint64_t count, uint64_t first, uint64_t stride, PipeWrite write, void* end);

// Sent instead of frames by a worker that cannot draw what the tool would:
// its logo is not the one the tool read.
void SendLogoRefusal(PipeWrite write, void* end);

// The tool's part: the next frame from a worker. kFrameDrawn with *bytes
// filled, kFramePngNotEncoded, kFrameWaitStopped, or kFrameLost with *error
// set to what the worker reported ("ran out of memory"), or empty when its
// pipe ended (the caller then says how the worker ended).
int TakeFrame(PipeRead read, void* end, FrameBytes* bytes, std::string* error);
