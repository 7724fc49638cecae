// lightsource-frames: renders frames of the effect without a window.
//
//   lightsource-frames [--logo FILE] --ms N [--png OUT.png] [--rgb565 OUT.raw] [--accum OUT.raw]
//
// N is an elapsed time in milliseconds (both clock readings of the frame).
// --ms FIRST:LAST:STEP renders a sequence; each output name must then hold
// "{ms}", which is replaced by the frame's time. Each option at most once,
// at least one output, no file named for two of them. Every output file
// appears whole or not at all (tools/output_files.h); a stop signal ends a
// sequence between frames.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "effect/effect_setup.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"
#include "tools/frame_files.h"
#include "tools/output_files.h"
#include "tools/screen_png.h"
#include "tools/stop_signals.h"

namespace {

const char kUsage[] =
    "usage: lightsource-frames [--logo FILE] --ms N|FIRST:LAST:STEP"
    " [--png OUT.png] [--rgb565 OUT.raw] [--accum OUT.raw]\n";

struct FramesArgs {
  std::string logo = "lgo320.bmp";
  uint32_t first = 0;
  uint32_t last = 0;
  uint32_t step = 1;
  bool haveMs = false;
  bool sequence = false;
  std::string png;
  std::string rgb565;
  std::string accum;
};

// Strict unsigned 32-bit decimal: digits only, no sign, no overflow.
bool ParseMs(const std::string& text, uint32_t* value) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > 0xFFFFFFFFu) return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

bool ParseMsSpec(const std::string& text, FramesArgs* args, std::string* error) {
  size_t colon1 = text.find(':');
  if (colon1 == std::string::npos) {
    if (!ParseMs(text, &args->first)) {
      *error = "--ms takes a whole number of milliseconds from 0 to 4294967295: " + text;
      return false;
    }
    args->last = args->first;
    return true;
  }
  size_t colon2 = text.find(':', colon1 + 1);
  if (colon2 == std::string::npos || !ParseMs(text.substr(0, colon1), &args->first) ||
      !ParseMs(text.substr(colon1 + 1, colon2 - colon1 - 1), &args->last) ||
      !ParseMs(text.substr(colon2 + 1), &args->step)) {
    *error = "--ms sequence must be FIRST:LAST:STEP in whole milliseconds: " + text;
    return false;
  }
  if (args->step == 0) {
    *error = "--ms sequence step must be at least 1: " + text;
    return false;
  }
  if (args->first > args->last) {
    *error = "--ms sequence must not end before it starts: " + text;
    return false;
  }
  args->sequence = true;
  return true;
}

// The outputs in the order a frame writes them, each with its option.
struct OutputOption {
  const char* option;
  std::string FramesArgs::*name;
};
const OutputOption kOutputs[] = {
    {"--accum", &FramesArgs::accum},
    {"--rgb565", &FramesArgs::rgb565},
    {"--png", &FramesArgs::png},
};

// Two spellings of one file ("f.raw", "./f.raw", "out/../f.raw") compare
// equal once made absolute and normal.
std::string ComparableName(const std::string& name) {
  return std::filesystem::absolute(name).lexically_normal().string();
}

bool ParseArgs(int argc, char** argv, FramesArgs* args, std::string* error) {
  std::set<std::string> seen;
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option != "--logo" && option != "--ms" && option != "--png" && option != "--rgb565" &&
        option != "--accum") {
      *error = "unknown option " + option;
      return false;
    }
    if (i + 1 >= argc) {
      *error = "missing value after " + option;
      return false;
    }
    if (!seen.insert(option).second) {
      *error = option + " is given twice";
      return false;
    }
    std::string value = argv[++i];
    if (value.empty() && option != "--ms") {
      *error = option + " needs a file name";
      return false;
    }
    if (option == "--logo") {
      args->logo = value;
    } else if (option == "--ms") {
      if (!ParseMsSpec(value, args, error)) return false;
      args->haveMs = true;
    } else if (option == "--png") {
      args->png = value;
    } else if (option == "--rgb565") {
      args->rgb565 = value;
    } else {
      args->accum = value;
    }
  }
  if (!args->haveMs) {
    *error = "--ms is required";
    return false;
  }
  std::vector<const OutputOption*> given;
  for (const OutputOption& output : kOutputs) {
    if (!(args->*output.name).empty()) given.push_back(&output);
  }
  if (given.empty()) {
    *error = "no output: give --png, --rgb565 or --accum";
    return false;
  }
  for (size_t a = 0; a < given.size(); ++a) {
    for (size_t b = a + 1; b < given.size(); ++b) {
      if (ComparableName(args->*given[a]->name) == ComparableName(args->*given[b]->name)) {
        *error = std::string(given[a]->option) + " and " + given[b]->option + " name the same file: " +
                 args->*given[b]->name;
        return false;
      }
    }
  }
  if (args->sequence) {
    for (const OutputOption* output : given) {
      const std::string& name = args->*output->name;
      if (name.find("{ms}") == std::string::npos) {
        *error = "with an --ms sequence every output name must contain {ms}: " + name;
        return false;
      }
    }
  }
  return true;
}

