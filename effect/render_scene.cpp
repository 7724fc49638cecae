#include "effect/render_scene.h"

#include "effect/ray_set.h"
#include "effect/scene_rays.h"
#include "effect/scene_stamp.h"
#include "effect/trig.h"
#include "raster/line_batch.h"
#include "raster/pixel_frames.h"

// Every value the frame keeps is a single; sums and products are formed in
// double and rounded to single only where marked, because the truncation to
// whole pixels makes the picture depend on each rounding.

Point3 g_light = {0.0f, 0.0f, 0.0f};
const uint8_t* g_logoPixels = nullptr;

namespace {

// The clipped lines of the phase being drawn (the beams, then the passes).
static_assert(kRayCount <= kLineBatchCapacity);
ClippedLine g_phaseLines[kRayCount];

Rotation BuildRotation(const RotationAngles& angles) {
  const double sz = Sine(angles.angleZ);
  const double cz = Cosine(angles.angleZ);
  const double sy = Sine(angles.angleY);
  const float cy = static_cast<float>(Cosine(angles.angleY));
  const float sx = static_cast<float>(Sine(angles.angleX));
  const float cx = static_cast<float>(Cosine(angles.angleX));
  const float p = static_cast<float>(cz * cy);
  Rotation m;
  // Products run left to right, each factor taken in double.
  m.r00 = static_cast<float>(double{p} - double{sx} * sz * sy);
  m.r01 = static_cast<float>(-(double{cx} * sz));
  m.r02 = static_cast<float>(double{cy} * double{sx} * sz + cz * sy);
  m.r10 = static_cast<float>(cz * double{sx} * sy + double{cy} * sz);
  m.r11 = static_cast<float>(double{cx} * cz);
  m.r12 = static_cast<float>(sz * sy - double{p} * double{sx});
  m.r20 = -(sy * double{cx});
  m.r21 = sx;
  m.r22 = double{cx} * double{cy};
  return m;
}

}  // namespace

void RenderScene(const RotationAngles& angles) {
  const uint8_t* logo = g_logoPixels;
  SceneRays frame;
  frame.m = BuildRotation(angles);
  frame.lightX = g_light.x;
  frame.lightY = g_light.y;
  frame.lightZ = g_light.z;
  frame.logo = logo;
  float lightScreenX, lightScreenY;
  ProjectPoint(frame.lightX, frame.lightY, frame.lightZ, &lightScreenX, &lightScreenY);
  frame.lightColumn = TruncCoord(lightScreenX);
  frame.lightRow = TruncCoord(lightScreenY);
  // Without a frame the lists are still built; nothing is drawn.
  frame.beamLines = g_accumFrame != nullptr ? g_phaseLines : nullptr;
  const int beamLineCount = TraceRays(frame);
  if (g_accumFrame == nullptr) return;

  // Each phase is clipped whole and drawn as one batch: within a phase the
  // order of the lines does not change the frame (see line_batch.h).
  DrawLineBatch(g_phaseLines, beamLineCount);

  // The logo covers the beams in grey; its holes keep their light.
  if (logo != nullptr) StampLogo(g_accumFrame->pixels, logo);

  DrawLineBatch(g_phaseLines, ClipPasses(g_phaseLines));
}
