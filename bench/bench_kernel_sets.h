// What the benchmark files share: the benchmarks registered per kernel set,
// the set everything is compared against and the times and sizes measured.
#pragma once
#include <benchmark/benchmark.h>

#include "effect/kernel_sets.h"

// The straightforward packed design (one packed add per brush row and
// position): the peer every other set is measured against.
constexpr int kPeerSet = kKernelSetStraight;

// Elapsed times of the whole-frame benchmarks; 23,000 and 60,000 ms are
// the heaviest frames.
constexpr int kFrameTimes[] = {0, 8000, 23000, 40000, 60000};

// A repeated frame finds the same cache lines warm and the same branches
// learnt every time; a sequence of consecutive frames around each heavy time,
// kCycledFrameCount of them kCycledFrameStepMs apart (a 60 Hz display's
// frames), one after another as the demo draws them, does not.
constexpr int kCycledCentres[] = {23000, 60000};
constexpr int kCycledFrameCount = 60;
constexpr int kCycledFrameStepMs = 16;

// The client areas the present path is measured into: the frame 1:1, twice
// its size and a full HD display.
struct PresentSize {
  int width, height;
};
constexpr PresentSize kPresentSizes[] = {{320, 240}, {640, 480}, {1920, 1080}};

// Registers BM_Frame/<set name>/<ms> for every set and time, and
// BM_CycledFrames/<set name>/<centre ms> for every set and centre.
void RegisterFrameBenchmarks();
// Registers BM_Brush/<set name> and BM_Resolve/<set name> for every set,
// and BM_ResolveBaseline/memcpy_memset.
void RegisterRasterBenchmarks();
// Registers BM_PresentBaseline/memcpy and the surface writes of a full-screen
// present: BM_PresentCopyBlock, BM_PresentCopyRows, BM_PresentConvert555;
// where the platform layer is built, also BM_Present/<width>x<height>,
// BM_PresentEnlarged/<width>x<height> and BM_PresentDrawDib/<width>x<height>.
void RegisterPresentBenchmarks();
