/*
 * Allocates and frees the two frames on 64-byte boundaries and holds the global pointers to them.
 * Both pointers start null, and creating or releasing a frame leaves them untouched, so the caller
 * has to set and clear them.
 */
#include "raster/pixel_frames.h"

#include <cstdlib>
#include <cstring>
#if defined(_WIN32)
#include <malloc.h>
#endif

AccumFrame* g_accumFrame = nullptr;
ScreenFrame* g_screenFrame = nullptr;

namespace {

constexpr size_t kFrameAlignment = 64;

void* AllocateAligned(size_t size) {
#if defined(_WIN32)
  return _aligned_malloc(size, kFrameAlignment);
#else
  // Both frame sizes are multiples of the alignment, as aligned_alloc needs.
  static_assert(sizeof(AccumFrame) % kFrameAlignment == 0);
  static_assert(sizeof(ScreenFrame) % kFrameAlignment == 0);
  return std::aligned_alloc(kFrameAlignment, size);
#endif
}

// Blocks from _aligned_malloc must go back through _aligned_free, since plain free would corrupt
// the heap. Null is accepted on either branch.
void FreeAligned(void* p) {
#if defined(_WIN32)
  _aligned_free(p);
#else
  std::free(p);
#endif
}

}  // namespace

AccumFrame* CreateAccumFrame() {
  void* memory = AllocateAligned(sizeof(AccumFrame));
  if (memory == nullptr) return nullptr;
  // Clears the overhang words as well as the picture.
  std::memset(memory, 0, sizeof(AccumFrame));
  return static_cast<AccumFrame*>(memory);
}

ScreenFrame* CreateScreenFrame() {
  void* memory = AllocateAligned(sizeof(ScreenFrame));
  if (memory == nullptr) return nullptr;
  // Never shown before the first resolve, but never left undefined either.
  std::memset(memory, 0, sizeof(ScreenFrame));
  return static_cast<ScreenFrame*>(memory);
}

void ReleaseAccumFrame(AccumFrame* frame) { FreeAligned(frame); }
void ReleaseScreenFrame(ScreenFrame* frame) { FreeAligned(frame); }
