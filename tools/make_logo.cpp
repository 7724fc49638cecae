// lightsource-make-logo: draws the logo picture and writes it as lgo320.bmp.
//
//   lightsource-make-logo [--help] OUT.bmp
//
// The file is written whole or not at all (platform/file_replace.h); "-"
// is standard output.
//
// The picture is a grey metal plate across rows 96 to 141 with the word
// "Zinnober" cut through it. A cut-out pixel is byte 0, which the effect treats
// as a hole the light shines through; every plate pixel is 1 or more and is
// the grey level the plate is drawn in. The rest of the picture is black and
// never looked at.
//
// The letters are built from rounded boxes and one slanted quad, as signed
// distance fields: negative inside a letter, positive on the plate. A pixel
// whose centre lies inside a letter is a hole; all shading, including the
// antialiased letter edges, happens on the plate side only. Only the four
// basic operations, sqrt and floor are used, so the file comes out the same
// bit for bit with any compiler on any IEEE machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "platform/file_replace.h"
#include "platform/printable_name.h"
#include "platform/standard_streams.h"
#include "platform/stream_text.h"
#include "platform/temporary_names.h"
#include "resources/little_endian.h"
#include "tools/stream_output.h"
#include "tools/utf8_arguments.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The band of rows the effect reads: the plate fills it from edge to edge.
// Row 141 is read but never shown, so the visible face ends with row 140
// and row 141 repeats it.
constexpr int kPlateTop = 96;
constexpr int kPlateBottom = 141;
constexpr double kFaceBottom = 141;  // bottom edge of row 140

// Letter lines, in pixel edges (a row r spans r to r + 1).
constexpr double kCapTop = 100;    // top of Z, of the b's ascender and the i's dot
constexpr double kXTop = 109;      // top of the small letters
constexpr double kBaseLine = 137;  // bottom of every letter
constexpr double kStem = 8;        // vertical stroke width
constexpr double kBar = 6;         // horizontal stroke width
constexpr double kRound = 12;      // outer corner radius of the round letters
constexpr double kCounter = 5;     // inner corner radius of the round letters
constexpr double kSoft = 1;        // corner radius of the square ends
constexpr double kGap = 9;         // plate left between two letters

struct RoundBox {
  double x0, y0, x1, y1;
  double tl, tr, br, bl;  // corner radii; y grows downwards
};

struct Vec2 {
  double x, y;
};

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

double Union(double a, double b) { return std::min(a, b); }

// Shape a with shape b taken away.
double Cut(double a, double b) { return std::max(a, -b); }

double RoundBoxDistance(double x, double y, const RoundBox& b) {
  double hx = (b.x1 - b.x0) * 0.5;
  double hy = (b.y1 - b.y0) * 0.5;
  double px = x - (b.x0 + hx);
  double py = y - (b.y0 + hy);
  double r = px > 0 ? (py > 0 ? b.br : b.tr) : (py > 0 ? b.bl : b.tl);
  double qx = std::abs(px) - hx + r;
  double qy = std::abs(py) - hy + r;
  return std::min(std::max(qx, qy), 0.0) + Length(std::max(qx, 0.0), std::max(qy, 0.0)) - r;
}

double BoxDistance(double x, double y, double x0, double y0, double x1, double y1, double r) {
  return RoundBoxDistance(x, y, RoundBox{x0, y0, x1, y1, r, r, r, r});
}

double SegmentDistance(double x, double y, Vec2 a, Vec2 b) {
  double ex = b.x - a.x;
  double ey = b.y - a.y;
  double wx = x - a.x;
  double wy = y - a.y;
  double t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0);
  return Length(wx - ex * t, wy - ey * t);
}

// Signed distance to a convex quad with its corners in either winding.
double QuadDistance(double x, double y, const Vec2 (&p)[4]) {
  double nearest = 1e30;
  int positive = 0;
  int negative = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec2& a = p[i];
    const Vec2& b = p[(i + 1) % 4];
    nearest = std::min(nearest, SegmentDistance(x, y, a, b));
    double side = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    if (side > 0) ++positive;
    if (side < 0) ++negative;
  }
  bool inside = positive == 0 || negative == 0;
  return inside ? -nearest : nearest;
}

// The glyphs. x is measured from the glyph's left edge, y is the picture row,
// w is the glyph's width.

