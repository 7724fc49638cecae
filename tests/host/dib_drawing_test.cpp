// Bitmaps drawn through SetDIBitsToDevice and StretchDIBits into a small
// scripted window, read back pixel by pixel: the RGB565 layout the layer
// reads, the layouts it refuses, and clipping, stretching and partial scans.
#include <cstring>

#include "host_test_support.h"

namespace {

constexpr int kClientWidth = 8;
constexpr int kClientHeight = 6;
constexpr uint32_t kUntouched = 0xC0C0C0;  // the light grey class brush

// A BITMAPINFOHEADER with three masks after it.
struct Info {
  BITMAPINFOHEADER header;
  DWORD masks[3];
};

Info MakeInfo(int width, int height, int bits, DWORD compression, DWORD r = 0, DWORD g = 0,
              DWORD b = 0) {
  Info info = {};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  info.header.biBitCount = WORD(bits);
  info.header.biCompression = compression;
  info.masks[0] = r;
  info.masks[1] = g;
  info.masks[2] = b;
  return info;
}

// The layout the host describes its ScreenFrame with.
Info Make565(int width, int height) {
  return MakeInfo(width, height, 16, BI_BITFIELDS, 0xF800, 0x07E0, 0x001F);
}

const BITMAPINFO* AsInfo(const Info& info) { return reinterpret_cast<const BITMAPINFO*>(&info); }

class DibDrawing : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = TestInstance();
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = "canvas";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    window_ = CreateWindowExA(0, "canvas", "", WS_POPUP, 0, 0, kClientWidth, kClientHeight,
                              nullptr, nullptr, TestInstance(), nullptr);
    ASSERT_NE(window_, nullptr);
    dc_ = GetDC(window_);
  }

  std::vector<uint32_t> Client() {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels = ScriptClientPixels(window_, &w, &h);
    EXPECT_EQ(w, kClientWidth);
    EXPECT_EQ(h, kClientHeight);
    return pixels;
  }
  uint32_t At(const std::vector<uint32_t>& client, int x, int y) { return client[size_t(y * kClientWidth + x)]; }

  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};

struct LayoutCase {
  const char* name;
  Info info;
  std::vector<uint8_t> bits;  // a 2 x 2 bitmap, rows padded to 4 bytes
  uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

std::vector<uint8_t> Words16(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  std::vector<uint8_t> out(8);
  uint16_t words[4] = {a, b, c, d};
  std::memcpy(out.data(), words, 8);
  return out;
}

TEST_F(DibDrawing, ReadsEveryLayoutItAccepts) {
  const LayoutCase cases[] = {
      {"565 top-down", Make565(2, -2), Words16(0xF800, 0x07E0, 0x001F, 0x0841), 0xFF0000,
       0x00FF00, 0x0000FF, 0x080808},
      {"565 bottom-up: the first row in memory is the bottom one", Make565(2, 2),
       Words16(0xF800, 0x07E0, 0x001F, 0x0841), 0x0000FF, 0x080808, 0xFF0000, 0x00FF00},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(SetDIBitsToDevice(dc_, 0, 0, 2, 2, 0, 0, 0, 2, c.bits.data(), AsInfo(c.info),
                                DIB_RGB_COLORS),
              2)
        << c.name;
    std::vector<uint32_t> client = Client();
    EXPECT_EQ(At(client, 0, 0), c.topLeft) << c.name;
    EXPECT_EQ(At(client, 1, 0), c.topRight) << c.name;
    EXPECT_EQ(At(client, 0, 1), c.bottomLeft) << c.name;
    EXPECT_EQ(At(client, 1, 1), c.bottomRight) << c.name;
    EXPECT_EQ(At(client, 2, 0), kUntouched) << c.name;
  }
}

TEST_F(DibDrawing, RefusesWhatItCannotDraw) {
  std::vector<uint8_t> bits(64, 0xFF);
  struct Refused {
    const char* name;
    Info info;
    UINT usage;
    HDC dc;
  };
  Info planes = Make565(2, -2);
  planes.header.biPlanes = 2;
  const Refused cases[] = {
      {"8 bits", MakeInfo(2, -2, 8, BI_RGB), DIB_RGB_COLORS, dc_},
      {"run-length coded", MakeInfo(2, -2, 16, 1), DIB_RGB_COLORS, dc_},
      {"555 without masks", MakeInfo(2, -2, 16, BI_RGB), DIB_RGB_COLORS, dc_},
      {"16-bit masks other than 565", MakeInfo(2, -2, 16, BI_BITFIELDS, 0x7C00, 0x03E0, 0x001F),
       DIB_RGB_COLORS, dc_},
      {"24 bits", MakeInfo(2, -2, 24, BI_RGB), DIB_RGB_COLORS, dc_},
      {"24-bit masks", MakeInfo(2, -2, 24, BI_BITFIELDS, 0xFF, 0xFF00, 0xFF0000), DIB_RGB_COLORS, dc_},
      {"32 bits", MakeInfo(2, -2, 32, BI_RGB), DIB_RGB_COLORS, dc_},
      {"32-bit masks", MakeInfo(2, -2, 32, BI_BITFIELDS, 0xFF0000, 0xFF00, 0xFF), DIB_RGB_COLORS, dc_},
      {"two planes", planes, DIB_RGB_COLORS, dc_},
      {"no width", Make565(0, -2), DIB_RGB_COLORS, dc_},
      {"no height", Make565(2, 0), DIB_RGB_COLORS, dc_},
      {"palette colours", Make565(2, -2), 1, dc_},
      {"no device context", Make565(2, -2), DIB_RGB_COLORS, nullptr},
  };
  for (const Refused& c : cases) {
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 2, 2, 0, 0, 0, 2, bits.data(), AsInfo(c.info), c.usage), 0)
        << c.name;
    EXPECT_EQ(StretchDIBits(c.dc, 0, 0, 4, 4, 0, 0, 2, 2, bits.data(), AsInfo(c.info), c.usage, SRCCOPY), 0)
        << c.name;
  }
  Info good = Make565(2, -2);
  EXPECT_EQ(SetDIBitsToDevice(dc_, 0, 0, 2, 2, 0, 0, 0, 2, nullptr, AsInfo(good), DIB_RGB_COLORS), 0);
  EXPECT_EQ(StretchDIBits(dc_, 0, 0, 4, 4, 0, 0, 2, 2, bits.data(), AsInfo(good), DIB_RGB_COLORS, 0), 0)
      << "only SRCCOPY";
  ASSERT_EQ(ReleaseDC(window_, dc_), 1);
  EXPECT_EQ(SetDIBitsToDevice(dc_, 0, 0, 2, 2, 0, 0, 0, 2, bits.data(), AsInfo(good), DIB_RGB_COLORS), 0)
      << "a released device context draws nothing";
  for (uint32_t pixel : Client()) ASSERT_EQ(pixel, kUntouched);
}

