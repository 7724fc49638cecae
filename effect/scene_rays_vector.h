// The ray loop four or eight rays at a time, one ray per lane of a double
// type, and the clipping of the pass segments four at a time. Written once,
// included by the AVX-512 file (eight lanes in one 512-bit register), the
// AVX2 file (four in one 256-bit register) and the SSE2 file (four in two
// 128-bit halves), each of which passes its lane operations as L
// (raster/double_lanes_avx512.h, raster/double_lanes_avx2.h,
// raster/double_lanes_sse2.h, which lists them) and its four-lane clipper
// (raster/clip_line.h). The work in singles and integers (loading the
// directions, writing the lists, the logo lookups) goes four rays at a time
// in 128-bit registers whatever the lane count: an eight-lane group is taken
// as its two halves there.
//
// Every lane performs the scalar twin's IEEE operations in the same order on
// the same types: the sums keep their (y + z) + x grouping, each rounding to
// single is a conversion at the same point, and nothing is fused (the AVX2
// file is built without FMA, and the whole build contracts no multiply-add).
// The twin's branches (cut or not, in the logo band or not, clipping needed
// or not) become masks.
//
// Everything here has internal linkage: the two including files are built
// for different instruction sets, so no function of one may stand in for the
// other's at link time.
#pragma once
#include <emmintrin.h>

#include <cstdint>

#include "effect/logo_layout.h"
#include "effect/ray_set.h"
#include "effect/scene_rays.h"
#include "raster/clip_line.h"
#include "raster/draw_line.h"
#include "raster/line_batch.h"

namespace {

static_assert(kRayCount % 4 == 0, "the rays are taken four at a time");
static_assert(sizeof(Point3) == 12 && sizeof(BeamEnd) == 12 && sizeof(PassSegment) == 20 &&
                  sizeof(ClippedLine) == 20,
              "the lists are read and written as packed singles and 32-bit words");

// Rays i .. i + 3 of the set (48 bytes of x y z triples) as their x, y and z.
// (count: the rays there, always 4.)
inline void LoadDirections(const Point3* p, int /*count*/, __m128* x, __m128* y, __m128* z) {
  const float* f = reinterpret_cast<const float*>(p);
  const __m128 a = _mm_loadu_ps(f);                                 // x0 y0 z0 x1
  const __m128 b = _mm_loadu_ps(f + 4);                             // y1 z1 x2 y2
  const __m128 c = _mm_loadu_ps(f + 8);                             // z2 x3 y3 z3
  const __m128 bc = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2));  // x2 y2 x3 y3
  const __m128 ay = _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1));  // y0 y0 y1 y1
  const __m128 az = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2));  // z0 z0 z1 z1
  *x = _mm_shuffle_ps(a, bc, _MM_SHUFFLE(2, 0, 3, 0));
  *y = _mm_shuffle_ps(ay, bc, _MM_SHUFFLE(3, 1, 2, 0));
  *z = _mm_shuffle_ps(az, c, _MM_SHUFFLE(3, 0, 2, 0));
}

// Half h (0 or 1) of the lanes: four singles or four 32-bit integers. Of
// four lanes the only half is the whole.
inline __m128 Half(__m128 v, int /*h*/) { return v; }
inline __m128i Half(__m128i v, int /*h*/) { return v; }

