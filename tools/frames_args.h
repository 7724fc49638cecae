// The command line of lightsource-frames: what it asks for, its checks and
// its help text.
#pragma once
#include <string>

#include "tools/frame_times.h"

struct FramesArgs {
  std::string logo;  // --logo; empty: looked for (host/logo_location.h)
  FrameTimes times;
  bool sequence = false;
  // --ms FIRST,SECOND: the frame's two clock readings apart (the rays' and
  // the light's); otherwise both are the frame's time.
  bool twoReadings = false;
  uint32_t secondReading = 0;
  std::string png;
  std::string rgb565;
  std::string accum;
  int pngCompression = 0;  // set from kPngCompressionFast unless asked
  // Processes that render a sequence's frames side by side; 0 when not
  // asked: one for each processor the tool may run on.
  int jobs = 0;
  bool help = false;
};

// The outputs in the order a frame writes them, each with its option.
struct OutputOption {
  const char* option;
  std::string FramesArgs::*name;
};
extern const OutputOption kFrameOutputs[3];

// 1 with *args filled (args->help set: show the help and nothing else), or
// 0 with *error set to one line's reason.
int ParseFramesArgs(int argc, char** argv, FramesArgs* args, std::string* error);

// The most worker processes --jobs asks for.
constexpr int kMaxJobs = 256;

// The one-line usage that follows an error, and the whole help.
extern const char kFramesUsage[];
extern const char kFramesHelp[];