// A 4 x 3 top-down RGB565 bitmap whose pixel (x, y) has red x and green y,
// which widen to 8 x and 4 y: P(x, y) is 0x00RRGG00 with RR = 8 x, GG = 4 y.
struct Pattern {
  Info info = Make565(4, -3);
  uint16_t pixels[12];  // rows of 8 bytes, so no padding
  Pattern() {
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) pixels[y * 4 + x] = uint16_t(x << 11 | y << 5);
    }
  }
};

uint32_t P(int x, int y) { return uint32_t(8 * x) << 16 | uint32_t(4 * y) << 8; }

TEST_F(DibDrawing, ClipsStretchesAndTakesPartialScans) {
  Pattern pattern;
  const BITMAPINFO* info = AsInfo(pattern.info);
  const uint16_t* bits = pattern.pixels;
  const uint32_t _ = kUntouched;

  // Hanging over the top-left and the bottom-right corners.
  SetDIBitsToDevice(dc_, -1, -1, 4, 3, 0, 0, 0, 3, bits, info, DIB_RGB_COLORS);
  SetDIBitsToDevice(dc_, 6, 4, 4, 3, 0, 0, 0, 3, bits, info, DIB_RGB_COLORS);
  std::vector<uint32_t> expected = {
      P(1, 1), P(2, 1), P(3, 1), _, _, _, _,       _,
      P(1, 2), P(2, 2), P(3, 2), _, _, _, _,       _,
      _,       _,       _,       _, _, _, _,       _,
      _,       _,       _,       _, _, _, _,       _,
      _,       _,       _,       _, _, _, P(0, 0), P(1, 0),
      _,       _,       _,       _, _, _, P(0, 1), P(1, 1),
  };
  EXPECT_EQ(Client(), expected);

  // Twice the size: every pixel a 2 x 2 block, over the whole client area.
  StretchDIBits(dc_, 0, 0, 8, 6, 0, 0, 4, 3, bits, info, DIB_RGB_COLORS, SRCCOPY);
  std::vector<uint32_t> client = Client();
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) ASSERT_EQ(At(client, x, y), P(x / 2, y / 2));
  }

  // Half the width from a source rectangle: columns 0 and 2 of rows 1 and 2.
  StretchDIBits(dc_, 0, 0, 2, 2, 0, 1, 4, 2, bits, info, DIB_RGB_COLORS, SRCCOPY);
  client = Client();
  EXPECT_EQ(At(client, 0, 0), P(0, 1));
  EXPECT_EQ(At(client, 1, 0), P(2, 1));
  EXPECT_EQ(At(client, 0, 1), P(0, 2));
  EXPECT_EQ(At(client, 1, 1), P(2, 2));

  // Only scan 1 in memory: the other rows of the destination stay as they were.
  StretchDIBits(dc_, 0, 0, 8, 6, 0, 0, 1, 1, bits, info, DIB_RGB_COLORS, SRCCOPY);  // all P(0,0)
  SetDIBitsToDevice(dc_, 0, 0, 4, 3, 0, 0, 1, 1, bits + 4, info, DIB_RGB_COLORS);
  client = Client();
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(At(client, x, 0), P(0, 0));
    EXPECT_EQ(At(client, x, 1), P(x, 1));
    EXPECT_EQ(At(client, x, 2), P(0, 0));
  }
}

TEST_F(DibDrawing, BottomUpSourceRowsCountFromTheBottom) {
  // Memory rows bottom to top, each padded to 4 bytes: blue, green, red
  // (picture rows 2, 1, 0).
  Info info = Make565(1, 3);
  const uint16_t bits[6] = {0x001F, 0, 0x07E0, 0, 0xF800, 0};
  StretchDIBits(dc_, 0, 0, 1, 1, 0, 0, 1, 1, bits, AsInfo(info), DIB_RGB_COLORS, SRCCOPY);
  EXPECT_EQ(At(Client(), 0, 0), 0x0000FFu) << "ySrc 0 is the bottom row";
  SetDIBitsToDevice(dc_, 0, 0, 1, 3, 0, 0, 0, 3, bits, AsInfo(info), DIB_RGB_COLORS);
  std::vector<uint32_t> client = Client();
  EXPECT_EQ(At(client, 0, 0), 0xFF0000u);
  EXPECT_EQ(At(client, 0, 1), 0x00FF00u);
  EXPECT_EQ(At(client, 0, 2), 0x0000FFu);
}

}  // namespace