#if defined(__AVX512F__)
}  // namespace
#include <immintrin.h>
namespace {

// Rays i .. i + count - 1, count 8 or 4 (the set's last four rays, which
// leave the upper half 0).
inline void LoadDirections(const Point3* p, int count, __m256* x, __m256* y, __m256* z) {
  __m128 x0, y0, z0, x1 = _mm_setzero_ps(), y1 = _mm_setzero_ps(), z1 = _mm_setzero_ps();
  LoadDirections(p, 4, &x0, &y0, &z0);
  if (count > 4) LoadDirections(p + 4, 4, &x1, &y1, &z1);
  *x = _mm256_set_m128(x1, x0);
  *y = _mm256_set_m128(y1, y0);
  *z = _mm256_set_m128(z1, z0);
}

inline __m128 Half(__m256 v, int h) { return h == 0 ? _mm256_castps256_ps128(v) : _mm256_extractf128_ps(v, 1); }
inline __m128i Half(__m256i v, int h) {
  return h == 0 ? _mm256_castsi256_si128(v) : _mm256_extracti128_si256(v, 1);
}
#endif

// Four BeamEnd records (colour, x, y) from the lanes.
inline void StoreBeams(BeamEnd* out, __m128i colour, __m128 x, __m128 y) {
  const __m128 c = _mm_castsi128_ps(colour);  // only moved, never computed with
  const __m128 cx01 = _mm_unpacklo_ps(c, x);                               // c0 x0 c1 x1
  const __m128 cx23 = _mm_unpackhi_ps(c, x);                               // c2 x2 c3 x3
  const __m128 yc01 = _mm_unpacklo_ps(y, c);                               // y0 c0 y1 c1
  const __m128 yc23 = _mm_unpackhi_ps(y, c);                               // y2 c2 y3 c3
  const __m128 xy1 = _mm_shuffle_ps(cx01, yc01, _MM_SHUFFLE(2, 2, 3, 3));  // x1 x1 y1 y1
  const __m128 xy3 = _mm_shuffle_ps(cx23, yc23, _MM_SHUFFLE(2, 2, 3, 3));  // x3 x3 y3 y3
  float* f = reinterpret_cast<float*>(out);
  _mm_storeu_ps(f, _mm_shuffle_ps(cx01, yc01, _MM_SHUFFLE(3, 0, 1, 0)));     // c0 x0 y0 c1
  _mm_storeu_ps(f + 4, _mm_shuffle_ps(xy1, cx23, _MM_SHUFFLE(1, 0, 2, 0)));  // x1 y1 c2 x2
  _mm_storeu_ps(f + 8, _mm_shuffle_ps(yc23, xy3, _MM_SHUFFLE(2, 0, 3, 0)));  // y2 c3 x3 y3
}

// TruncCoord on four singles (widening a single to double is exact, so
// the twin's result is the single's). NaN becomes +0 first; max and min
// then clamp as the twin's two comparisons do (a value equal to a limit is
// the limit either way), and the conversion truncates toward zero.
inline __m128i TruncCoords(__m128 v) {
  const __m128 limit = _mm_set1_ps(static_cast<float>(kCoordLimit));
  v = _mm_and_ps(v, _mm_cmpord_ps(v, v));
  v = _mm_min_ps(_mm_max_ps(v, _mm_sub_ps(_mm_setzero_ps(), limit)), limit);
  return _mm_cvttps_epi32(v);
}

// Lanes with lowest <= v <= highest.
inline __m128i WithinRange(__m128i v, int32_t lowest, int32_t highest) {
  const __m128i below = _mm_cmpgt_epi32(_mm_set1_epi32(lowest), v);
  const __m128i above = _mm_cmpgt_epi32(v, _mm_set1_epi32(highest));
  return _mm_andnot_si128(_mm_or_si128(below, above), _mm_set1_epi32(-1));
}

// The rays are taken in blocks of 64, in three passes over each block:
// RotateRays (the rotation and the two divisions), ProjectRays (the plane
// test, the projections and the beam list), then ListRays (the clipped
// lines, the logo and the pass list). Each pass is short enough for the
// processor to overlap the work of many groups of rays, where one pass
// doing everything would wait on each group's long chain of dependent
// steps. A block's values between the passes stay in the first-level cache.
// The last block holds 28 rays: with eight lanes its last group is a half.
constexpr int kBlockRays = 64;
static_assert(kBlockRays % 8 == 0);

// The rays of the group at i, 4 or L::kLanes.
template <typename L>
inline int GroupRays(int i, int end) {
  return end - i < L::kLanes ? end - i : L::kLanes;
}

template <typename L>
struct RayGroup {
  typename L::V rx, ry;      // the rotated direction's x and y, each a single
  typename L::V q;           // its squared length
  typename L::V t;           // the plane factor
  typename L::V k;           // the far point's scale
  typename L::S beamX, beamY;
  typename L::S farX, farY;  // the far point on the screen
  // The logo byte under a tested crossing, 0 where none is tested.
  alignas(16) int32_t lookAt[L::kLanes];
};

// Pass 1: rays first .. end - 1 rotated, into groups[0 ..].
template <typename L>
inline void RotateRays(const SceneRays& frame, int first, int end, RayGroup<L>* groups) {
  using V = typename L::V;
  const Rotation& m = frame.m;
  const V r00 = L::Set(m.r00), r01 = L::Set(m.r01), r02 = L::Set(m.r02);
  const V r10 = L::Set(m.r10), r11 = L::Set(m.r11), r12 = L::Set(m.r12);
  const V r20 = L::Set(m.r20), r21 = L::Set(m.r21), r22 = L::Set(m.r22);
  const V lz = L::Set(frame.lightZ);
  const V signBit = L::Set(-0.0);
  const V eye = L::Set(kEyeDistance);
  for (int i = first; i < end; i += L::kLanes) {
    RayGroup<L>& g = groups[(i - first) / L::kLanes];
    typename L::S x, y, z;
    LoadDirections(&g_rayDir[i], GroupRays<L>(i, end), &x, &y, &z);
    const V dx = L::Widen(x);
    const V dy = L::Widen(y);
    const V dz = L::Widen(z);
    // Each sum: the y term plus the z term, then plus the x term.
    const V rxd = L::Add(L::Add(L::Mul(r01, dy), L::Mul(r02, dz)), L::Mul(r00, dx));
    const V ryd = L::Add(L::Add(L::Mul(r11, dy), L::Mul(r12, dz)), L::Mul(r10, dx));
    const V rzd = L::Add(L::Add(L::Mul(r21, dy), L::Mul(r22, dz)), L::Mul(r20, dx));
    // rx, ry and rz are singles: rounded, then widened again for use.
    const V rx = L::Widen(L::Narrow(rxd));
    const V ry = L::Widen(L::Narrow(ryd));
    const V rz = L::Widen(L::Narrow(rzd));
    g.rx = rx;
    g.ry = ry;
    g.q = L::Add(L::Add(L::Mul(rzd, rz), L::Mul(ry, ry)), L::Mul(rx, rx));
    g.t = L::Xor(L::Div(lz, rz), signBit);
    // No lane's depth is -0 (a sum with 1000 is -0 only when both are), so
    // the division gives the +infinity the twin substitutes for depth 0.
    g.k = L::Div(eye, L::Add(L::Add(lz, rz), eye));
  }
}

// Pass 2: the plane test and the projections of rays first .. end - 1;
// their beam ends written to g_beamEnds, the rest kept in groups.
template <typename L>
inline void ProjectRays(const SceneRays& frame, int first, int end, RayGroup<L>* groups) {
  using V = typename L::V;
  using M = typename L::M;
  const V lx = L::Set(frame.lightX);
  const V ly = L::Set(frame.lightY);
  const V zero = L::Set(0.0);
  const V maxPlaneFactor = L::Set(kMaxPlaneFactor);
  const V centreX = L::Set(kScreenCentreX);
  const V centreY = L::Set(kScreenCentreY);
  // trunc(v) + 161 lies in 0..319 exactly when -162 < v < 159, and
  // trunc(v) + 121 in 96..141 exactly when -26 < v < 21 (trunc rounds
  // toward zero).
  const V columnLow = L::Set(-kLogoColumnOffset - 1);
  const V columnHigh = L::Set(kLogoRowLength - kLogoColumnOffset);
  const V rowLow = L::Set(kLogoFirstTestedRow - kLogoRowOffset - 1);
  const V rowHigh = L::Set(kLogoLastTestedRow + 1 - kLogoRowOffset);
  for (int i = first; i < end; i += L::kLanes) {
    RayGroup<L>& g = groups[(i - first) / L::kLanes];
    const V rx = g.rx, ry = g.ry, q = g.q, t = g.t, k = g.k;
    // The plane test. Where rz is 0, t is infinite or NaN and fails the
    // range test, so the twin's rz != 0 test needs no lane of its own.
    const V planeT = L::Widen(L::Narrow(t));
    const M inRange = L::Both(L::Greater(t, zero), L::Less(t, maxPlaneFactor));
    const M crosses = L::Both(L::Less(L::Mul(L::Mul(t, planeT), q), q), L::Greater(planeT, zero));
    const M cut = L::Both(inRange, crosses);

    // The far point (the end of an uncut beam, the far end of a pass) on
    // the screen.
    const V farX = L::Add(lx, rx);
    const V farY = L::Widen(L::Narrow(L::Add(ly, ry)));
    const V kSingle = L::Widen(L::Narrow(k));
    const V farScreenX = L::Add(L::Mul(farX, k), centreX);
    const V farScreenY = L::Add(L::Mul(kSingle, farY), centreY);

    // The crossing point of a cut ray lies on the plane z = 0, where the
    // scale is 1000 / (0 + 1000) = 1 exactly in double and in single, and
    // multiplying by 1 changes no value: its projection needs no division.
    const V crossX = L::Add(lx, L::Mul(planeT, rx));
    const V crossY = L::Widen(L::Narrow(L::Add(ly, L::Mul(planeT, ry))));
    const V crossScreenX = L::Add(crossX, centreX);
    const V crossScreenY = L::Add(crossY, centreY);

    g.beamX = L::Narrow(L::Blend(farScreenX, crossScreenX, cut));
    g.beamY = L::Narrow(L::Blend(farScreenY, crossScreenY, cut));
    g.farX = L::Narrow(farScreenX);
    g.farY = L::Narrow(farScreenY);

    // The logo is looked up only for cut rays whose crossing lies in the
    // tested band. TruncCoord takes NaN for 0: a NaN crossing is looked
    // up at column 161 or row 121. Within the band the truncations need
    // no clamp.
    const V lookX = L::Keep(crossX, L::Ordered(crossX));
    const V lookY = L::Keep(crossY, L::Ordered(crossY));
    const M band = L::Both(L::Both(L::Greater(lookX, columnLow), L::Less(lookX, columnHigh)),
                           L::Both(L::Greater(lookY, rowLow), L::Less(lookY, rowHigh)));
    const auto tested = L::NarrowMask(L::Both(cut, band));
    const auto columns = L::Truncate(lookX);
    const auto rows = L::Truncate(lookY);
    for (int h = 0; h < GroupRays<L>(i, end) / 4; ++h) {
      const __m128i colour = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&g_rayColour[i + 4 * h]));
      StoreBeams(&g_beamEnds[i + 4 * h], colour, Half(g.beamX, h), Half(g.beamY, h));
      const __m128i column = _mm_add_epi32(Half(columns, h), _mm_set1_epi32(kLogoColumnOffset));
      const __m128i row = _mm_add_epi32(Half(rows, h), _mm_set1_epi32(kLogoRowOffset));
      const __m128i at = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(row, 8), _mm_slli_epi32(row, 6)), column);
      // A tested position is at least row 96's first: 0 marks untested.
      _mm_store_si128(reinterpret_cast<__m128i*>(&g.lookAt[4 * h]), _mm_and_si128(at, Half(tested, h)));
    }
  }
}

