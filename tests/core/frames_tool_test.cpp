// The headless renderer as its users run it: arguments, outputs and the
// one-line errors with their exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kTool = LIGHTSOURCE_BINARY_DIR "/lightsource-frames";
const std::string kLogo = LIGHTSOURCE_SOURCE_DIR "/assets/lgo320.bmp";

class FramesTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("frames-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool; returns its exit code and keeps what it wrote to stderr.
  int Run(const std::string& args) {
    std::string errPath = (dir_ / "stderr.txt").string();
    std::string cmd = "cd '" + dir_.string() + "' && '" + kTool + "' " + args + " 2> '" + errPath + "' >/dev/null";
    int status = std::system(cmd.c_str());
    std::ifstream in(errPath);
    stderr_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(errPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<uint8_t> Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  size_t FileCount() {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  fs::path dir_;
  std::string stderr_;
};

TEST_F(FramesTool, WritesAllThreeOutputsOfOneFrame) {
  ASSERT_EQ(Run("--logo '" + kLogo + "' --ms 23000 --png f.png --rgb565 f.raw --accum a.raw"), 0) << stderr_;
  std::vector<uint8_t> png = Read("f.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  std::vector<uint8_t> screen = Read("f.raw");
  std::vector<uint8_t> accum = Read("a.raw");
  ASSERT_EQ(screen.size(), 153600u);
  ASSERT_EQ(accum.size(), 307200u);
  // The raw screen is the resolve of the raw accumulation, both little-endian.
  for (size_t i = 0; i < 76800; ++i) {
    uint32_t v = accum[4 * i] | accum[4 * i + 1] << 8 | accum[4 * i + 2] << 16 | uint32_t(accum[4 * i + 3]) << 24;
    uint16_t expected = static_cast<uint16_t>((v >> 8 & 0xF800) | (v >> 5 & 0x07E0) | (v >> 3 & 0x001E));
    ASSERT_EQ(screen[2 * i] | screen[2 * i + 1] << 8, expected) << "pixel " << i;
  }
}

TEST_F(FramesTool, LogoDefaultsToTheWorkingDirectory) {
  fs::copy_file(kLogo, dir_ / "lgo320.bmp");
  EXPECT_EQ(Run("--ms 0 --rgb565 f.raw"), 0) << stderr_;
  EXPECT_EQ(Read("f.raw").size(), 153600u);
}

TEST_F(FramesTool, SequenceNamesEachFrameByItsTime) {
  ASSERT_EQ(Run("--logo '" + kLogo + "' --ms 4294967290:4294967295:5 --rgb565 'f{ms}.raw'"), 0) << stderr_;
  EXPECT_EQ(Read("f4294967290.raw").size(), 153600u);
  EXPECT_EQ(Read("f4294967295.raw").size(), 153600u);
  EXPECT_EQ(FileCount(), 2u);
  // The same time alone renders the same frame: the ray set is shared, not regenerated.
  ASSERT_EQ(Run("--logo '" + kLogo + "' --ms 4294967295 --rgb565 single.raw"), 0) << stderr_;
  EXPECT_EQ(Read("single.raw"), Read("f4294967295.raw"));
}

TEST_F(FramesTool, RejectsBadArgumentsWithUsage) {
  const char* cases[] = {
      "",                                    // no --ms
      "--ms",                                // missing value
      "--ms -1 --png f.png",                 // signed
      "--ms 4294967296 --png f.png",         // beyond 32 bits
      "--ms 12x --png f.png",                // not a number
      "--ms 0:10:0 --png 'f{ms}.png'",       // zero step
      "--ms 10:0:1 --png 'f{ms}.png'",       // backwards
      "--ms 0:10:5 --png f.png",             // sequence without {ms}
      "--ms 0 --frobnicate 1",               // unknown option
  };
  for (const char* args : cases) {
    EXPECT_EQ(Run(args), 2) << args;
    EXPECT_NE(stderr_.find("usage:"), std::string::npos) << args;
    EXPECT_EQ(FileCount(), 0u) << args;
  }
}

TEST_F(FramesTool, UnusableLogoGivesOneLineExitOneAndNoOutput) {
  {
    std::ofstream(dir_ / "text.bmp") << "hello, not a bitmap at all, but long enough to hold headers......";
  }
  // A valid 24-bit 320 x 240 file: accepted by the loader, refused as a logo.
  {
    std::vector<uint8_t> bmp(54, 0);
    auto put = [&](size_t at, uint32_t v, int n) {
      for (int i = 0; i < n; ++i) bmp[at + i] = uint8_t(v >> (8 * i));
    };
    put(0, 0x4D42, 2), put(10, 54, 4), put(14, 40, 4), put(18, 320, 4), put(22, 240, 4);
    put(26, 1, 2), put(28, 24, 2);
    bmp.resize(54 + 960 * 240, 0x80);
    std::ofstream(dir_ / "deep.bmp", std::ios::binary).write(reinterpret_cast<char*>(bmp.data()), bmp.size());
  }
  const char* logos[] = {"missing.bmp", "text.bmp", "deep.bmp", "."};
  for (const char* logo : logos) {
    size_t before = FileCount();
    EXPECT_EQ(Run(std::string("--logo ") + logo + " --ms 0 --png out.png --rgb565 out.raw"), 1) << logo;
    EXPECT_EQ(FileCount(), before) << logo;
    // One line that names the file.
    EXPECT_EQ(stderr_.find("lightsource-frames: " + std::string(logo) + ": "), 0u) << stderr_;
    EXPECT_EQ(stderr_.find('\n'), stderr_.size() - 1) << stderr_;
  }
}

TEST_F(FramesTool, UnwritableOutputIsAnError) {
  EXPECT_EQ(Run("--logo '" + kLogo + "' --ms 0 --png no/such/dir/f.png"), 1);
  EXPECT_NE(stderr_.find("no/such/dir/f.png"), std::string::npos) << stderr_;
}

}  // namespace
