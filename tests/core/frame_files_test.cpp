// The raw files' bytes: the block copies give exactly the word-by-word
// little-endian bytes, without the AccumFrame's overhang, into buffers of
// any earlier size.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/pixel_frames.h"
#include "tools/frame_files.h"

namespace {

TEST(FrameFiles, BlockCopiesGiveTheWordByWordLittleEndianBytes) {
  AccumFrame* accum = CreateAccumFrame();
  ScreenFrame* screen = CreateScreenFrame();
  ASSERT_NE(accum, nullptr);
  ASSERT_NE(screen, nullptr);
  // Every byte position of a word sees varied values.
  for (int i = 0; i < kFramePixels; ++i) {
    accum->pixels[i] = (uint32_t(i) * 2654435761u) & 0x00FFFFFFu;
    screen->pixels[i] = static_cast<uint16_t>(uint32_t(i) * 40503u);
  }
  accum->pixels[0] = 0x00112233;
  screen->pixels[0] = 0xA1B2;
  // Buffers left larger, smaller and empty by an earlier frame.
  for (size_t before : {size_t(0), size_t(1000), size_t(400000)}) {
    SCOPED_TRACE(before);
    std::vector<uint8_t> copied(before, 0xEE), byWord;
    AccumRawBytes(*accum, &copied);
    AccumRawBytesByWord(*accum, &byWord);
    ASSERT_EQ(copied.size(), 307200u);
    EXPECT_TRUE(copied == byWord);
    EXPECT_EQ(copied[0], 0x33);
    EXPECT_EQ(copied[1], 0x22);
    EXPECT_EQ(copied[2], 0x11);
    EXPECT_EQ(copied[3], 0x00);

    copied.assign(before, 0xEE);
    ScreenRawBytes(*screen, &copied);
    ScreenRawBytesByWord(*screen, &byWord);
    ASSERT_EQ(copied.size(), 153600u);
    EXPECT_TRUE(copied == byWord);
    EXPECT_EQ(copied[0], 0xB2);
    EXPECT_EQ(copied[1], 0xA1);
  }
  ReleaseAccumFrame(accum);
  ReleaseScreenFrame(screen);
}

}  // namespace