// Where ListRays writes: the beam lines (null: none), accepted as they are
// from the front, to be clipped from the back, and the pass list.
struct RayLists {
  ClippedLine* lines;
  ClippedLine* front;
  ClippedLine* back;
  PassSegment* nextPass;
  ClipRect w;           // the clip window, read once per frame
  int directLanes;      // 0xF where beams with inside ends are lines as they are, else 0
  __m128i lightPoint;   // the light's column and row, twice
};

// Pass 3: the beam lines, the logo lookups and the pass segments of rays
// first .. end - 1, four at a time.
template <typename L>
inline void ListRays(const uint8_t* logo, int first, int end, const RayGroup<L>* groups, RayLists& out) {
  // Locals, so that the stores into the lists cannot be taken to change them.
  const ClipRect w = out.w;
  const int directLanes = out.directLanes;
  const __m128i lightPoint = out.lightPoint;
  ClippedLine* front = out.front;
  ClippedLine* back = out.back;
  PassSegment* nextPass = out.nextPass;
  for (int i = first; i < end; i += 4) {
    const RayGroup<L>& g = groups[(i - first) / L::kLanes];
    const int h = (i - first) % L::kLanes / 4;
    const __m128 beamX = Half(g.beamX, h);
    const __m128 beamY = Half(g.beamY, h);
    if (out.lines != nullptr) {
      const __m128i endX = TruncCoords(beamX);
      const __m128i endY = TruncCoords(beamY);
      const __m128i inside = _mm_and_si128(WithinRange(endX, w.xmin, w.xmax), WithinRange(endY, w.ymin, w.ymax));
      const int directEnds = _mm_movemask_ps(_mm_castsi128_ps(inside)) & directLanes;
      const __m128i ends01 = _mm_unpacklo_epi32(endX, endY);  // x0 y0 x1 y1
      const __m128i ends23 = _mm_unpackhi_epi32(endX, endY);  // x2 y2 x3 y3
      const __m128i points[4] = {_mm_unpacklo_epi64(lightPoint, ends01), _mm_unpackhi_epi64(lightPoint, ends01),
                                 _mm_unpacklo_epi64(lightPoint, ends23), _mm_unpackhi_epi64(lightPoint, ends23)};
      // Each line is written at both free slots and counted at one. The
      // slots never cross: front and back hold exactly the lines so far,
      // so only the last line can find them equal, and both copies are
      // alike.
      for (int lane = 0; lane < 4; ++lane) {
        const int isDirect = (directEnds >> lane) & 1;
        const uint32_t c = g_rayColour[i + lane];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(front), points[lane]);
        front->colour = c;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(back), points[lane]);
        back->colour = c;
        front += isDirect;
        back -= isDirect ^ 1;
      }
    }

    if (logo == nullptr) continue;
    // Untested lanes read byte 0 (within the logo too) and are masked off.
    const int32_t* lookAt = &g.lookAt[4 * h];
    const uint32_t bytes = uint32_t{logo[lookAt[0]]} | uint32_t{logo[lookAt[1]]} << 8 |
                           uint32_t{logo[lookAt[2]]} << 16 | uint32_t{logo[lookAt[3]]} << 24;
    const __m128i zeroBytes = _mm_setzero_si128();
    const int holes = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), zeroBytes)) & 0xF;
    const __m128i looked = _mm_load_si128(reinterpret_cast<const __m128i*>(lookAt));
    const int tested = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(looked, zeroBytes))) ^ 0xF;
    const int passes = holes & tested;

    // Pass segments in ray order: every lane's record is written at the
    // next free slot (at most the ray's own index), only passes are
    // counted.
    __m128 farX = Half(g.farX, h), farY = Half(g.farY, h), crossX = beamX, crossY = beamY;
    _MM_TRANSPOSE4_PS(farX, farY, crossX, crossY);
    const __m128 records[4] = {farX, farY, crossX, crossY};  // one lane's farX farY crossX crossY each
    for (int lane = 0; lane < 4; ++lane) {
      nextPass->colour = g_rayColour[i + lane];
      _mm_storeu_ps(&nextPass->farX, records[lane]);
      nextPass += (passes >> lane) & 1;
    }
  }
  out.front = front;
  out.back = back;
  out.nextPass = nextPass;
}

