// Icon 101 and cursor 102: what they must be, and the files of the Windows
// build, which must be exactly what the generator writes from the same rows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "resources/resources.h"
#include "resources/win_resource_files.h"

namespace {

// A file that cannot be opened gives an empty vector, which the comparison with the encoded bytes
// then reports as a difference.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

TEST(Resources, CursorIsEntirelyTransparent) {
  const CursorResource* cursor = FindCursorResource(102);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->width, 32);
  EXPECT_EQ(cursor->height, 32);
  EXPECT_EQ(cursor->hotX, 0);
  EXPECT_EQ(cursor->hotY, 0);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Both start at the opposite of what is expected, so a CursorPixel that left them unset
      // would fail.
      int andBit = 0, xorBit = 1;
      CursorPixel(*cursor, x, y, &andBit, &xorBit);
      // An AND bit of 1 keeps the screen pixel and an XOR bit of 0 does not invert it, so nothing
      // of the cursor is seen.
      ASSERT_EQ(andBit, 1);
      ASSERT_EQ(xorBit, 0);
    }
  }
}

TEST(Resources, IconIs32By32In16Colours) {
  const IconResource* icon = FindIconResource(101);
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->width, 32);
  ASSERT_EQ(icon->height, 32);
  std::set<uint32_t> colours;
  for (int y = 0; y < 32; ++y) {
    // The length is asserted before the row is indexed, so a short row ends the test instead of
    // being read past its end.
    ASSERT_EQ(std::string(icon->rows[y]).size(), 32u);
    for (int x = 0; x < 32; ++x) {
      char c = icon->rows[y][x];
      ASSERT_TRUE(c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << x << "," << y;
      colours.insert(IconPixel(*icon, x, y));
    }
  }
  EXPECT_LE(colours.size(), 17u);  // 16 colours and transparency
  EXPECT_EQ(IconPixel(*icon, 0, 0), 0u) << "transparent corner";
  EXPECT_EQ(IconPixel(*icon, 16, 16), 0xFFFFFFFFu) << "white core";
  // Icons and cursors are looked up separately: the number of one kind finds nothing in the other.
  EXPECT_EQ(FindIconResource(102), nullptr);
  EXPECT_EQ(FindCursorResource(101), nullptr);
}

TEST(Resources, WindowsFilesMatchTheRows) {
  const std::string folder = LIGHTSOURCE_SOURCE_DIR "/resources/";
  std::vector<uint8_t> icon = EncodeIconFile(*FindIconResource(101));
  std::vector<uint8_t> cursor = EncodeCursorFile(*FindCursorResource(102));
  // Directory header, one entry, bitmap header, 16 palette colours of 4 bytes, 32 x 32 pixels at 4
  // bits, then the 1-bit mask: 766 bytes.
  EXPECT_EQ(icon.size(), 6u + 16 + 40 + 64 + 512 + 128);
  // Two palette colours take 8 bytes, and the XOR and AND planes at one bit per pixel take 128
  // each, 326 bytes in all.
  EXPECT_EQ(cursor.size(), 6u + 16 + 40 + 8 + 128 + 128);
  EXPECT_EQ(ReadFile(folder + "icon_101.ico"), icon)
      << "run lightsource-make-win-resources resources/ after changing the icon";
  EXPECT_EQ(ReadFile(folder + "cursor_102.cur"), cursor);
}

}  // namespace
