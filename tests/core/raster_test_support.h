// Helpers shared by the raster tests: a deterministic random source, frames
// that release themselves, and an AccumFrame installed as g_accumFrame for
// the length of a test.
#pragma once
#include <cstdint>
#include <memory>

#include "raster/pixel_frames.h"

// SplitMix64: the same sequence on every platform and standard library.
class TestRandom {
 public:
  explicit TestRandom(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t Bits() { return static_cast<uint32_t>(Next() >> 32); }
  // An integer in [lo, hi]; the modulo bias does not matter here.
  int32_t Between(int32_t lo, int32_t hi) {
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return static_cast<int32_t>(lo + static_cast<int64_t>(Next() % span));
  }

 private:
  uint64_t state_;
};

// Frames that release themselves.
struct FrameDeleter {
  void operator()(AccumFrame* frame) const { ReleaseAccumFrame(frame); }
  void operator()(ScreenFrame* frame) const { ReleaseScreenFrame(frame); }
};
using AccumFramePtr = std::unique_ptr<AccumFrame, FrameDeleter>;
using ScreenFramePtr = std::unique_ptr<ScreenFrame, FrameDeleter>;

// Makes g_accumFrame refer to a given frame until the end of scope.
class ScopedAccumTarget {
 public:
  explicit ScopedAccumTarget(AccumFrame* frame) : previous_(g_accumFrame) { g_accumFrame = frame; }
  ~ScopedAccumTarget() { g_accumFrame = previous_; }
  ScopedAccumTarget(const ScopedAccumTarget&) = delete;
  ScopedAccumTarget& operator=(const ScopedAccumTarget&) = delete;

 private:
  AccumFrame* previous_;
};

// A zeroed AccumFrame that g_accumFrame refers to until the end of scope.
class InstalledAccumFrame {
 public:
  InstalledAccumFrame() : frame_(CreateAccumFrame()), target_(frame_) {}
  ~InstalledAccumFrame() { ReleaseAccumFrame(frame_); }
  InstalledAccumFrame(const InstalledAccumFrame&) = delete;
  InstalledAccumFrame& operator=(const InstalledAccumFrame&) = delete;

  AccumFrame* Frame() const { return frame_; }
  uint32_t& At(int x, int y) const { return frame_->pixels[y * kFrameWidth + x]; }

 private:
  AccumFrame* frame_;
  ScopedAccumTarget target_;
};
