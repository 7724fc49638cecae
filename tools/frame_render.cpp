/*
 * Draws one frame through the two shared global frames, so calls must not overlap, and collects
 * the requested outputs between and after the drawing steps.
 */
#include "tools/frame_render.h"

#include "effect/effect_setup.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"
#include "raster/screen_png.h"
#include "tools/frame_files.h"

int RenderFrameBytes(const FramesArgs& args, uint32_t ms, FrameBytes* bytes) {
  // Without this, an output not asked for would still hold bytes left in the caller's buffer.
  for (std::vector<uint8_t>& output : bytes->output) output.clear();
  RenderEffectFrame(ms, args.twoReadings ? args.secondReading : ms);
  // The accumulation is taken before the resolve clears it.
  if (!(args.*kFrameOutputs[0].name).empty()) AccumRawBytes(*g_accumFrame, &bytes->output[0]);
  ResolveFrame(g_accumFrame, g_screenFrame);
  if (!(args.*kFrameOutputs[1].name).empty()) ScreenRawBytes(*g_screenFrame, &bytes->output[1]);
  if (!(args.*kFrameOutputs[2].name).empty()) {
    return EncodeScreenPng(*g_screenFrame, args.pngCompression, &bytes->output[2]);
  }
  return 1;
}