std::string NameForFrame(std::string name, uint32_t ms) {
  const std::string digits = std::to_string(ms);
  for (size_t at = name.find("{ms}"); at != std::string::npos; at = name.find("{ms}", at + digits.size())) {
    name.replace(at, 4, digits);
  }
  return name;
}

void ReportOutputFailure(const std::string& name, const std::string& error) {
  std::fprintf(stderr, "lightsource-frames: %s: %s\n", name.c_str(), error.c_str());
}

// Renders and resolves one frame and puts all its outputs in place
// together; 1 on success. A name that cannot take an output is refused
// before the frame is drawn; on any failure none of the frame's outputs
// appears and what was at their names stays as it was.
int WriteFrame(const FramesArgs& args, uint32_t ms) {
  std::string names[3];
  std::string error;
  for (int i = 0; i < 3; ++i) {
    const std::string& pattern = args.*kOutputs[i].name;
    if (pattern.empty()) continue;
    names[i] = NameForFrame(pattern, ms);
    if (!CheckOutputName(names[i], &error)) {
      ReportOutputFailure(names[i], error);
      return 0;
    }
  }

  RenderEffectFrame(ms, ms);
  static OutputGroup group;
  int ok = 1;
  std::string failed;
  // The accumulation is taken before the resolve clears it.
  if (!names[0].empty()) {
    failed = names[0];
    ok = StageOutput(&group, names[0], AccumRawBytes(*g_accumFrame), &error);
  }
  ResolveFrame(g_accumFrame, g_screenFrame);
  if (ok && !names[1].empty()) {
    failed = names[1];
    ok = StageOutput(&group, names[1], ScreenRawBytes(*g_screenFrame), &error);
  }
  if (ok && !names[2].empty()) {
    failed = names[2];
    std::vector<uint8_t> png;
    if (EncodeScreenPng(*g_screenFrame, &png)) {
      ok = StageOutput(&group, names[2], png, &error);
    } else {
      ok = 0;
      error = "cannot be encoded: out of memory";
    }
  }
  if (ok) ok = CommitOutputs(&group, &failed, &error);
  if (!ok) {
    DiscardOutputs(&group);
    ReportOutputFailure(failed, error);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  CatchStopSignals();
  FramesArgs args;
  std::string error;
  if (!ParseArgs(argc, argv, &args, &error)) {
    std::fprintf(stderr, "lightsource-frames: %s; %s", error.c_str(), kUsage);
    return 2;
  }
  const char* problem = "";
  if (!PrepareEffectFrames(args.logo.c_str(), &problem)) {
    std::fprintf(stderr, "lightsource-frames: %s: %s\n", args.logo.c_str(), problem);
    return 1;
  }
  int ok = 1;
  uint64_t ms = args.first;
  for (; ok && StopSignal() == 0 && ms <= args.last; ms += args.step) {
    ok = WriteFrame(args, static_cast<uint32_t>(ms));
  }
  ReleaseEffectFrames();
  if (int signalNumber = StopSignal()) {
    // Every frame before ms is complete; none from it on was begun.
    if (ms <= args.last) {
      std::fprintf(stderr, "lightsource-frames: stopped by %s before the frame at %llu ms\n",
                   StopSignalName(signalNumber), static_cast<unsigned long long>(ms));
    }
    EndByStopSignal(signalNumber);
  }
  return ok ? 0 : 1;
}
