// One frame of a run drawn in this process: the bytes of each output the
// command line asks for, in the order of kFrameOutputs. The tool draws
// them itself or has its worker processes draw them (tools/frame_workers.h);
// either way they are these bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/frames_args.h"

struct FrameBytes {
  std::vector<uint8_t> output[3];  // empty for an output that is not asked for
};

// Renders and resolves the frame at ms (the light at args' second reading
// when it has one) into the effect's frames and fills *bytes; the buffers
// keep their room from frame to frame. 1, or 0 when the PNG cannot be
// encoded (out of memory).
int RenderFrameBytes(const FramesArgs& args, uint32_t ms, FrameBytes* bytes);
