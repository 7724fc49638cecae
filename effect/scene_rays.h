// The per-ray part of RenderScene: every ray rotated, cut at the logo plane,
// its ends projected, the logo looked up under its crossing point, and its
// beam clipped for drawing. A plain twin (the reference) and vector ones
// (scene_rays_vector.h) that work on four or eight rays at a time and give
// the same lists bit for bit.
#pragma once
#include <cstdint>

struct ClippedLine;

// Where each ray's beam from the light ends on the screen: at the logo plane
// when the ray is cut there, else at the ray's full length.
struct BeamEnd {
  uint32_t colour;
  float x;
  float y;
};

// A ray that crossed the plane through a hole of the logo: from its crossing
// point on the screen to its far end.
struct PassSegment {
  uint32_t colour;
  float farX;
  float farY;
  float crossX;
  float crossY;
};

// The lists of the last traced frame, in ray order, written only by the
// TraceRays* twins below.
extern BeamEnd g_beamEnds[];          // 1,500 entries
extern int g_beamCount;
extern PassSegment g_passSegments[];  // 1,500 entries
extern int g_passCount;

// Rz * Rx * Ry: a direction turns about y by angleY, then about x by
// angleX, then about the viewing axis by angleZ. Seven entries are singles
// and r20 and r22 doubles: the rotated vectors, and with them the truncated
// pixels, depend on which entries are rounded to single, so the twins must
// all use these types.
struct Rotation {
  float r00, r01, r02;
  float r10, r11, r12;
  double r20;
  float r21;
  double r22;
};

// The eye at z = -1000 on the axis through the screen centre (160, 120).
constexpr double kEyeDistance = 1000.0;
constexpr double kScreenCentreX = 160.0;
constexpr double kScreenCentreY = 120.0;

// Screen position of the scene point (x, y, z), eye at z = -1000: the scale
// 1000 / (z + 1000) in double for x, rounded to single for y.
void ProjectPoint(double x, float y, double z, float* screenX, float* screenY);

// A crossing point (x, y) on the logo plane lies over logo pixel
// (trunc(x) + 161, trunc(y) + 121).
constexpr int32_t kLogoColumnOffset = 161;
constexpr int32_t kLogoRowOffset = 121;

// A plane factor t this large never cuts a ray: (t * T) * Q is then far
// above Q. Testing it first keeps T within the range of a single.
constexpr double kMaxPlaneFactor = 1e38;

// What the ray loop needs of one frame.
struct SceneRays {
  Rotation m;
  float lightX, lightY, lightZ;
  const uint8_t* logo;            // null: no ray passes
  int32_t lightColumn, lightRow;  // the light's truncated screen position
  ClippedLine* beamLines;         // null: the beams are not clipped
};

// Screen coordinates as the clipper takes them: truncated toward zero,
// NaN as 0, clamped to +-20,000. The clamp changes no coordinate of the
// scene (they stay within a few thousand pixels); it keeps the conversion
// of a stray value (a point on the eye's plane, NaN) defined and within
// the range the clipper computes in.
constexpr double kCoordLimit = 20000.0;

inline int32_t TruncCoord(double v) {
  if (v != v) return 0;
  if (v < -kCoordLimit) return -static_cast<int32_t>(kCoordLimit);
  if (v > kCoordLimit) return static_cast<int32_t>(kCoordLimit);
  return static_cast<int32_t>(v);
}

// Rebuilds g_beamEnds and g_passSegments with their counts from the whole
// ray set. With frame.beamLines given, also clips every beam from the
// light to its truncated end as ClipLineForBatch does and writes the
// accepted lines to beamLines[0 .. result - 1]; returns their number (0
// without beamLines). The twins may order those lines differently (a batch
// draws the same frame in any order); the lists are in ray order in both.
// TraceRays runs the selected kernel set's twin (kernel_sets.h).
using TraceRaysFunction = int (*)(const SceneRays& frame);
int TraceRays(const SceneRays& frame);
int TraceRaysScalar(const SceneRays& frame);
int TraceRaysSse2(const SceneRays& frame);  // x86 only (SSE2 is part of x86-64)
int TraceRaysAvx2(const SceneRays& frame);  // only where CpuSupportsAvx2()
int TraceRaysAvx512(const SceneRays& frame);  // only where CpuSupportsAvx512()

// The clipped pass segments of g_passSegments, each from its crossing point
// to its far point, truncated: what ClipLineForBatch accepts of them, in
// lines[0 .. result - 1] (lines has room for kRayCount). The twins may order
// them differently.
using ClipPassesFunction = int (*)(ClippedLine* lines);
int ClipPasses(ClippedLine* lines);
int ClipPassesScalar(ClippedLine* lines);
int ClipPassesSse2(ClippedLine* lines);
int ClipPassesAvx2(ClippedLine* lines);
