#include "effect/effect_setup.h"

#include "effect/frame_motion.h"
#include "effect/kernel_sets.h"
#include "effect/logo_check.h"
#include "effect/ray_set.h"
#include "effect/render_scene.h"
#include "raster/clip_line.h"
#include "raster/pixel_frames.h"

BitmapImage g_logoImage = {};

namespace {

int g_raysGenerated = 0;

int Fail(const char* reason, const char** problem) {
  ReleaseEffectFrames();
  if (problem != nullptr) *problem = reason;
  return 0;
}

}  // namespace

int PrepareEffectFrames(const char* logoPath, const char** problem) {
  SelectBestKernelSet();
  g_screenFrame = CreateScreenFrame();
  g_accumFrame = CreateAccumFrame();
  if (g_screenFrame == nullptr || g_accumFrame == nullptr) return Fail("out of memory", problem);

  int loaded = LoadBitmapFile(logoPath, &g_logoImage);
  if (loaded != kBitmapLoaded) return Fail(BitmapLoadError(), problem);
  if (const char* reason = LogoImageProblem(g_logoImage)) return Fail(reason, problem);
  g_logoPixels = g_logoImage.pixels;

  if (!g_raysGenerated) {
    GenerateRays();
    g_raysGenerated = 1;
  }
  // With the 4 x 2 brush every position inside this window stays inside the
  // 320 x 240 frame.
  SetClipRect(0, 0, 316, 236);
  if (problem != nullptr) *problem = "";
  return 1;
}

void RenderEffectFrame(uint32_t firstReading, uint32_t secondReading) {
  RotationAngles angles = AnglesForTime(firstReading);
  g_light = LightForTime(secondReading);
  RenderScene(angles);
}

void ReleaseEffectFrames() {
  ReleaseScreenFrame(g_screenFrame);
  ReleaseAccumFrame(g_accumFrame);
  g_screenFrame = nullptr;
  g_accumFrame = nullptr;
  g_logoPixels = nullptr;
  FreeBitmapImage(&g_logoImage);
}
