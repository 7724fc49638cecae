// The two frames of the effect: the 32-bit AccumFrame that light is added
// into, and the 16-bit RGB565 ScreenFrame that is shown.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;  // 76,800

// Words after the last row that the vector row kernels may add zeros to: they
// add whole chunks of sums, and a chunk that starts near the end of a row
// reaches past it (see AddRowChunk). They stay zero.
constexpr int kAccumOverhang = 336;

// 320 x 240 pixel words 0x00RRGGBB, rows top to bottom, 1,280 bytes a row.
// In memory each word is blue, green, red and a zero byte.
struct AccumFrame {
  uint32_t pixels[kFramePixels];
  uint32_t overhang[kAccumOverhang];  // not part of the picture; always zero
};

// 320 x 240 RGB565 words (red 15..11, green 10..5, blue 4..0), rows top to
// bottom, 640 bytes a row.
struct ScreenFrame {
  uint16_t pixels[kFramePixels];
};

static_assert(sizeof(AccumFrame) == 307200 + kAccumOverhang * 4);
static_assert(sizeof(ScreenFrame) == 153600);

// The frames DrawLine draws into and the frame loop resolves into; set by
// whoever creates the frames.
extern AccumFrame* g_accumFrame;
extern ScreenFrame* g_screenFrame;

// Frames live on the C heap, 64-byte aligned so that packed loads and stores
// never split a cache line. The AccumFrame comes back all zero.
AccumFrame* CreateAccumFrame();
ScreenFrame* CreateScreenFrame();
void ReleaseAccumFrame(AccumFrame* frame);
void ReleaseScreenFrame(ScreenFrame* frame);
