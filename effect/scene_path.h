// Which twins of the scene's per-frame loops run: the plain ones (the
// reference) or vector ones, which give the same lists and frames.
// Chosen once, by CPU feature, at the first frame; SelectScenePath
// overrides that (tests and benchmarks compare them).
#pragma once
#include <cstdint>

#include "effect/scene_rays.h"

enum ScenePath {
  kScenePathScalar = 0,  // the reference
  kScenePathSse2 = 1,    // four rays per step in pairs of 128-bit double vectors (x86)
  kScenePathAvx2 = 2,    // four rays per step in 256-bit double vectors, the stamp eight pixels (x86-64 with AVX2)
  kScenePathCount
};

// 1 when the path can run on this processor, else 0.
int ScenePathAvailable(int path);
// 1 and switched when the path is available, else 0 and no change.
int SelectScenePath(int path);
// The fastest path this processor has (what the first frame chooses).
void SelectBestScenePath();
int CurrentScenePath();
const char* ScenePathName(int path);

// The chosen twins of TraceRays* and ClipPasses* (scene_rays.h) and
// StampLogo* (scene_stamp.h).
int TraceRays(const SceneRays& frame);
int ClipPasses(ClippedLine* lines);
void StampLogo(uint32_t* pixels, const uint8_t* logo);
