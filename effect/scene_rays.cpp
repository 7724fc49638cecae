#include "effect/scene_rays.h"

#include <limits>

#include "effect/logo_layout.h"
#include "effect/ray_set.h"
#include "effect/scene_dispatch.h"
#include "raster/line_batch.h"

BeamEnd g_beamEnds[kRayCount];
int g_beamCount = 0;
PassSegment g_passSegments[kRayCount];
int g_passCount = 0;

// Here, beside the loop that calls it for every ray, so that it is inlined.
void ProjectPoint(double x, float y, double z, float* screenX, float* screenY) {
  double depth = z + kEyeDistance;
  // A point on the eye's plane (never one of the scene's) gets the infinite
  // scale that IEEE division would give.
  double k = depth != 0.0 ? kEyeDistance / depth : std::numeric_limits<double>::infinity();
  *screenX = static_cast<float>(x * k + kScreenCentreX);
  float kSingle = static_cast<float>(k);
  *screenY = static_cast<float>(double{kSingle} * double{y} + kScreenCentreY);
}

int TraceRaysScalar(const SceneRays& frame) {
  const Rotation m = frame.m;  // a copy: the lists written below cannot alias it
  const float lx = frame.lightX;
  const float ly = frame.lightY;
  const float lz = frame.lightZ;
  const uint8_t* logo = frame.logo;

  g_beamCount = 0;
  g_passCount = 0;
  for (int i = 0; i < kRayCount; ++i) {
    const Point3 d = g_rayDir[i];
    const uint32_t colour = g_rayColour[i];

    // Each sum: the y term plus the z term, then plus the x term.
    const float rx =
        static_cast<float>((double{m.r01} * d.y + double{m.r02} * d.z) + double{m.r00} * d.x);
    const float ry =
        static_cast<float>((double{m.r11} * d.y + double{m.r12} * d.z) + double{m.r10} * d.x);
    const double rzd = (double{m.r21} * d.y + m.r22 * d.z) + m.r20 * d.x;
    const float rz = static_cast<float>(rzd);

    // Cut when light + t * rotated direction reaches z = 0 with 0 < t < 1.
    // rz = 0 puts the plane at infinity: never cut.
    const double q = (rzd * rz + double{ry} * ry) + double{rx} * rx;
    bool cut = false;
    float planeT = 0.0f;
    if (rz != 0.0f) {
      double t = -(double{lz} / rz);
      if (t > 0.0 && t < kMaxPlaneFactor) {
        planeT = static_cast<float>(t);
        cut = (t * planeT) * q < q && planeT > 0.0f;
      }
    }

    double endX, endZ;
    float endY;
    if (cut) {
      endX = double{lx} + double{planeT} * rx;
      endY = static_cast<float>(double{ly} + double{planeT} * ry);
      endZ = 0.0;
    } else {
      endX = double{lx} + rx;
      endY = static_cast<float>(double{ly} + ry);
      endZ = double{lz} + rz;
    }
    BeamEnd& beam = g_beamEnds[g_beamCount++];
    beam.colour = colour;
    ProjectPoint(endX, endY, endZ, &beam.x, &beam.y);

    // A cut ray goes on only through a hole of the logo's tested rows.
    if (!cut || logo == nullptr) continue;
    const int32_t column = TruncCoord(endX) + kLogoColumnOffset;
    const int32_t row = TruncCoord(endY) + kLogoRowOffset;
    if (column < 0 || column >= kLogoRowLength) continue;
    if (row < kLogoFirstTestedRow || row > kLogoLastTestedRow) continue;
    if (logo[row * kLogoRowLength + column] != 0) continue;
    PassSegment& pass = g_passSegments[g_passCount++];
    pass.colour = colour;
    ProjectPoint(double{lx} + rx, static_cast<float>(double{ly} + ry), double{lz} + rz,
                 &pass.farX, &pass.farY);
    pass.crossX = beam.x;
    pass.crossY = beam.y;
  }

  if (frame.beamLines == nullptr) return 0;
  int lineCount = 0;
  for (int i = 0; i < g_beamCount; ++i) {
    const BeamEnd& beam = g_beamEnds[i];
    lineCount += ClipLineForBatch(frame.lightColumn, frame.lightRow, TruncCoord(beam.x), TruncCoord(beam.y),
                                  beam.colour, &frame.beamLines[lineCount]);
  }
  return lineCount;
}

int ClipPassesScalar(ClippedLine* lines) {
  int lineCount = 0;
  for (int i = 0; i < g_passCount; ++i) {
    const PassSegment& pass = g_passSegments[i];
    lineCount += ClipLineForBatch(TruncCoord(pass.crossX), TruncCoord(pass.crossY), TruncCoord(pass.farX),
                                  TruncCoord(pass.farY), pass.colour, &lines[lineCount]);
  }
  return lineCount;
}

int TraceRays(const SceneRays& frame) { return g_traceRaysImpl(frame); }
int ClipPasses(ClippedLine* lines) { return g_clipPassesImpl(lines); }
