// lightsource-frames: renders frames of the effect without a window.
//
//   lightsource-frames [--logo FILE] --ms N [--png OUT.png] [--rgb565 OUT.raw] [--accum OUT.raw]
//
// N is an elapsed time in milliseconds (both clock readings of the frame).
// --ms FIRST:LAST:STEP renders a sequence; each output name must then hold
// "{ms}", which is replaced by the frame's time.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "effect/effect_setup.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"
#include "tools/frame_files.h"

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

bool ParseArgs(int argc, char** argv, FramesArgs* args, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (i + 1 >= argc) {
      *error = "missing value after " + option;
      return false;
    }
    std::string value = argv[++i];
    if (option == "--logo") {
      args->logo = value;
    } else if (option == "--ms") {
      if (!ParseMsSpec(value, args, error)) return false;
      args->haveMs = true;
    } else if (option == "--png") {
      args->png = value;
    } else if (option == "--rgb565") {
      args->rgb565 = value;
    } else if (option == "--accum") {
      args->accum = value;
    } else {
      *error = "unknown option " + option;
      return false;
    }
  }
  if (!args->haveMs) {
    *error = "--ms is required";
    return false;
  }
  if (args->sequence) {
    for (const std::string* name : {&args->png, &args->rgb565, &args->accum}) {
      if (!name->empty() && name->find("{ms}") == std::string::npos) {
        *error = "with an --ms sequence every output name must contain {ms}: " + *name;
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

// Renders, resolves and writes one frame; 1 on success.
int WriteFrame(const FramesArgs& args, uint32_t ms) {
  RenderEffectFrame(ms, ms);
  std::string error;
  std::string name;
  int ok = 1;
  if (!args.accum.empty()) {
    name = NameForFrame(args.accum, ms);
    ok = WriteAccumRaw(name, *g_accumFrame, &error);
  }
  ResolveFrame(g_accumFrame, g_screenFrame);
  if (ok && !args.rgb565.empty()) {
    name = NameForFrame(args.rgb565, ms);
    ok = WriteScreenRaw(name, *g_screenFrame, &error);
  }
  if (ok && !args.png.empty()) {
    name = NameForFrame(args.png, ms);
    ok = WriteScreenPng(name, *g_screenFrame, &error);
  }
  if (!ok) std::fprintf(stderr, "lightsource-frames: %s: %s\n", name.c_str(), error.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  FramesArgs args;
  std::string error;
  if (!ParseArgs(argc, argv, &args, &error)) {
    std::fprintf(stderr, "lightsource-frames: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  const char* problem = "";
  if (!PrepareEffectFrames(args.logo.c_str(), &problem)) {
    std::fprintf(stderr, "lightsource-frames: %s: %s\n", args.logo.c_str(), problem);
    return 1;
  }
  int ok = 1;
  for (uint64_t ms = args.first; ok && ms <= args.last; ms += args.step) {
    ok = WriteFrame(args, static_cast<uint32_t>(ms));
  }
  ReleaseEffectFrames();
  return ok ? 0 : 1;
}