double GlyphZ(double x, double y, double w) {
  const double slant = 12;  // horizontal width of the diagonal: about 8.5 across
  double top = BoxDistance(x, y, 0, kCapTop, w, kCapTop + kBar, kSoft);
  double bottom = BoxDistance(x, y, 0, kBaseLine - kBar, w, kBaseLine, kSoft);
  const Vec2 diagonal[4] = {{w - slant, kCapTop + kBar - 1},
                            {w, kCapTop + kBar - 1},
                            {slant, kBaseLine - kBar + 1},
                            {0, kBaseLine - kBar + 1}};
  return Union(Union(top, bottom), QuadDistance(x, y, diagonal));
}

double GlyphI(double x, double y, double w) {
  double stem = BoxDistance(x, y, 0, kXTop, w, kBaseLine, kSoft);
  double dot = BoxDistance(x, y, 0, kCapTop, w, kCapTop + 6, 2);
  return Union(stem, dot);
}

// Stem and arch, open at the bottom.
double GlyphN(double x, double y, double w) {
  double outer = RoundBoxDistance(x, y, {0, kXTop, w, kBaseLine, kSoft, kRound, kSoft, kSoft});
  double counter =
      RoundBoxDistance(x, y, {kStem, kXTop + kBar, w - kStem, kBaseLine + 8, 3, kCounter, 0, 0});
  return Cut(outer, counter);
}

double GlyphO(double x, double y, double w) {
  double outer = BoxDistance(x, y, 0, kXTop, w, kBaseLine, kRound);
  double counter = BoxDistance(x, y, kStem, kXTop + kBar, w - kStem, kBaseLine - kBar, kCounter);
  return Cut(outer, counter);
}

double GlyphB(double x, double y, double w) {
  double stem = BoxDistance(x, y, 0, kCapTop, kStem, kBaseLine, kSoft);
  double bowl = RoundBoxDistance(x, y, {0, kXTop, w, kBaseLine, kSoft, kRound, kRound, kSoft});
  double counter = RoundBoxDistance(
      x, y, {kStem, kXTop + kBar, w - kStem, kBaseLine - kBar, 3, kCounter, kCounter, 3});
  return Union(stem, Cut(bowl, counter));
}

// The o with a bar across, and a mouth cut below the bar on the right.
double GlyphE(double x, double y, double w) {
  const double barTop = 120;
  const double barBottom = 125;
  double outer = BoxDistance(x, y, 0, kXTop, w, kBaseLine, kRound);
  double counter = BoxDistance(x, y, kStem, kXTop + kBar, w - kStem, kBaseLine - kBar, kCounter);
  double bar = BoxDistance(x, y, 1, barTop, w - 1, barBottom, 0);
  double mouth = BoxDistance(x, y, w * 0.5, barBottom, w + 2, barBottom + 5, 0);
  return Cut(Union(Cut(outer, counter), bar), mouth);
}

// The stem with the shoulder of a narrower n.
double GlyphR(double x, double y, double w) {
  const double arch = w + 4;  // width of the n whose shoulder this is
  double stem = BoxDistance(x, y, 0, kXTop, kStem, kBaseLine, kSoft);
  double outer = RoundBoxDistance(x, y, {0, kXTop, arch, kBaseLine, kSoft, kRound, kSoft, kSoft});
  double counter =
      RoundBoxDistance(x, y, {kStem, kXTop + kBar, arch - kStem, kBaseLine + 8, 3, kCounter, 0, 0});
  double keep = BoxDistance(x, y, -1, kXTop - 1, w, kXTop + 14, 0);
  return Union(stem, std::max(Cut(outer, counter), keep));
}

struct Glyph {
  double (*distance)(double x, double y, double w);
  double width;
};

const Glyph kWord[] = {{GlyphZ, 38}, {GlyphI, kStem}, {GlyphN, 31}, {GlyphN, 31},
                       {GlyphO, 33}, {GlyphB, 33},    {GlyphE, 32}, {GlyphR, 24}};

// Left edge of each glyph of kWord in the picture, set by PlaceGlyphs.
double g_glyphLeft[std::size(kWord)];

void PlaceGlyphs() {
  double total = -kGap;
  for (const Glyph& g : kWord) total += g.width + kGap;
  // Whole pixels, so that every straight stem edge falls on a pixel edge.
  double x = std::floor((kWidth - total) * 0.5);
  for (size_t i = 0; i < std::size(kWord); ++i) {
    g_glyphLeft[i] = x;
    x += kWord[i].width + kGap;
  }
}

