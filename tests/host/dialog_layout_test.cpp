// Dialog 103 in pixels: dialog units through the font's base units.
#include <gtest/gtest.h>

#include "platform/dialog_layout.h"
#include "resources/dialog_103.h"

namespace {

TEST(DialogLayout, UnitsRoundHalfAwayFromZero) {
  EXPECT_EQ(DialogUnitsToPixels(190, 6, 4), 285);
  EXPECT_EQ(DialogUnitsToPixels(110, 13, 8), 179);  // 178.75
  EXPECT_EQ(DialogUnitsToPixels(1, 6, 4), 2);       // 1.5
  EXPECT_EQ(DialogUnitsToPixels(1, 5, 4), 1);       // 1.25
  // -1 * 6 / 4 is -1.5; adding a half and rounding down would give -1, so negatives need their own
  // case.
  EXPECT_EQ(DialogUnitsToPixels(-1, 6, 4), -2);
  EXPECT_EQ(DialogUnitsToPixels(0, 7, 8), 0);
}

TEST(DialogLayout, BaseWidthFromTheLetters) {
  // The 52 letters 312 pixels wide: 6 on average.
  EXPECT_EQ(DialogBaseWidth(312), 6);
  // 338 / 52 is exactly 6.5, the smallest width that gives 7; 337 / 52 is about 6.48.
  EXPECT_EQ(DialogBaseWidth(338), 7);  // 13 / 2 rounded up
  EXPECT_EQ(DialogBaseWidth(337), 6);
}

TEST(DialogLayout, Dialog103AtOneFont) {
  DialogPixels pixels;
  // Horizontal values scale by 6 / 4 and vertical ones by 13 / 8.
  ASSERT_EQ(LayoutDialog(g_dialog103, 6, 13, &pixels), 1);
  EXPECT_EQ(pixels.clientWidth, 285);
  EXPECT_EQ(pixels.clientHeight, 179);
  // Must stop the test on a mismatch, since the loop below reads five controls.
  ASSERT_EQ(pixels.controlCount, 5);
  struct Expected {
    int x, y, width, height;
  };
  // The list box shows both roundings: width 111 * 6 / 4 = 166.5 gives 167, y 22 * 13 / 8 = 35.75
  // gives 36.
  const Expected expected[] = {
      {12, 16, 186, 148},  // group box: 8, 10, 124 x 91
      {21, 36, 167, 125},  // list box: 14, 22, 111 x 77
      {210, 112, 60, 23},  // Ok: 140, 69, 40 x 14
      {210, 140, 60, 23},  // Abbruch: 140, 86, 40 x 14
      {225, 52, 30, 29},   // picture: 150, 32, 20 x 18
  };
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(pixels.controls[i].x, expected[i].x) << i;
    EXPECT_EQ(pixels.controls[i].y, expected[i].y) << i;
    EXPECT_EQ(pixels.controls[i].width, expected[i].width) << i;
    EXPECT_EQ(pixels.controls[i].height, expected[i].height) << i;
  }
}

TEST(DialogLayout, TooManyControlsAreRefused) {
  // One entry over the limit, so the count set below still matches real, zeroed storage.
  DialogControl controls[kMaxDialogControls + 1] = {};
  // A copy, so the shared dialog data keeps its own controls and count.
  DialogTemplate large = g_dialog103;
  large.controls = controls;
  large.controlCount = kMaxDialogControls + 1;
  DialogPixels pixels;
  EXPECT_EQ(LayoutDialog(large, 6, 13, &pixels), 0);
}

}  // namespace
