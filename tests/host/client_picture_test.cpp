// The client picture against DrawDib: whatever drawings arrive, in any
// order, the client area shown from the picture (the colour or the canvas,
// then the picture's texture enlarged by whole numbers over its rectangle)
// holds exactly the pixels DrawDib leaves in a canvas given the same
// drawings. And the frames the host draws (stretched, 1:1 cut at the
// client's edges, fitted between bars) are held as a picture, never drawn
// into the canvas.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "picture_fixture.h"
#include "platform/client_picture.h"
#include "platform/pixel_rows.h"

namespace {

// The class brush: light grey, the widened RGB565 0xC618.
constexpr uint16_t kGrey = 0xC618;
// This is the widened form of a colour that a bitmap can hold, so a uniform kGrey drawing lands on
// exactly the fill value. The step that draws grey beside the picture needs that equality to
// expect useCanvas to stay 0.
const uint32_t kBackground = Widen565(kGrey);

// The client area as a renderer shows the picture. The texture is filled at
// a pitch wider than its rows, as a renderer's may be.
std::vector<uint32_t> Shown(const ClientPicture& picture) {
  // The lowest layer comes from the canvas only while useCanvas is set; otherwise the canvas is
  // not read and a flat fill stands in for it.
  std::vector<uint32_t> out =
      picture.useCanvas ? picture.canvas
                        : std::vector<uint32_t>(size_t(picture.width) * size_t(picture.height), picture.fill);
  if (!picture.hasPicture) return out;
  const PicturePlan& plan = picture.plan;
  // With a texture 320 wide the rows are 323 pixels apart, so code that took the width for the
  // pitch would skew the picture.
  const int pitch = plan.x.texture + 3;
  // Texels that the fill leaves unwritten keep this value, and so turn up as wrong pixels when
  // they are sampled.
  std::vector<uint32_t> texture(size_t(pitch) * size_t(plan.y.texture), 0xDEADBEEF);
  PictureScratch scratch;
  // The pitch goes over in bytes, four to a pixel, while the indexing below counts in pixels.
  FillPictureTexture(picture.draw, plan, texture.data(), pitch * 4, &scratch);
  // The sampling below relies on an exact division. A length of 641 over a texture of 320 would
  // give blocks of 2, and x = 640 would read column 320, one past the last.
  if (plan.x.length % plan.x.texture != 0 || plan.y.length % plan.y.texture != 0) {
    ADD_FAILURE() << "a texture of " << plan.x.texture << " x " << plan.y.texture << " for " << plan.x.length
                  << " x " << plan.y.length << ": not a whole number of times";
    return out;
  }
  // A 1920 x 1080 rectangle with a 320 x 1080 texture gives blocks of 6 by 1, so column 13 reads
  // texel 2.
  const int blockX = plan.x.length / plan.x.texture, blockY = plan.y.length / plan.y.texture;
  for (int y = 0; y < plan.y.length; ++y) {
    for (int x = 0; x < plan.x.length; ++x) {
      // Nothing is clipped here: the plan's rectangle must already lie within the client, or the
      // index leaves its row or the vector.
      out[size_t(plan.y.start + y) * size_t(picture.width) + size_t(plan.x.start + x)] =
          texture[size_t(y / blockY) * size_t(pitch) + size_t(x / blockX)];
    }
  }
  return out;
}

// DrawDib's canvas beside the picture, both given the same drawings.
struct Pair {
  ClientPicture picture;
  std::vector<uint32_t> canvas;
  int width, height;
  // Both sides start from the same fill, since pixels that no drawing touches are compared too.
  Pair(int w, int h, int enlarge, uint32_t fill = kBackground) : width(w), height(h) {
    ResetClientPicture(&picture, w, h, fill, enlarge);
    canvas.assign(size_t(w) * size_t(h), fill);
  }
  // Returns what ApplyDrawing says, which the tests read as 0 for "nothing shown has changed". The
  // null argument offers no storage for exchange, so the bitmap stays with the caller and can be
  // drawn again.
  int Apply(const DibDraw& draw) {
    DrawDib(Canvas{canvas.data(), width, height}, draw);
    return ApplyDrawing(&picture, draw, nullptr);
  }
};

// A macro, so that a failure is reported at the line of the test that used it. It evaluates its
// pair several times, so pass a plain variable. An index of 650 in a client 320 wide is reported
// as (10, 2).
#define EXPECT_SHOWS_CANVAS(pair, what)                                                              \
  do {                                                                                               \
    const int at = FirstDifference(Shown((pair).picture), (pair).canvas);                           \
    EXPECT_EQ(at, -1) << (what) << ": first wrong pixel at (" << at % (pair).width << ", "          \
                      << at / (pair).width << ")";                                                   \
  } while (0)

// Each case gets a fresh pair, so a row stands by itself and can be moved or added freely.
TEST(ClientPicture, OneDrawingShowsWhatDrawDibLeaves) {
  const Bitmap frame = MakeBitmap(320, 240, 1, 1);
  const Bitmap bottomUp = MakeBitmap(320, 240, 0, 2);
  const struct {
    const char* name;
    const Bitmap& bitmap;
    int clientWidth, clientHeight;
    Geometry g;
    int held;  // 1: held as the picture, the canvas unused
  } cases[] = {
      {"1:1, cut at the right and bottom", frame, 314, 233, {0, 0, 320, 240, 0, 0, 320, 240}, 1},
      {"stretched to 641 x 479", frame, 641, 479, {0, 0, 641, 479, 0, 0, 320, 240}, 1},
      {"stretched to 1920 x 1080", frame, 1920, 1080, {0, 0, 1920, 1080, 0, 0, 320, 240}, 1},
      {"stretched to 333 x 250", frame, 333, 250, {0, 0, 333, 250, 0, 0, 320, 240}, 1},
      {"twice", frame, 640, 480, {0, 0, 640, 480, 0, 0, 320, 240}, 1},
      {"three times, centred", frame, 1280, 720, {160, 0, 960, 720, 0, 0, 320, 240}, 1},
      {"reduced to 100 x 80", frame, 100, 80, {0, 0, 100, 80, 0, 0, 320, 240}, 1},
      {"hanging over the top-left", frame, 200, 150, {-5, -3, 320, 240, 0, 0, 320, 240}, 1},
      {"twice, cut at every edge", frame, 500, 300, {-17, -9, 640, 480, 0, 0, 320, 240}, 1},
      {"a source rectangle", frame, 300, 150, {0, 0, 300, 150, 10, 20, 100, 50}, 1},
      {"bottom-up", bottomUp, 640, 480, {0, 0, 640, 480, 0, 0, 320, 240}, 1},
      {"bottom-up, a source rectangle", bottomUp, 160, 120, {3, 2, 150, 100, 40, 30, 75, 50}, 1},
      {"a one-pixel client", frame, 1, 1, {0, 0, 320, 240, 0, 0, 320, 240}, 1},
      {"only some scans", frame, 320, 240, {0, 0, 320, 240, 0, 0, 320, 240, 50, 100}, 0},
      {"a source rectangle past the left", frame, 320, 240, {0, 0, 320, 240, -4, 0, 320, 240}, 0},
      {"a source rectangle past the bottom", frame, 320, 240, {0, 0, 320, 240, 0, 10, 320, 240}, 0},
      {"beside the client", frame, 320, 240, {320, 0, 320, 240, 0, 0, 320, 240}, 0},
  };
  // The shown pixels must be the same in both modes; only the size of the texture may differ.
  for (int enlarge = 0; enlarge <= 1; ++enlarge) {
    for (const auto& c : cases) {
      const std::string what = std::string(c.name) + (enlarge ? ", texture enlarged" : "");
      Pair pair(c.clientWidth, c.clientHeight, enlarge);
      pair.Apply(DrawOf(c.bitmap, c.g, c.clientWidth, c.clientHeight));
      EXPECT_SHOWS_CANVAS(pair, what);
      // An expected 0 is met either by no picture or by a picture that lies over a used canvas.
      EXPECT_EQ(pair.picture.hasPicture && !pair.picture.useCanvas, c.held) << what;
    }
  }
}

// The two axes are decided separately. 1920 from 320 is six times, so the width stays 320, while
// 1080 from 240 is 4.5 times, so the texture takes the full 1080 rows. Where the client cuts an
// axis, the texture has the visible length: 640 columns starting at -70 leave 500 in view.
TEST(ClientPicture, TexturesKeepTheFramesSizeOnlyWhereTheyMay) {
  const Bitmap frame = MakeBitmap(320, 240, 1, 3);
  const struct {
    int clientWidth, clientHeight;
    Geometry g;
    int textureWidth, textureHeight;
  } cases[] = {
      {1920, 1080, {0, 0, 1920, 1080, 0, 0, 320, 240}, 320, 1080},  // six times across, 4.5 down
      {1280, 720, {160, 0, 960, 720, 0, 0, 320, 240}, 320, 240},
      {640, 480, {0, 0, 640, 480, 0, 0, 320, 240}, 320, 240},
      {500, 480, {-70, 0, 640, 480, 0, 0, 320, 240}, 500, 240},  // cut across
      {314, 233, {0, 0, 320, 240, 0, 0, 320, 240}, 314, 233},
  };
  for (const auto& c : cases) {
    ClientPicture picture;
    ResetClientPicture(&picture, c.clientWidth, c.clientHeight, 0, 1);
    ApplyDrawing(&picture, DrawOf(frame, c.g, c.clientWidth, c.clientHeight), nullptr);
    // The plan is read only once a picture is known to be held, hence the assertion that stops the
    // test.
    ASSERT_TRUE(picture.hasPicture);
    EXPECT_EQ(picture.plan.x.texture, c.textureWidth) << c.clientWidth << " x " << c.clientHeight;
    EXPECT_EQ(picture.plan.y.texture, c.textureHeight) << c.clientWidth << " x " << c.clientHeight;
  }
}

// PresentFitted's drawings, frame after frame: the four bars from a black
// frame, then the frame itself.
TEST(ClientPicture, FittedFramesBetweenBlackBarsStayAPictureOverBlack) {
  const Bitmap black = MakeBitmap(320, 240, 1, 0, 1, 0);
  // The bars take what the frame leaves, and need not be equal: at 641 x 900 there are 209 rows
  // above and 900 - 209 - 480 = 211 below.
  const struct {
    const char* name;
    int width, height, x, y, w, h;
  } fits[] = {
      {"4:3 on 1920 x 1080", 1920, 1080, 240, 0, 1440, 1080},
      {"three times on 1280 x 720", 1280, 720, 160, 0, 960, 720},
      {"4:3 on 641 x 900", 641, 900, 0, 209, 641, 480},
      {"twice on 700 x 600", 700, 600, 30, 60, 640, 480},
  };
  for (int enlarge = 0; enlarge <= 1; ++enlarge) {
    for (const auto& f : fits) {
      Pair pair(f.width, f.height, enlarge, 0);
      // In the first round the bars meet an empty client; in the later ones they are drawn beside
      // the frame held from the round before, and must leave it alone.
      for (int n = 0; n < 3; ++n) {
        const Bitmap frame = MakeBitmap(320, 240, 1, 100 + n);
        // Top, bottom, left, right. On 1920 x 1080 the first two have no height, and the side bars
        // are 240 wide, at x = 0 and x = 1680.
        const Geometry bars[] = {{0, 0, f.width, f.y, 0, 0, 320, 240},
                                 {0, f.y + f.h, f.width, f.height - f.y - f.h, 0, 0, 320, 240},
                                 {0, f.y, f.x, f.h, 0, 0, 320, 240},
                                 {f.x + f.w, f.y, f.width - f.x - f.w, f.h, 0, 0, 320, 240}};
        for (const Geometry& bar : bars) {
          if (bar.destWidth > 0 && bar.destHeight > 0) {
            EXPECT_EQ(pair.Apply(DrawOf(black, bar, f.width, f.height)), 0) << f.name << ": a bar changed something";
          }
        }
        pair.Apply(DrawOf(frame, {f.x, f.y, f.w, f.h, 0, 0, 320, 240}, f.width, f.height));
      }
      EXPECT_SHOWS_CANVAS(pair, f.name);
      EXPECT_TRUE(pair.picture.hasPicture) << f.name;
      EXPECT_FALSE(pair.picture.useCanvas) << f.name;
    }
  }
}

// The steps build on one another within one pair, so the flags expected in a row depend on the
// rows before it; inserting or moving a step can change those that follow.
TEST(ClientPicture, DrawingsOverOrBesideThePictureKeepTheirOrder) {
  const Bitmap frame = MakeBitmap(32, 24, 1, 5);
  const Bitmap other = MakeBitmap(32, 24, 0, 6);
  const Bitmap red = MakeBitmap(32, 24, 1, 0, 1, 0xF800);
  const Bitmap grey = MakeBitmap(32, 24, 1, 0, 1, kGrey);
  struct Step {
    const char* name;
    const Bitmap& bitmap;
    Geometry g;
    int hasPicture, useCanvas;
  };
  // The first picture covers x 20 to 83 and y 10 to 57. The grey strip ends at x = 19 and matches
  // the fill, so no canvas is needed; the red block at x = 90 misses the picture but differs from
  // the fill, so the canvas comes into use. The red block at (30, 20) overlaps the picture, which
  // then has to go into the canvas first.
  const Step steps[] = {
      {"a picture in the middle", frame, {20, 10, 64, 48, 0, 0, 32, 24}, 1, 0},
      {"the background's colour beside it", grey, {0, 0, 20, 70, 0, 0, 32, 24}, 1, 0},
      {"another colour beside it", red, {90, 0, 10, 10, 0, 0, 32, 24}, 1, 1},
      {"a colour over part of it", red, {30, 20, 10, 10, 0, 0, 32, 24}, 0, 1},
      {"a picture over part of the canvas", other, {50, 30, 40, 30, 0, 0, 32, 24}, 1, 1},
      {"a picture over part of that one", frame, {60, 40, 40, 30, 0, 0, 32, 24}, 1, 1},
      {"some scans over it", other, {55, 35, 32, 24, 0, 0, 32, 24, 4, 10}, 0, 1},
      {"a picture over everything", frame, {0, 0, 100, 70, 0, 0, 32, 24}, 1, 0},
      {"a colour over all of it", red, {-3, -3, 110, 80, 0, 0, 32, 24}, 1, 0},
      {"a picture covering one before", frame, {10, 10, 20, 20, 0, 0, 32, 24}, 1, 1},
      {"a larger one over it", other, {5, 5, 40, 40, 2, 2, 20, 20}, 1, 1},
  };
  for (int enlarge = 0; enlarge <= 1; ++enlarge) {
    Pair pair(100, 70, enlarge);
    for (const Step& step : steps) {
      pair.Apply(DrawOf(step.bitmap, step.g, 100, 70));
      EXPECT_SHOWS_CANVAS(pair, step.name);
      EXPECT_EQ(pair.picture.hasPicture, step.hasPicture) << step.name;
      EXPECT_EQ(pair.picture.useCanvas, step.useCanvas) << step.name;
    }
    // The last step leaves a picture over a used canvas, so this has both layers to merge. With
    // hasPicture cleared, the comparison then reads the canvas alone.
    MaterialiseClientPicture(&pair.picture);
    EXPECT_FALSE(pair.picture.hasPicture);
    EXPECT_SHOWS_CANVAS(pair, "everything in the canvas");
  }
}

// A small deterministic generator, so that a failure repeats.
struct Random {
  uint32_t state;
  // Scales the upper 24 bits of the state to 0 to n - 1: half of 2^24 with n = 12 gives 6. The low
  // eight bits are dropped because they repeat with short periods in a generator of this kind. The
  // product needs 64 bits, as with n = 65536 it nears 2^40.
  int Below(int n) {
    state = state * 1664525u + 1013904223u;
    return int((uint64_t(state >> 8) * uint64_t(n)) >> 24);
  }
  // Both ends are included, so low must not exceed high.
  int Between(int low, int high) { return low + Below(high - low + 1); }
};

TEST(ClientPicture, AnySequenceOfDrawingsShowsWhatDrawDibLeaves) {
  // Seeded once for the whole test: a sequence depends on the numbers drawn before it, and one
  // more or one fewer call changes everything after.
  Random random{12345};
  for (int sequence = 0; sequence < 400; ++sequence) {
    const int width = random.Between(1, 40), height = random.Between(1, 30);
    const int enlarge = random.Below(2);
    Pair pair(width, height, enlarge);
    for (int step = 0; step < 8; ++step) {
      const int uniform = random.Below(3) == 0;
      // Half the time this is the background's colour, so that uniform drawings which leave the
      // client as it was come up often.
      const uint16_t colour = random.Below(2) ? kGrey : uint16_t(random.Below(65536));
      const Bitmap bitmap = MakeBitmap(random.Between(1, 12), random.Between(1, 9), random.Below(2),
                                       uint32_t(random.Below(1000)), uniform, colour);
      Geometry g = {};
      if (random.Below(3) == 0) {  // over the whole client area, or more
        g.destX = -random.Below(3);
        g.destY = -random.Below(3);
        // Subtracting the negative start keeps the right edge covered: at destX = -2 in a client
        // 40 wide, the width is at least 42.
        g.destWidth = width - g.destX + random.Below(3);
        g.destHeight = height - g.destY + random.Below(3);
      } else {
        // The rectangle may miss the client altogether, as it does when it starts at x = width.
        g.destX = random.Between(-5, width);
        g.destY = random.Between(-5, height);
        g.destWidth = random.Between(1, 2 * width);
        g.destHeight = random.Between(1, 2 * height);
      }
      if (random.Below(2)) {
        g.srcX = 0;
        g.srcY = 0;
        g.srcWidth = bitmap.width;
        g.srcHeight = bitmap.height;
      } else {
        // The source may begin one pixel before the bitmap or run past its far edge, which
        // exercises the drawings whose source is not wholly inside.
        g.srcX = random.Between(-1, bitmap.width - 1);
        g.srcY = random.Between(-1, bitmap.height - 1);
        g.srcWidth = random.Between(1, bitmap.width + 1);
        g.srcHeight = random.Between(1, bitmap.height + 1);
      }
      if (random.Below(5) == 0) {
        g.firstScan = random.Below(bitmap.height);
        // The scans stay within the bitmap: with 9 rows and firstScan 8, only a count of 1 is
        // left.
        g.scanCount = random.Between(1, bitmap.height - g.firstScan);
      }
      // Taken before the drawing is applied, to hold a return of 0 to its word. The reverse is not
      // checked: a drawing may report a change and leave the same pixels.
      const std::vector<uint32_t> before = Shown(pair.picture);
      const int changed = pair.Apply(DrawOf(bitmap, g, width, height));
      const std::string what = "sequence " + std::to_string(sequence) + ", step " + std::to_string(step);
      EXPECT_SHOWS_CANVAS(pair, what);
      if (!changed) {
        EXPECT_EQ(Shown(pair.picture), before) << what << ": said to change nothing";
      }
      // Once the two sides differ, later steps would mostly repeat the same failure.
      if (HasFailure()) return;
    }
  }
}

TEST(ClientPicture, APictureTakesTheStorageItIsGivenAndGivesItsOwn) {
  const Bitmap first = MakeBitmap(16, 8, 1, 7);
  const Bitmap second = MakeBitmap(16, 8, 1, 8);
  Pair pair(32, 16, 0);
  std::vector<uint8_t> storage = first.bytes;
  DibDraw draw = DrawOf(first, {0, 0, 32, 16, 0, 0, 16, 8}, 32, 16);
  // The drawing must point into the vector that is handed over, not into the bitmap it was copied
  // from.
  draw.bits = storage.data();
  // DrawDib goes first, because ApplyDrawing takes the pixels out of the storage.
  DrawDib(Canvas{pair.canvas.data(), 32, 16}, draw);
  ASSERT_EQ(ApplyDrawing(&pair.picture, draw, &storage), 1);
  EXPECT_TRUE(storage.empty()) << "the picture had no storage of its own yet";
  storage = second.bytes;
  // The vector was emptied by the exchange and filled anew, so the pointer has to be fetched
  // again.
  draw.bits = storage.data();
  const uint8_t* secondPixels = storage.data();
  DrawDib(Canvas{pair.canvas.data(), 32, 16}, draw);
  ASSERT_EQ(ApplyDrawing(&pair.picture, draw, &storage), 1);
  EXPECT_EQ(pair.picture.bits.data(), secondPixels) << "taken over, not copied";
  // If the picture still read from this memory, the zeros would show in the comparison below.
  std::fill(storage.begin(), storage.end(), 0);  // the first drawing's memory, handed back
  EXPECT_SHOWS_CANVAS(pair, "the second drawing");
}

}  // namespace