double WordDistance(double x, double y) {
  double d = 1e30;
  for (size_t i = 0; i < std::size(kWord); ++i)
    d = Union(d, kWord[i].distance(x - g_glyphLeft[i], y, kWord[i].width));
  return d;
}

uint32_t Hash(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}

// Brushed-metal grain: along each row, a smooth run of random levels 20
// pixels apart, within +-3 grey levels.
double BrushGrain(double x, double y) {
  const double cell = 20;
  uint32_t row = static_cast<uint32_t>(y);
  double position = x / cell + (Hash(row * 7919u) & 0xFF) / 256.0;
  uint32_t left = static_cast<uint32_t>(position);
  double f = position - left;
  f = f * f * (3 - 2 * f);
  double a = (Hash(row * 65537u + left) & 0xFFFF) / 65535.0;
  double b = (Hash(row * 65537u + left + 1) & 0xFFFF) / 65535.0;
  return 6 * (a + (b - a) * f) - 3;
}

// Grey of the bare plate: a bright streak a quarter of the way down, darker
// towards the bottom, a broad sheen left of the middle, the brushed grain, and
// a bevel two pixels wide around the visible face, lit from the top left, with
// a dark crease inside it.
double PlateGrey(double x, double y) {
  // t runs down the face from 0 to 1; the brightest streak lies at 0.28.
  double t = (y - kPlateTop) / (kFaceBottom - kPlateTop);
  double streak = (t - 0.28) / 0.25;
  double u = (x - 110) / 90;
  double grey = 96 - 20 * t + 40 / (1 + streak * streak) + 10 / (1 + u * u);
  grey += BrushGrain(x, y);
  double fromTop = y - kPlateTop;
  double fromBottom = kFaceBottom - y;
  double fromLeft = x;
  double fromRight = kWidth - x;
  double edge = std::min(std::min(fromTop, fromBottom), std::min(fromLeft, fromRight));
  if (edge < 2) {
    double facet;
    if (edge == fromTop)
      facet = 62;
    else if (edge == fromLeft)
      facet = 36;
    else if (edge == fromBottom)
      facet = -40;
    else
      facet = -32;
    grey += facet * (edge < 1 ? 1.2 : 1.0);
  } else if (edge < 3) {
    grey -= 16;
  }
  return grey;
}

// Grey of a plate pixel centred at (x, y), d pixels from the nearest letter.
double PixelGrey(double x, double y, double d) {
  double grey = PlateGrey(x, y);
  // Outward direction of the letter edge, from the distance field.
  const double h = 0.5;
  double gx = WordDistance(x + h, y) - WordDistance(x - h, y);
  double gy = WordDistance(x, y + h) - WordDistance(x, y - h);
  double g = Length(gx, gy);
  if (g > 0) {
    gx /= g;
    gy /= g;
  }
  // A chamfer two pixels wide slopes down into each cut; with the light at
  // the top left, the cut's lower and right walls catch it.
  const double chamfer = 2.2;
  if (d < chamfer) {
    // The wall faces against (gx, gy); the light lies towards (-0.6, -0.8).
    double facing = 0.6 * gx + 0.8 * gy;
    grey += 46 * facing * (1 - d / chamfer);
  }
  // The rim light: a bright line that hugs every cut, in a faint wider glow.
  double rim = d / 1.1;
  double glow = d / 5;
  grey += 60 / (1 + rim * rim) + 16 / (1 + glow * glow);
  grey = std::clamp(grey, 40.0, 200.0);
  // Antialiasing: an edge pixel partly covered by the cut turns towards black.
  double covered = std::clamp(0.5 - d, 0.0, 0.5);
  return grey * (1 - covered);
}

void DrawLogo(std::vector<uint8_t>& picture) {
  PlaceGlyphs();
  std::fill(picture.begin(), picture.end(), 0);
  for (int row = kPlateTop; row < kPlateBottom; ++row) {
    for (int column = 0; column < kWidth; ++column) {
      double x = column + 0.5;
      double y = row + 0.5;
      double d = WordDistance(x, y);
      uint8_t v = 0;
      if (d >= 0) {
        double grey = std::floor(PixelGrey(x, y, d) + 0.5);
        v = static_cast<uint8_t>(std::clamp(grey, 1.0, 255.0));
      }
      picture[static_cast<size_t>(row) * kWidth + column] = v;
    }
  }
  std::copy_n(picture.begin() + (kPlateBottom - 1) * kWidth, kWidth,
              picture.begin() + kPlateBottom * kWidth);
}

