/*
 * Both ways of preparing create the frames, put a logo in g_logoImage and end in FinishPreparing,
 * while each failure leaves through Fail, which releases whatever exists by then. Drawing needs a
 * successful preparation first. Release before preparing again, because CreateFrames overwrites
 * the frame pointers.
 */
#include "effect/effect_setup.h"

#include <cstdlib>

#include "effect/frame_motion.h"
#include "effect/kernel_sets.h"
#include "effect/logo_check.h"
#include "effect/logo_layout.h"
#include "effect/ray_set.h"
#include "effect/render_scene.h"
#include "raster/clip_line.h"
#include "raster/pixel_frames.h"

BitmapImage g_logoImage = {};

namespace {

// Not reset by ReleaseEffectFrames, so a later preparation keeps the rays already generated.
int g_raysGenerated = 0;

// The reason is stored as a pointer, not copied, so its text must outlive the release done here.
int Fail(const char* reason, const char** problem) {
  ReleaseEffectFrames();
  if (problem != nullptr) *problem = reason;
  return 0;
}

// One frame may exist when the other failed; the caller's Fail gives it back.
int CreateFrames() {
  SelectBestKernelSet();
  g_screenFrame = CreateScreenFrame();
  g_accumFrame = CreateAccumFrame();
  return g_screenFrame != nullptr && g_accumFrame != nullptr;
}

// With the frames and g_logoImage in place.
int FinishPreparing(const char** problem) {
  // Borrowed from g_logoImage, which keeps ownership of the buffer.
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

}  // namespace

int PrepareEffectFrames(const char* logoPath, const char** problem) {
  if (!CreateFrames()) return Fail("out of memory", problem);
  int loaded = LoadBitmapFile(logoPath, &g_logoImage);
  if (loaded != kBitmapLoaded) return Fail(BitmapLoadError(), problem);
  if (const char* reason = LogoImageProblem(g_logoImage)) return Fail(reason, problem);
  return FinishPreparing(problem);
}

int PrepareEffectFramesWithoutLogo(const char** problem) {
  if (!CreateFrames()) return Fail("out of memory", problem);
  // Freed as a loaded image is (FreeBitmapImage).
  g_logoImage = {};
  // One byte a pixel: 142 rows of 320 make 45,440 zero bytes.
  g_logoImage.pixels = static_cast<uint8_t*>(std::calloc(size_t(kLogoMinRows) * kLogoRowLength, 1));
  if (g_logoImage.pixels == nullptr) return Fail("out of memory", problem);
  g_logoImage.width = kLogoRowLength;
  g_logoImage.height = kLogoMinRows;
  g_logoImage.bitsPerPixel = 8;
  g_logoImage.stride = kLogoRowLength;
  return FinishPreparing(problem);
}

void RenderEffectFrame(uint32_t firstReading, uint32_t secondReading) {
  RotationAngles angles = AnglesForTime(firstReading);
  // RenderScene is passed only the angles, so the light must be in its global beforehand.
  g_light = LightForTime(secondReading);
  RenderScene(angles);
}

void ReleaseEffectFrames() {
  ReleaseScreenFrame(g_screenFrame);
  ReleaseAccumFrame(g_accumFrame);
  // Cleared so that a repeated release does not free the same frames twice.
  g_screenFrame = nullptr;
  g_accumFrame = nullptr;
  g_logoPixels = nullptr;
  FreeBitmapImage(&g_logoImage);
}