// ClipOutsideEndsSse2 or ClipOutsideEndsAvx2 (raster/clip_line.h).
using ClipOutsideEndsFunction = void (*)(ClippedLine* lines, int count);

template <typename L>
int TraceRaysVector(const SceneRays& frame, ClipOutsideEndsFunction clipOutsideEnds) {
  static RayGroup<L> groups[kBlockRays / L::kLanes];

  // With the light inside a clip window of valid brush positions, a beam
  // whose end is inside too is one ClipLineForBatch accepts as it is, and
  // one whose end is outside is clipped by clipOutsideEnds. Such direct
  // lines fill the list from the front, the ones to clip from the back; in
  // any other window ClipLineForBatch takes all of them.
  RayLists out;
  out.w = g_clipRect;
  const ClipRect& w = out.w;
  ClippedLine* const lines = frame.beamLines;
  const bool direct =
      lines != nullptr && InsideClipRect(frame.lightColumn, frame.lightRow, w) && ClipRectHoldsBrush(w);
  out.lines = lines;
  out.directLanes = direct ? 0xF : 0;
  out.lightPoint = _mm_setr_epi32(frame.lightColumn, frame.lightRow, frame.lightColumn, frame.lightRow);
  out.front = lines;
  out.back = lines + (kRayCount - 1);
  out.nextPass = g_passSegments;

  for (int block = 0; block < kRayCount; block += kBlockRays) {
    const int blockEnd = block + kBlockRays < kRayCount ? block + kBlockRays : kRayCount;
    RotateRays<L>(frame, block, blockEnd, groups);
    ProjectRays<L>(frame, block, blockEnd, groups);
    ListRays<L>(frame.logo, block, blockEnd, groups, out);
  }
  g_beamCount = kRayCount;
  g_passCount = static_cast<int>(out.nextPass - g_passSegments);

  if (lines == nullptr) return 0;
  ClippedLine* const clipFirst = out.back + 1;
  const int clipCount = static_cast<int>(lines + kRayCount - clipFirst);
  if (direct) {
    // The two parts meet: every beam is a line.
    clipOutsideEnds(clipFirst, clipCount);
    return kRayCount;
  }
  int lineCount = 0;
  for (ClippedLine* line = clipFirst; line < lines + kRayCount; ++line) {
    // Written at most where it is read: lineCount never passes the line.
    const ClippedLine l = *line;
    lineCount += ClipLineForBatch(l.x1, l.y1, l.x2, l.y2, l.colour, &lines[lineCount]);
  }
  return lineCount;
}