// An uncompressed 8-bit BMP, bottom row first, with a full grey colour table.
std::vector<uint8_t> EncodeBmp(const std::vector<uint8_t>& picture) {
  const uint32_t pixelOffset = 14 + 40 + 256 * 4;
  const uint32_t imageBytes = kWidth * kHeight;  // 320 is already a multiple of 4
  std::vector<uint8_t> out;
  out.reserve(pixelOffset + imageBytes);
  Put16(out, 0x4D42);  // "BM"
  Put32(out, pixelOffset + imageBytes);
  Put32(out, 0);
  Put32(out, pixelOffset);
  Put32(out, 40);
  Put32(out, kWidth);
  Put32(out, kHeight);  // positive: bottom row first
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, 0);  // no compression
  Put32(out, imageBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);  // 0 colours used: the full table of 256
  Put32(out, 0);
  for (uint32_t i = 0; i < 256; ++i) Put32(out, i * 0x010101);
  for (int row = kHeight - 1; row >= 0; --row) {
    const uint8_t* line = picture.data() + static_cast<size_t>(row) * kWidth;
    out.insert(out.end(), line, line + kWidth);
  }
  return out;
}

const char kProgram[] = "lightsource-make-logo";

const char kUsage[] = "usage: lightsource-make-logo [--help] OUT.bmp\n";

const char kHelp[] =
    "usage: lightsource-make-logo [--help] OUT.bmp\n"
    "Draws the logo, 320 x 240 pixels of 8-bit grey with the word cut through a\n"
    "metal plate (the holes are byte 0), and writes it as an uncompressed BMP: the\n"
    "lgo320.bmp the demo and the frames tool read.\n"
    "\n"
    "  OUT.bmp   the file, written whole or not at all; '-' means standard output\n"
    "  --help    this text\n"
    "\n"
    "Exit codes: 0 done, 1 the file could not be written, 2 bad arguments.\n";

// The output named by the command line; 1, 0 after --help, or -1 after one
// line on standard error.
int ReadArguments(int argc, char** argv, std::string* output) {
  bool named = false;
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (!optionsEnd && (word == "--help" || word == "-h")) return 0;
    if (!optionsEnd && word == "--") {
      optionsEnd = true;
      continue;
    }
    std::string problem;
    if (!optionsEnd && word.size() > 1 && word[0] == '-') {
      problem = "unknown option " + PrintableName(word);
    } else if (named) {
      problem = "unexpected argument " + PrintableName(word) + " (one output file only)";
    } else if (word.empty()) {
      problem = "the output needs a file name";
    }
    if (!problem.empty()) {
      PrintText(stderr, "lightsource-make-logo: %s; %s", problem.c_str(), kUsage);
      return -1;
    }
    *output = word;
    named = true;
  }
  if (!named) {
    PrintText(stderr, "lightsource-make-logo: no output file; %s", kUsage);
    return -1;
  }
  return 1;
}

int Fail(const std::string& name, const std::string& error) {
  PrintText(stderr, "lightsource-make-logo: %s: %s\n", PrintableName(name).c_str(), error.c_str());
  return 1;
}

int WriteLogo(const std::string& name, const std::vector<uint8_t>& file) {
  std::string error;
  if (name == kStandardOutputName) {
    PrepareStandardOutput();
    if (WriteStandardOutput(file, &error) != kStreamWritten) return Fail("standard output", error);
    return 0;
  }
  std::string target;
  int replacing = 0;
  if (CheckReplaceable(name, kFollowLinks, &target, &replacing, &error)) {
    RemoveStaleTemporaries(kProgram, FolderOfPath(target));
  }
  return ReplaceFileWith(kProgram, name, kFollowLinks, file.data(), file.size(), &error) ? 0 : Fail(name, error);
}

int Run(int argc, char** argv) {
  std::string output;
  const int arguments = ReadArguments(argc, argv, &output);
  if (arguments < 0) return 2;
  if (arguments == 0) {
    std::fputs(kHelp, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * kHeight);
  DrawLogo(picture);
  return WriteLogo(output, EncodeBmp(picture));
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  UseUtf8Arguments(&argc, &argv);
  IgnoreBrokenPipes();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("lightsource-make-logo: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    PrintText(stderr, "lightsource-make-logo: %s\n", PrintableName(failure.what()).c_str());
  }
  return 1;
}
