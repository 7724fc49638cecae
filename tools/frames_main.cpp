// lightsource-frames: renders frames of the effect without a window.
//
//   lightsource-frames [--logo FILE] --ms N|FIRST:LAST:STEP|FIRST:LAST --fps F
//                      [--png OUT.png] [--rgb565 OUT.raw] [--accum OUT.raw]
//
// The command line is read by tools/frames_args.h. The outputs of a frame
// appear together and whole, or not at all (tools/output_files.h); the
// output "-" is standard output (tools/stream_output.h); a stop signal ends
// a sequence between frames, or while a frame waits to be read from
// standard output.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "effect/effect_setup.h"
#include "platform/printable_name.h"
#include "platform/standard_streams.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"
#include "raster/screen_png.h"
#include "tools/frame_files.h"
#include "tools/frame_names.h"
#include "tools/frames_args.h"
#include "tools/output_files.h"
#include "tools/progress_line.h"
#include "tools/stop_signals.h"
#include "tools/stream_output.h"

namespace {

void ReportOutputFailure(const std::string& name, const std::string& error) {
  std::fprintf(stderr, "lightsource-frames: %s: %s\n", PrintableName(name).c_str(), error.c_str());
}

// How a frame ended.
constexpr int kFrameWritten = 1;
constexpr int kFrameFailed = 0;
constexpr int kFrameStopped = -1;  // stopped while its bytes went to standard output

// Renders and resolves one frame and puts all its outputs in place
// together; kFrameWritten on success. A name that cannot take an output is refused
// before the frame is drawn; on any failure none of the frame's files
// appears and what was at their names stays as it was. Standard output
// gets its bytes once the files are in place.
int WriteFrame(const FramesArgs& args, uint32_t ms) {
  std::string names[3];
  std::string error;
  int stream = -1;  // the output that goes to standard output
  for (int i = 0; i < 3; ++i) {
    const std::string& pattern = args.*kFrameOutputs[i].name;
    if (pattern.empty()) continue;
    if (pattern == kStandardOutputName) {
      stream = i;
      continue;
    }
    names[i] = NameForFrame(pattern, ms);
    if (!CheckOutputName(names[i], &error)) {
      ReportOutputFailure(names[i], error);
      return kFrameFailed;
    }
  }

  RenderEffectFrame(ms, args.twoReadings ? args.secondReading : ms);
  static OutputGroup group;
  static std::vector<uint8_t> bytes[3];
  // The accumulation is taken before the resolve clears it.
  if (!(args.*kFrameOutputs[0].name).empty()) AccumRawBytes(*g_accumFrame, &bytes[0]);
  ResolveFrame(g_accumFrame, g_screenFrame);
  if (!(args.*kFrameOutputs[1].name).empty()) ScreenRawBytes(*g_screenFrame, &bytes[1]);
  if (!(args.*kFrameOutputs[2].name).empty() &&
      !EncodeScreenPng(*g_screenFrame, args.pngCompression, &bytes[2])) {
    ReportOutputFailure(stream == 2 ? "standard output" : names[2], "cannot be encoded: out of memory");
    return kFrameFailed;
  }
  int ok = 1;
  std::string failed;
  for (int i = 0; ok && i < 3; ++i) {
    if (names[i].empty()) continue;
    failed = names[i];
    ok = StageOutput(&group, names[i], bytes[i], &error);
  }
  if (ok) ok = CommitOutputs(&group, &failed, &error);
  if (!ok) {
    DiscardOutputs(&group);
    ReportOutputFailure(failed, error);
    return kFrameFailed;
  }
  if (stream < 0) return kFrameWritten;
  const int streamed = WriteStandardOutput(bytes[stream], &error);
  if (streamed == kStreamStopped) return kFrameStopped;
  if (streamed != kStreamWritten) {
    std::fprintf(stderr, "lightsource-frames: standard output: %s\n", error.c_str());
    return kFrameFailed;
  }
  return kFrameWritten;
}

int Run(int argc, char** argv) {
  FramesArgs args;
  std::string error;
  if (!ParseFramesArgs(argc, argv, &args, &error)) {
    std::fprintf(stderr, "lightsource-frames: %s; %s", error.c_str(), kFramesUsage);
    return 2;
  }
  if (args.help) {
    std::fputs(kFramesHelp, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  PrepareStandardOutput();
  const char* problem = "";
  if (!PrepareEffectFrames(args.logo.c_str(), &problem)) {
    std::fprintf(stderr, "lightsource-frames: %s: %s\n", PrintableName(args.logo).c_str(), problem);
    return 1;
  }
  // What a killed run left where this one writes goes first.
  for (const OutputOption& output : kFrameOutputs) {
    const std::string& pattern = args.*output.name;
    if (!pattern.empty() && pattern != kStandardOutputName) {
      RemoveStaleOutputTemporaries(NameForFrame(pattern, args.times.first));
    }
  }
  const uint64_t count = FrameTimeCount(args.times);
  BeginProgress(count);
  int result = kFrameWritten;
  uint64_t index = 0;
  for (; result == kFrameWritten && StopSignal() == 0 && index < count; ++index) {
    const uint32_t ms = FrameTimeAt(args.times, index);
    result = WriteFrame(args, ms);
    if (result == kFrameWritten) ShowProgress(index + 1, ms);
  }
  EndProgress();
  ReleaseEffectFrames();
  if (int signalNumber = StopSignal()) {
    if (result == kFrameStopped) {
      // That frame's files are in place; its stream was cut short.
      std::fprintf(stderr, "lightsource-frames: stopped by %s while writing the frame at %lu ms to standard output\n",
                   StopSignalName(signalNumber), static_cast<unsigned long>(FrameTimeAt(args.times, index - 1)));
    } else if (index < count) {
      // Every frame before index is complete; none from it on was begun.
      std::fprintf(stderr, "lightsource-frames: stopped by %s before the frame at %lu ms\n",
                   StopSignalName(signalNumber), static_cast<unsigned long>(FrameTimeAt(args.times, index)));
    }
    EndByStopSignal(signalNumber);
  }
  return result == kFrameWritten ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything else: no file opened later may take a standard
  // stream's place, and a stop signal at any later moment is noted.
  OpenClosedStandardStreams();
  IgnoreBrokenPipes();
  CatchStopSignals();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("lightsource-frames: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "lightsource-frames: %s\n", PrintableName(failure.what()).c_str());
  }
  return 1;
}