// The clipped pass segments, crossing point to far point, as the scalar
// twin's loop of ClipLineForBatch makes them (in another order). Segments
// with both ends inside a clip window of valid brush positions are lines as
// they are and fill the list from the front; those that start inside and
// end outside fill it from the back and are clipped by clipOutsideEnds;
// any other is left to ClipLineForBatch. (Four at a time, whatever lane
// count the trace has.)
template <typename L>
int ClipPassesVector(ClippedLine* lines, ClipOutsideEndsFunction clipOutsideEnds) {
  static int others[kRayCount];
  const ClipRect w = g_clipRect;
  const int count = g_passCount;
  const int fastLanes = ClipRectHoldsBrush(w) ? 0xF : 0;
  ClippedLine* front = lines;
  ClippedLine* back = lines + (kRayCount - 1);
  int* nextOther = others;
  // The last group may run past count, never past the list: count is at
  // most kRayCount, a multiple of four.
  for (int i = 0; i < count; i += 4) {
    // One segment's farX farY crossX crossY each; transposed, one field of
    // the four segments each.
    __m128 farX = _mm_loadu_ps(&g_passSegments[i].farX);
    __m128 farY = _mm_loadu_ps(&g_passSegments[i + 1].farX);
    __m128 crossX = _mm_loadu_ps(&g_passSegments[i + 2].farX);
    __m128 crossY = _mm_loadu_ps(&g_passSegments[i + 3].farX);
    _MM_TRANSPOSE4_PS(farX, farY, crossX, crossY);
    const __m128i x1 = TruncCoords(crossX);
    const __m128i y1 = TruncCoords(crossY);
    const __m128i x2 = TruncCoords(farX);
    const __m128i y2 = TruncCoords(farY);
    const int startInside =
        _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(WithinRange(x1, w.xmin, w.xmax), WithinRange(y1, w.ymin, w.ymax))));
    const int endInside =
        _mm_movemask_ps(_mm_castsi128_ps(_mm_and_si128(WithinRange(x2, w.xmin, w.xmax), WithinRange(y2, w.ymin, w.ymax))));
    const int valid = count - i >= 4 ? 0xF : (1 << (count - i)) - 1;
    const int direct = valid & fastLanes & startInside & endInside;
    const int toClip = valid & fastLanes & startInside & ~endInside;
    const int other = valid & ~(direct | toClip);
    const __m128i starts01 = _mm_unpacklo_epi32(x1, y1);  // x1a y1a x1b y1b
    const __m128i starts23 = _mm_unpackhi_epi32(x1, y1);
    const __m128i ends01 = _mm_unpacklo_epi32(x2, y2);
    const __m128i ends23 = _mm_unpackhi_epi32(x2, y2);
    const __m128i points[4] = {_mm_unpacklo_epi64(starts01, ends01), _mm_unpackhi_epi64(starts01, ends01),
                               _mm_unpacklo_epi64(starts23, ends23), _mm_unpackhi_epi64(starts23, ends23)};
    // Each lane is written once: to the back when it is to be clipped,
    // else to the front, where only a direct line is counted. A counted
    // lane always finds its slot free (front and back hold fewer lines than
    // the list has room for), and so does an uncounted one at the front.
    for (int lane = 0; lane < 4; ++lane) {
      const int isDirect = (direct >> lane) & 1;
      const int isToClip = (toClip >> lane) & 1;
      ClippedLine* slot = isToClip != 0 ? back : front;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(slot), points[lane]);
      slot->colour = g_passSegments[i + lane].colour;
      front += isDirect;
      back -= isToClip;
      *nextOther = i + lane;
      nextOther += (other >> lane) & 1;
    }
  }
  ClippedLine* const clipFirst = back + 1;
  const int clipCount = static_cast<int>(lines + kRayCount - clipFirst);
  clipOutsideEnds(clipFirst, clipCount);
  int lineCount = static_cast<int>(front - lines);
  for (int n = 0; n < clipCount; ++n) lines[lineCount++] = clipFirst[n];  // forward: the copy only moves down
  for (const int* k = others; k < nextOther; ++k) {
    const PassSegment& pass = g_passSegments[*k];
    lineCount += ClipLineForBatch(TruncCoord(pass.crossX), TruncCoord(pass.crossY), TruncCoord(pass.farX),
                                  TruncCoord(pass.farY), pass.colour, &lines[lineCount]);
  }
  return lineCount;
}

}  // namespace
