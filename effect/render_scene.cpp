#include "effect/render_scene.h"

#include <limits>

#include "effect/ray_set.h"
#include "effect/trig.h"
#include "raster/clip_line.h"
#include "raster/frames.h"
#include "raster/line_batch.h"

// Every value the frame keeps is a single; sums and products are formed in
// double and rounded to single only where marked, because the truncation to
// whole pixels makes the picture depend on each rounding.

Point3 g_light = {0.0f, 0.0f, 0.0f};
const uint8_t* g_logoPixels = nullptr;
BeamEnd g_beamEnds[kRayCount];
int g_beamCount = 0;
PassSegment g_passSegments[kRayCount];
int g_passCount = 0;

namespace {

constexpr double kEyeDistance = 1000.0;
constexpr double kScreenCentreX = 160.0;
constexpr double kScreenCentreY = 120.0;
// A crossing point (x, y) on the logo plane lies over logo pixel
// (trunc(x) + 161, trunc(y) + 121).
constexpr int32_t kLogoColumnOffset = 161;
constexpr int32_t kLogoRowOffset = 121;

// Screen coordinates of the scene stay within a few thousand pixels. The
// clamp to +-20,000 changes none of them; it keeps the conversion of a
// stray value (a point on the eye's plane, NaN) defined and within the
// range the clipper computes in.
constexpr double kCoordLimit = 20000.0;

// A plane factor t this large never cuts a ray: (t * T) * Q is then far
// above Q. Testing it first keeps T within the range of a single.
constexpr double kMaxPlaneFactor = 1e38;

// Rows 96..140 of the 320-byte logo rows are stamped.
constexpr int kStampFirst = kLogoFirstTestedRow * kLogoRowLength;
constexpr int kStampEnd = (kLogoLastStampedRow + 1) * kLogoRowLength;
static_assert(kStampEnd <= kFramePixels && kLogoRowLength == kFrameWidth);

// The clipped lines of the phase being drawn (the beams, then the passes).
static_assert(kRayCount <= kLineBatchCapacity);
ClippedLine g_phaseLines[kRayCount];

int32_t TruncCoord(double v) {
  if (v != v) return 0;
  if (v < -kCoordLimit) return -static_cast<int32_t>(kCoordLimit);
  if (v > kCoordLimit) return static_cast<int32_t>(kCoordLimit);
  return static_cast<int32_t>(v);
}

// Rz * Rx * Ry: a direction turns about y by angleY, then about x by
// angleX, then about the viewing axis by angleZ. The entries mix single and
// double exactly as the ray set's rotation has always been computed.
struct Rotation {
  float r00, r01, r02;
  float r10, r11, r12;
  double r20;
  float r21;
  double r22;
};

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

void ProjectPoint(double x, float y, double z, float* screenX, float* screenY) {
  double depth = z + kEyeDistance;
  // A point on the eye's plane (never one of the scene's) gets the infinite
  // scale that IEEE division would give.
  double k = depth != 0.0 ? kEyeDistance / depth : std::numeric_limits<double>::infinity();
  *screenX = static_cast<float>(x * k + kScreenCentreX);
  float kSingle = static_cast<float>(k);
  *screenY = static_cast<float>(double{kSingle} * double{y} + kScreenCentreY);
}

void RenderScene(const RotationAngles& angles) {
  g_beamCount = 0;
  g_passCount = 0;
  const float lx = g_light.x;
  const float ly = g_light.y;
  const float lz = g_light.z;
  const uint8_t* logo = g_logoPixels;

  float lightScreenX, lightScreenY;
  ProjectPoint(lx, ly, lz, &lightScreenX, &lightScreenY);
  const int32_t lightColumn = TruncCoord(lightScreenX);
  const int32_t lightRow = TruncCoord(lightScreenY);

  const Rotation m = BuildRotation(angles);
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

  // Without a frame the lists are still built; nothing is drawn.
  if (g_accumFrame == nullptr) return;

  // Each phase is clipped whole and drawn as one batch: within a phase the
  // order of the lines does not change the frame (see line_batch.h).
  int lineCount = 0;
  for (int i = 0; i < g_beamCount; ++i) {
    const BeamEnd& beam = g_beamEnds[i];
    lineCount += ClipLineForBatch(lightColumn, lightRow, TruncCoord(beam.x), TruncCoord(beam.y), beam.colour,
                                  &g_phaseLines[lineCount]);
  }
  DrawLineBatch(g_phaseLines, lineCount);

  // The logo covers the beams in grey; its holes keep their light.
  if (logo != nullptr) {
    uint32_t* pixels = g_accumFrame->pixels;
    for (int n = kStampFirst; n < kStampEnd; ++n) {
      // Written without a branch (the logo's bytes are no pattern a branch
      // predictor could follow), so the compiler may also vectorise it.
      const uint32_t v = logo[n];
      pixels[n] = v != 0 ? v * 0x010101u : pixels[n];
    }
  }

  lineCount = 0;
  for (int i = 0; i < g_passCount; ++i) {
    const PassSegment& pass = g_passSegments[i];
    lineCount += ClipLineForBatch(TruncCoord(pass.crossX), TruncCoord(pass.crossY), TruncCoord(pass.farX),
                                  TruncCoord(pass.farY), pass.colour, &g_phaseLines[lineCount]);
  }
  DrawLineBatch(g_phaseLines, lineCount);
}
