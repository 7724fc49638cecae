#include "effect/scene_path.h"

#include "effect/scene_stamp.h"
#include "raster/cpu_features.h"
#include "raster/packed_target.h"

namespace {

using StampLogoFunction = void (*)(uint32_t* pixels, const uint8_t* logo);

struct ScenePathEntry {
  TraceRaysFunction trace;
  ClipPassesFunction clip;
  StampLogoFunction stamp;
  const char* name;
};

// In the order of ScenePath.
constexpr ScenePathEntry kScenePaths[kScenePathCount] = {
    {TraceRaysScalar, ClipPassesScalar, StampLogoScalar, "scalar"},
    {TraceRaysSse2, ClipPassesSse2, StampLogoScalar, "sse2"},  // the compiler vectorises the plain stamp with SSE2
    {TraceRaysAvx2, ClipPassesAvx2, StampLogoAvx2, "avx2"},
};

int ChooseAndTrace(const SceneRays& frame);
int ChooseAndClip(ClippedLine* lines);
void ChooseAndStamp(uint32_t* pixels, const uint8_t* logo);

// Until the first frame asks, the pointers lead to the choice.
constinit TraceRaysFunction g_traceRaysImpl = ChooseAndTrace;
// constinit rules out a run-time initialiser, so a call made during static initialisation already
// finds a usable pointer.
constinit ClipPassesFunction g_clipPassesImpl = ChooseAndClip;
constinit StampLogoFunction g_stampLogoImpl = ChooseAndStamp;
constinit int g_scenePath = -1;  // not chosen yet

void ChooseBest() {
  // Tries 2, then 1; the first available path wins.
  for (int path = kScenePathCount - 1; path > kScenePathScalar; --path) {
    if (SelectScenePath(path)) return;
  }
  SelectScenePath(kScenePathScalar);
}

int ChooseAndTrace(const SceneRays& frame) {
  ChooseBest();
  // The pointer no longer leads here: the scalar fallback cannot be refused, so ChooseBest has
  // replaced it and this call does not recurse.
  return g_traceRaysImpl(frame);
}

int ChooseAndClip(ClippedLine* lines) {
  ChooseBest();
  return g_clipPassesImpl(lines);
}

void ChooseAndStamp(uint32_t* pixels, const uint8_t* logo) {
  ChooseBest();
  g_stampLogoImpl(pixels, logo);
}

}  // namespace

int ScenePathAvailable(int path) {
  switch (path) {
    case kScenePathScalar: return 1;
#if defined(LIGHTSOURCE_PACKED_SSE2)
    case kScenePathSse2: return 1;
#endif
    case kScenePathAvx2: return CpuSupportsAvx2();
    default: return 0;
  }
}

int SelectScenePath(int path) {
  // Also the bounds check for the table: -1 or 3 reaches the default case and returns before
  // indexing.
  if (ScenePathAvailable(path) == 0) return 0;
  g_traceRaysImpl = kScenePaths[path].trace;
  g_clipPassesImpl = kScenePaths[path].clip;
  g_stampLogoImpl = kScenePaths[path].stamp;
  g_scenePath = path;
  return 1;
}

void SelectBestScenePath() { ChooseBest(); }

int CurrentScenePath() {
  // Asking before the first frame makes the choice, so -1 is never returned.
  if (g_scenePath < 0) ChooseBest();
  return g_scenePath;
}

int TraceRays(const SceneRays& frame) { return g_traceRaysImpl(frame); }
int ClipPasses(ClippedLine* lines) { return g_clipPassesImpl(lines); }
void StampLogo(uint32_t* pixels, const uint8_t* logo) { g_stampLogoImpl(pixels, logo); }

const char* ScenePathName(int path) {
  if (path < 0 || path >= kScenePathCount) return "unknown";
  return kScenePaths[path].name;
}
