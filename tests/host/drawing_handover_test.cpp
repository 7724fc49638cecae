// The drawing hand-over between a presenting thread and the showing thread:
// the taker only ever sees whole drawings, in the order they were put, and
// always ends up with the newest one.
#include <gtest/gtest.h>

#include <thread>

#include "platform/drawing_handover.h"

namespace {

constexpr int kDrawings = 3000;
constexpr int kWidth = 64;
constexpr int kRows = 16;
constexpr int kBytes = kWidth * 2 * kRows;  // 16-bit pixels

DibDraw DrawOf(const uint8_t* bits, int number) {
  DibDraw draw = {};
  draw.format = {kWidth, kRows, 1, kWidth * 2};
  draw.bits = bits;
  draw.scanCount = kRows;
  draw.destX = number;  // the drawing's number travels in it too
  return draw;
}

TEST(DrawingHandover, TakerSeesWholeDrawingsInOrderAndTheNewestLast) {
  DrawingHandover handover;
  std::thread putter([&handover] {
    std::vector<uint8_t> pixels(kBytes);
    for (int n = 1; n <= kDrawings; ++n) {
      std::fill(pixels.begin(), pixels.end(), uint8_t(n));
      ASSERT_EQ(PutDrawing(handover, DrawOf(pixels.data(), n)), 1);
    }
  });
  int last = 0, taken = 0;
  while (last < kDrawings) {
    const DibDraw* draw = TakeDrawing(handover);
    if (draw == nullptr) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_GT(draw->destX, last) << "older than one already taken";
    last = draw->destX;
    ++taken;
    const uint8_t expected = uint8_t(last);
    for (int i = 0; i < kBytes; ++i) ASSERT_EQ(draw->bits[i], expected) << "torn drawing";
  }
  putter.join();
  EXPECT_EQ(TakeDrawing(handover), nullptr) << "nothing new after the newest";
  EXPECT_GE(taken, 1);
}

TEST(DrawingHandover, DropsDrawingsTooLargeToCopy) {
  DrawingHandover handover;
  uint8_t pixel[4] = {};
  DibDraw draw = DrawOf(pixel, 1);
  draw.scanCount = int(kHandoverMaxBytes / draw.format.stride) + 1;
  EXPECT_EQ(PutDrawing(handover, draw), 0);
  EXPECT_EQ(TakeDrawing(handover), nullptr);
}

}  // namespace
