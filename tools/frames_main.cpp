// lightsource-frames: renders frames of the effect without a window.
//
//   lightsource-frames [--logo FILE] --ms N|FIRST:LAST:STEP|FIRST:LAST --fps F
//                      [--png OUT.png] [--rgb565 OUT.raw] [--accum OUT.raw]
//
// The command line is read by tools/frames_args.h. A sequence's frames are
// drawn by worker processes side by side (tools/frame_workers.h) or, with
// --jobs 1, here; either way this process writes every file and the stream,
// frame after frame in the order of the run. The outputs of a frame appear
// together and whole, or not at all (tools/output_files.h); the output "-"
// is standard output (tools/stream_output.h); a stop signal ends a sequence
// between frames, or while a frame waits to be read from standard output.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "effect/effect_setup.h"
#include "host/logo_location.h"
#include "platform/printable_name.h"
#include "platform/standard_streams.h"
#include "platform/stream_text.h"
#include "tools/frame_names.h"
#include "tools/frame_render.h"
#include "tools/frame_workers.h"
#include "tools/frames_args.h"
#include "tools/output_files.h"
#include "tools/progress_line.h"
#include "tools/stop_signals.h"
#include "tools/stream_output.h"
#include "tools/utf8_arguments.h"

namespace {

void ReportOutputFailure(const std::string& name, const std::string& error) {
  PrintText(stderr, "lightsource-frames: %s: %s\n", PrintableName(name).c_str(), error.c_str());
}

// How a frame ended.
constexpr int kFrameWritten = 1;
constexpr int kFrameFailed = 0;
constexpr int kFrameStopped = -1;   // stopped while its bytes went to standard output
constexpr int kFrameNotBegun = -2;  // stopped before anything of it was written

// 1 when the run's frames come from worker processes, 0 when the tool
// draws them itself.
int g_fromWorkers = 0;

// Puts all the outputs of frame `index` (the one at ms) in place together;
// kFrameWritten on success. A name that cannot take an output is refused
// before the frame's bytes are taken; on any failure none of the frame's
// files appears and what was at their names stays as it was. Standard
// output gets its bytes once the files are in place.
int WriteFrame(const FramesArgs& args, uint64_t index, uint32_t ms) {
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

  static FrameBytes bytes;
  int drawn;
  if (g_fromWorkers) {
    drawn = ReceiveFrame(index, &bytes, &error);
  } else {
    drawn = RenderFrameBytes(args, ms, &bytes) ? kFrameDrawn : kFramePngNotEncoded;
  }
  if (drawn == kFrameWaitStopped) return kFrameNotBegun;
  if (drawn == kFrameLost) {
    std::fprintf(stderr, "lightsource-frames: %s\n", error.c_str());
    return kFrameFailed;
  }
  if (drawn != kFrameDrawn) {
    ReportOutputFailure(stream == 2 ? "standard output" : names[2], "cannot be encoded: out of memory");
    return kFrameFailed;
  }
  static OutputGroup group;
  int ok = 1;
  std::string failed;
  for (int i = 0; ok && i < 3; ++i) {
    if (names[i].empty()) continue;
    failed = names[i];
    ok = StageOutput(&group, names[i], bytes.output[i], &error);
  }
  if (ok) ok = CommitOutputs(&group, &failed, &error);
  if (!ok) {
    DiscardOutputs(&group);
    ReportOutputFailure(failed, error);
    return kFrameFailed;
  }
  if (stream < 0) return kFrameWritten;
  const int streamed = WriteStandardOutput(bytes.output[stream], &error);
  if (streamed == kStreamStopped) return kFrameStopped;
  if (streamed != kStreamWritten) {
    PrintText(stderr, "lightsource-frames: standard output: %s\n", error.c_str());
    return kFrameFailed;
  }
  return kFrameWritten;
}

int Run(int argc, char** argv) {
  FramesArgs args;
  std::string error;
  if (!ParseFramesArgs(argc, argv, &args, &error)) {
    PrintText(stderr, "lightsource-frames: %s; %s", error.c_str(), kFramesUsage);
    return 2;
  }
  if (args.help) {
    std::fputs(kFramesHelp, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  PrepareStandardOutput();
  std::string notFound;
  if (args.logo.empty() && !LocateLogo(&args.logo, &notFound)) {
    std::fprintf(stderr, "lightsource-frames: %s: %s\n", kLogoFileName, notFound.c_str());
    return 1;
  }
  const char* problem = "";
  if (!PrepareEffectFrames(args.logo.c_str(), &problem)) {
    PrintText(stderr, "lightsource-frames: %s: %s\n", PrintableName(args.logo).c_str(), problem);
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
  uint64_t jobs = static_cast<uint64_t>(args.jobs > 0 ? args.jobs : AvailableProcessors());
  if (jobs > count) jobs = count;
  if (jobs > static_cast<uint64_t>(kMaxJobs)) jobs = kMaxJobs;
  if (jobs > 1) {
    if (!StartFrameWorkers(args, count, static_cast<int>(jobs), &error)) {
      std::fprintf(stderr, "lightsource-frames: %s (--jobs 1 draws without them)\n", error.c_str());
      ReleaseEffectFrames();
      return 1;
    }
    g_fromWorkers = 1;
  }
  BeginProgress(count);
  int result = kFrameWritten;
  uint64_t done = 0;  // the frames before this one are complete
  while (done < count && StopSignal() == 0) {
    const uint32_t ms = FrameTimeAt(args.times, done);
    result = WriteFrame(args, done, ms);
    if (result != kFrameWritten) break;
    ++done;
    ShowProgress(done, ms);
  }
  EndFrameWorkers();
  EndProgress();
  ReleaseEffectFrames();
  if (int signalNumber = StopSignal()) {
    if (result == kFrameStopped) {
      // That frame's files are in place; its stream was cut short.
      std::fprintf(stderr, "lightsource-frames: stopped by %s while writing the frame at %lu ms to standard output\n",
                   StopSignalName(signalNumber), static_cast<unsigned long>(FrameTimeAt(args.times, done)));
    } else if (done < count && result != kFrameFailed) {
      // Every frame before it is complete; nothing of it or after it is written.
      std::fprintf(stderr, "lightsource-frames: stopped by %s before the frame at %lu ms\n",
                   StopSignalName(signalNumber), static_cast<unsigned long>(FrameTimeAt(args.times, done)));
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
  UseUtf8Arguments(&argc, &argv);
  IgnoreBrokenPipes();
  const int worker = RunAsFrameWorker(argc, argv);
  if (worker >= 0) return worker;
  CatchStopSignals();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("lightsource-frames: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    PrintText(stderr, "lightsource-frames: %s\n", PrintableName(failure.what()).c_str());
  }
  EndFrameWorkers();
  return 1;
}
