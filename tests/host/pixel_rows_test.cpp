// The picture path's row kernels: every twin this build has, where the
// processor runs it, against the scalar one and against the widening rule.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/pixel_rows.h"

namespace {

// Runs body for every twin but the scalar one, noting those skipped.
template <class Body>
void ForEachFastTwin(Body body) {
  for (int i = 1; i < PixelRowKernelCount(); ++i) {
    const PixelRowKernels& kernels = PixelRowKernelsAt(i);
    // A twin may use instructions this processor does not have, and calling it would then end the
    // whole test program, so it is skipped without counting as a failure.
    if (!PixelRowKernelsRun(i)) {
      std::printf("%s: not run, the processor lacks it\n", kernels.name);
      continue;
    }
    // The checks inside a body do not say which twin they ran, so the trace adds its name to their
    // failures.
    SCOPED_TRACE(kernels.name);
    body(kernels);
  }
}

TEST(PixelRows, WidenRepeatsEachChannelsTopBits) {
  // Five bits abcde become abcdeabc and six bits abcdef become abcdefab. For 0x8410, red and blue
  // 10000 give 10000100 (0x84) and green 100000 gives 10000010 (0x82), hence 0x848284.
  const struct {
    uint16_t pixel;
    uint32_t widened;
  } cases[] = {
      {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000}, {0x07E0, 0x00FF00},
      {0x001F, 0x0000FF}, {0x0841, 0x080808}, {0x0020, 0x000400}, {0x8410, 0x848284},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Widen565(c.pixel), c.widened) << std::hex << c.pixel;
  }
}

TEST(PixelRows, EveryTwinWidensEveryPixelValueAsTheRuleSays) {
  std::vector<uint16_t> all(65536);
  for (int i = 0; i < 65536; ++i) all[size_t(i)] = uint16_t(i);
  const uint8_t* source = reinterpret_cast<const uint8_t*>(all.data());
  std::vector<uint32_t> expected(65536), out(65536);
  for (int i = 0; i < 65536; ++i) expected[size_t(i)] = Widen565(uint16_t(i));
  WidenRowScalar(source, out.data(), 65536);
  EXPECT_EQ(out, expected) << "scalar";
  ForEachFastTwin([&](const PixelRowKernels& kernels) {
    // Overwrites what the previous kernel left in out; otherwise a twin that wrote nothing would
    // still match.
    std::fill(out.begin(), out.end(), 0xDEADBEEF);
    kernels.widen(source, out.data(), 65536);
    EXPECT_EQ(out, expected);
  });
}

TEST(PixelRows, EveryTwinWidensAnyLengthFromAnyAddress) {
  // The furthest pixel needed ends at byte 2 + 2 * 70 = 142. The factor 151 is odd, so all 200
  // bytes differ and a read from the wrong place shows up.
  std::vector<uint8_t> bytes(200);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 151 + 7);
  ForEachFastTwin([&](const PixelRowKernels& kernels) {
    // Offset 1 puts the 16-bit pixels at odd addresses, so a kernel must not rely on aligned
    // input.
    for (int offset = 0; offset < 3; ++offset) {
      // Runs from an empty row through every remainder that a kernel working in blocks of 8, 16 or
      // 32 pixels has to finish off.
      for (int count = 0; count <= 70; ++count) {
        std::vector<uint32_t> expected(80, 0x12345678), out(80, 0x12345678);
        WidenRowScalar(bytes.data() + offset, expected.data(), count);
        kernels.widen(bytes.data() + offset, out.data(), count);
        ASSERT_EQ(out, expected) << "offset " << offset << ", " << count << " pixels (nothing past them)";
      }
    }
  });
}

// Source column of out[t] for a row of `from` pixels shown over `to`,
// starting `skip` pixels in (a row cut at the client's left edge).
std::vector<int32_t> ColumnMap(int from, int to, int skip, int count) {
  std::vector<int32_t> columns(static_cast<size_t>(count));
  // The product is formed in 64 bits and the division rounds down. With 320 shown over 960 and 5
  // skipped, t = 0 gives 5 * 320 / 960 = 1 and t = 1 gives 2. Columns stay below `from` as long as
  // skip + count is at most `to`, which holds for every case below.
  for (int t = 0; t < count; ++t) columns[size_t(t)] = int32_t(int64_t(skip + t) * from / to);
  return columns;
}

TEST(PixelRows, EveryTwinPicksColumnsAsTheScalarOneDoes) {
  const struct {
    const char* name;
    int from, to, skip, count;
  } cases[] = {
      {"1:1", 320, 320, 0, 320},          {"twice", 320, 640, 0, 640},
      {"three times, cut", 320, 960, 5, 900}, {"six times", 320, 1920, 0, 1920},
      {"ten times", 32, 320, 0, 320},     {"641 wide", 320, 641, 0, 641},
      {"333 wide", 320, 333, 0, 333},     {"reduced to 100", 320, 100, 0, 100},
      {"reduced to 7", 320, 7, 0, 7},     {"one pixel", 1, 13, 0, 13},
      {"a short row", 3, 5, 1, 4},
  };
  ForEachFastTwin([&](const PixelRowKernels& kernels) {
    for (const auto& c : cases) {
      const std::vector<int32_t> columns = ColumnMap(c.from, c.to, c.skip, c.count);
      // The row is followed by kColumnSlack further entries. They get values of their own, so a
      // kernel that picked one of them instead of a row pixel would fail the comparison.
      std::vector<uint32_t> pixels(size_t(c.from + kColumnSlack));
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
      // Nine entries beyond the row start out equal in both vectors, and comparing whole vectors
      // then exposes a write past c.count.
      std::vector<uint32_t> expected(size_t(c.count) + 9, 0xAAAAAAAA), out = expected;
      PickColumnsScalar(pixels.data(), columns.data(), c.count, expected.data());
      kernels.pick(pixels.data(), columns.data(), c.count, out.data());
      EXPECT_EQ(out, expected) << c.name;
    }
  });
}

}  // namespace
