// The headless renderer as its users run it: arguments, outputs and the
// one-line errors with their exit codes.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "effect/effect_setup.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"
#include "tool_fixture.h"

extern char** environ;

namespace {

using namespace tool_fixture;

const std::string kTool = kFramesTool;

using FramesTool = ToolTest;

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

// Without --logo the tool looks where the demo looks: the working folder,
// then beside the program, then the installed data folder reached from the
// program's folder; the first place with anything by the name is the one
// read. A copy of the tool in inst/bin/ of the working folder, with a good
// logo in one place and a file that is no BMP in each later one.
TEST_F(FramesTool, FindsTheLogoWhereTheDemoLooks) {
  enum Place { kHere, kBeside, kData, kNowhere };
  const fs::path places[] = {dir_, dir_ / "inst/bin", dir_ / "inst/share/lightsource"};
  fs::create_directories(places[kBeside]);
  fs::create_directories(places[kData]);
  const fs::path program = places[kBeside] / "lightsource-frames";
  fs::copy_file(kTool, program);
  tool_ = program.string();
  const std::string here = dir_.string();
  struct Case {
    Place good;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {kHere, 0, ""},
      {kBeside, 0, ""},
      {kData, 0, ""},
      {kNowhere, 1,
       "lightsource-frames: lgo320.bmp: not in the working folder (" + here + ") nor beside the program (" + here +
           "/inst/bin/lgo320.bmp) nor in the data folder (" + here + "/inst/share/lightsource/lgo320.bmp)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.good);
    for (int place = kHere; place < kNowhere; ++place) {
      const fs::path logo = places[place] / "lgo320.bmp";
      fs::remove(logo);
      if (place == c.good) fs::copy_file(kLogo, logo);
      if (place > c.good && c.good != kNowhere) std::ofstream(logo) << "no BMP";
    }
    EXPECT_EQ(Run("--ms 0 --rgb565 f.raw"), c.code);
    EXPECT_EQ(stderr_, c.message);
    EXPECT_EQ(fs::exists(dir_ / "f.raw"), c.code == 0);
    fs::remove(dir_ / "f.raw");
  }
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

// Each bad command line: exit code 2, one line that names the fault and
// ends with the usage, nothing written to a file or to standard output.
TEST_F(FramesTool, RejectsBadArgumentsWithUsage) {
  struct Case {
    const char* args;
    const char* names;  // a part of the message
  };
  const Case cases[] = {
      {"", "--ms is required"},
      {"--ms", "missing value after --ms"},
      {"--ms -1 --png f.png", "--ms takes a whole number"},  // signed
      {"--ms 4294967296 --png f.png", "--ms takes a whole number"},  // beyond 32 bits
      {"--ms 12x --png f.png", "--ms takes a whole number"},
      {"--ms 0:10:0 --png 'f{ms}.png'", "step must be at least 1"},
      {"--ms 10:0:1 --png 'f{ms}.png'", "must not end before it starts"},
      {"--ms 0:10:5 --png f.png", "must contain {ms}"},  // sequence without a time field
      {"--ms 0 --frobnicate 1", "unknown option --frobnicate"},
      {"--bogus", "unknown option --bogus"},
      {"--ms 0 --png f.png --bogus", "unknown option --bogus"},
      {"-x --ms 0 --png f.png", "unknown option -x"},
      {"--ms 0 f.png", "unexpected argument f.png"},
      {"--ms 0", "no output"},
      {"--ms 0:4294967295:1", "no output"},  // ... not even for a long sequence
      {"--ms 0:20:10 --ms 5 --png 'f{ms}.png'", "--ms is given twice"},  // either way round
      {"--ms 5 --ms 0:20:10 --png 'f{ms}.png'", "--ms is given twice"},
      {"--ms 0 --png a.png --png b.png", "--png is given twice"},
      {"--logo a.bmp --logo b.bmp --ms 0 --png f.png", "--logo is given twice"},
      {"--ms 0 --png ''", "--png needs a file name"},
      {"--ms 0 --rgb565 '' --png f.png", "--rgb565 needs a file name"},
      {"--logo '' --ms 0 --png f.png", "--logo needs a file name"},
      {"--ms 0 --png f.raw --rgb565 f.raw", "name the same file"},  // one file for two outputs
      {"--ms 0 --accum ./f.raw --rgb565 f.raw", "name the same file"},
      {"--ms 0 --accum sub/../f.raw --png f.raw", "name the same file"},
      {"--ms 0:10:5 --png 'f{ms}' --accum 'f{ms}'", "name the same file"},
      {"--ms 0 --png - --rgb565 -", "both name standard output"},
      // Time fields.
      {"--ms 0 --png 'f{ms:6}.png'", "a time field is {ms} or {ms:0N}"},
      {"--ms 0 --png 'f{ms:0}.png'", "a time field is"},
      {"--ms 0 --png 'f{ms:00}.png'", "a time field is"},
      {"--ms 0 --png 'f{ms:011}.png'", "a time field is"},
      {"--ms 0 --png 'f{ms:06.png'", "a time field is"},
      {"--ms 0:10:5 --png 'f{ms:06}-{ms:x}.png'", "a time field is"},
      {"--ms 0 --png 'f{ms'", "a time field is"},
      // Frame rates.
      {"--ms 0:10 --png 'f{ms}.png'", "needs a step (FIRST:LAST:STEP) or --fps"},
      {"--ms 0 --fps 60 --png f.png", "--fps needs an --ms range"},
      {"--ms 0:10:1 --fps 60 --png 'f{ms}.png'", "both set the step"},
      {"--ms 0:10 --fps 0 --png 'f{ms}.png'", "--fps takes a rate"},
      {"--ms 0:10 --fps 1000.001 --png 'f{ms}.png'", "--fps takes a rate"},
      {"--ms 0:10 --fps 60.1234 --png 'f{ms}.png'", "--fps takes a rate"},
      {"--ms 0:10 --fps -60 --png 'f{ms}.png'", "--fps takes a rate"},
      {"--ms 0:10 --fps 6.0.0 --png 'f{ms}.png'", "--fps takes a rate"},
      {"--ms 0:10 --fps . --png 'f{ms}.png'", "--fps takes a rate"},
      {"--ms 0:10 --fps '' --png 'f{ms}.png'", "--fps takes a rate"},
      {"--ms 0:10 --fps 60 --fps 30 --png 'f{ms}.png'", "--fps is given twice"},
      {"--ms 0:10 --fps", "missing value after --fps"},
      // Two readings: one frame only.
      {"--ms 5, --png f.png", "--ms FIRST,SECOND takes"},
      {"--ms ,5 --png f.png", "--ms FIRST,SECOND takes"},
      {"--ms 1,2,3 --png f.png", "--ms FIRST,SECOND takes"},
      {"--ms 0:10,5 --png 'f{ms}.png'", "--ms FIRST,SECOND takes"},
      {"--ms 1,2 --fps 60 --png f.png", "--fps needs an --ms range"},
      // PNG compression levels.
      {"--ms 0 --png f.png --png-compression 10", "--png-compression takes a level from 0 to 9"},
      {"--ms 0 --png f.png --png-compression -1", "--png-compression takes a level"},
      {"--ms 0 --png f.png --png-compression ''", "--png-compression takes a level"},
      // Worker processes.
      {"--ms 0:10:5 --png 'f{ms}.png' --jobs 0", "--jobs takes a number of processes from 1 to 256: 0"},
      {"--ms 0:10:5 --png 'f{ms}.png' --jobs 257", "--jobs takes a number"},
      {"--ms 0:10:5 --png 'f{ms}.png' --jobs 1000", "--jobs takes a number"},
      {"--ms 0:10:5 --png 'f{ms}.png' --jobs -2", "--jobs takes a number"},
      {"--ms 0:10:5 --png 'f{ms}.png' --jobs 2x", "--jobs takes a number"},
      {"--ms 0:10:5 --png 'f{ms}.png' --jobs ''", "--jobs takes a number"},
      {"--ms 0:10:5 --png 'f{ms}.png' --jobs 2 --jobs 3", "--jobs is given twice"},
      {"--ms 0:10:5 --png 'f{ms}.png' --jobs", "missing value after --jobs"},
      // Control characters in what is quoted back show as escapes.
      {"--ms '1\n2' --png f.png", "--ms takes a whole number of milliseconds from 0 to 4294967295: \"1\\n2\""},
      {"'--bogus\x1b[31m'", "unknown option \"--bogus\\x1b[31m\""},
      {"--ms 0 'f\t.png'", "unexpected argument \"f\\t.png\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_NE(stderr_.find(c.names), std::string::npos) << stderr_;
    EXPECT_NE(stderr_.find("usage:"), std::string::npos);
    EXPECT_EQ(stderr_.find("lightsource-frames: "), 0u) << stderr_;
    EXPECT_EQ(stderr_.find('\n'), stderr_.size() - 1) << "one line: " << stderr_;
    EXPECT_EQ(FileCount(), 0u);
    EXPECT_EQ(stdout_.size(), 0u);
  }
}

// --help wherever it stands among options: the help on standard output,
// every option in it, exit code 0, nothing else done.
TEST_F(FramesTool, HelpListsEveryOptionAndDoesNothingElse) {
  for (const char* args : {"--help", "-h", "--ms 0 --png f.png --help", "--help --bogus"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args), 0);
    EXPECT_EQ(stderr_, "");
    EXPECT_EQ(stdout_.find("usage: lightsource-frames"), 0u) << stdout_;
    for (const char* option : {"--ms", "--fps", "--png ", "--rgb565", "--accum", "--logo", "--png-compression",
                               "--jobs", "--help", "{ms:0N}", "'-'", "ffmpeg"}) {
      EXPECT_NE(stdout_.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(FileCount(), 0u);
  }
}

// The names and times of sequences: {ms:0N} pads to N digits and never
// cuts; --fps takes frame k at FIRST + k * 1000 / F rounded down.
TEST_F(FramesTool, SequenceTimesAndPaddedNames) {
  struct Case {
    std::string args;
    std::vector<std::string> files;
  };
  const Case cases[] = {
      {"--ms 0:20:10 --rgb565 'f{ms:06}.raw'", {"f000000.raw", "f000010.raw", "f000020.raw"}},
      {"--ms 123 --rgb565 'f{ms:02}.raw'", {"f123.raw"}},
      {"--ms 4294967295 --rgb565 'f{ms:010}.raw'", {"f4294967295.raw"}},
      {"--ms 7 --rgb565 'a{ms}-{ms:03}.raw'", {"a7-007.raw"}},
      {"--ms 0:100 --fps 60 --rgb565 'f{ms:03}.raw'",
       {"f000.raw", "f016.raw", "f033.raw", "f050.raw", "f066.raw", "f083.raw", "f100.raw"}},
      {"--ms 1000:1100 --fps 29.97 --rgb565 'f{ms}.raw'", {"f1000.raw", "f1033.raw", "f1066.raw", "f1100.raw"}},
      {"--ms 5:7 --fps 1000 --rgb565 'f{ms}.raw'", {"f5.raw", "f6.raw", "f7.raw"}},
      {"--ms 0:999 --fps 0.5 --rgb565 'f{ms}.raw'", {"f0.raw"}},
      {"--ms 4294967294:4294967295 --fps 1000 --rgb565 'f{ms}.raw'", {"f4294967294.raw", "f4294967295.raw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_EQ(Run("--logo '" + kLogo + "' " + c.args), 0) << stderr_;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.files);
    for (const std::string& name : names) EXPECT_EQ(Read(name).size(), 153600u) << name;
  }
}

// --ms FIRST,SECOND: the rays at the first reading, the light at the
// second, exactly as the effect's loop draws such a frame.
TEST_F(FramesTool, TwoReadingsRenderThatFrame) {
  ASSERT_EQ(Run("--logo '" + kLogo + "' --ms 60000,23000 --rgb565 two.raw --png 'two-{ms}.png'"), 0) << stderr_;
  ASSERT_EQ(Run("--logo '" + kLogo + "' --ms 23000 --rgb565 one.raw"), 0) << stderr_;
  ASSERT_EQ(Run("--logo '" + kLogo + "' --ms 23000,23000 --rgb565 same.raw"), 0) << stderr_;
  EXPECT_EQ(Read("same.raw"), Read("one.raw"));
  EXPECT_NE(Read("two.raw"), Read("one.raw"));
  EXPECT_EQ(Read("two-60000.png").size() > 0, true) << "{ms} is the first reading";
  const char* problem = "";
  ASSERT_EQ(PrepareEffectFrames(kLogo.c_str(), &problem), 1) << problem;
  ScreenFrame expected;
  RenderEffectFrame(60000, 23000);
  ResolveFrame(g_accumFrame, &expected);
  ReleaseEffectFrames();
  std::vector<uint8_t> raw = Read("two.raw");
  ASSERT_EQ(raw.size(), sizeof expected.pixels);
  EXPECT_EQ(std::memcmp(raw.data(), expected.pixels, raw.size()), 0);  // little-endian words
}

// "-" is standard output: one frame's bytes exactly as its file would
// hold them, a sequence's frames one after another, beside files too;
// "./-" is a file.
TEST_F(FramesTool, DashIsStandardOutput) {
  const std::string logo = "--logo '" + kLogo + "' ";
  ASSERT_EQ(Run(logo + "--ms 0:20:10 --rgb565 'f{ms}.raw' --accum 'a{ms}.raw' --png 'p{ms}.png'"), 0) << stderr_;
  const std::string raw = Bytes("f0.raw") + Bytes("f10.raw") + Bytes("f20.raw");
  const std::string accum = Bytes("a0.raw") + Bytes("a10.raw") + Bytes("a20.raw");
  const std::string png10 = Bytes("p10.png");
  ASSERT_EQ(raw.size(), 3 * 153600u);

  ASSERT_EQ(Run(logo + "--ms 0:20:10 --rgb565 -"), 0) << stderr_;
  EXPECT_TRUE(stdout_ == raw);
  ASSERT_EQ(Run(logo + "--ms 0:20:10 --accum - --png 'q{ms}.png'"), 0) << stderr_;
  EXPECT_TRUE(stdout_ == accum);
  EXPECT_EQ(Bytes("q10.png"), png10);
  ASSERT_EQ(Run(logo + "--ms 10 --png -"), 0) << stderr_;
  EXPECT_TRUE(stdout_ == png10);
  EXPECT_EQ(stderr_, "");

  fs::remove_all(dir_);
  fs::create_directories(dir_);
  ASSERT_EQ(Run(logo + "--ms 10 --png ./-"), 0) << stderr_;
  EXPECT_EQ(stdout_, "");
  EXPECT_EQ(Bytes("-"), png10);
  EXPECT_EQ(FileCount(), 1u);
}

// Every compression level gives the same picture; the default is the
// fast level 1, which makes a larger file than 9.
TEST_F(FramesTool, PngCompressionLevelsKeepThePixels) {
  if (std::system("command -v convert >/dev/null") != 0) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const std::string logo = "--logo '" + kLogo + "' --ms 23000 ";
  ASSERT_EQ(Run(logo + "--png default.png --rgb565 f.raw"), 0) << stderr_;
  for (int level = 0; level <= 9; ++level) {
    const std::string name = "l" + std::to_string(level) + ".png";
    ASSERT_EQ(Run(logo + "--png-compression " + std::to_string(level) + " --png " + name), 0) << stderr_;
  }
  EXPECT_EQ(Bytes("default.png"), Bytes("l1.png"));
  EXPECT_GT(Bytes("l1.png").size(), Bytes("l9.png").size());
  EXPECT_GT(Bytes("l0.png").size(), 230400u);  // stored: the pixels and more
  const std::string cmd = "cd '" + dir_.string() + "' && for f in l*.png; do convert $f rgb:$f.rgb || exit 1; done";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string reference = Bytes("l9.png.rgb");
  ASSERT_EQ(reference.size(), 230400u);
  for (int level = 0; level <= 8; ++level) {
    EXPECT_TRUE(Bytes("l" + std::to_string(level) + ".png.rgb") == reference) << "level " << level;
  }
}

// A line of progress on standard error when that is a terminal, for long
// sequences only; never in a pipe or a file.
TEST_F(FramesTool, ProgressOnlyOnATerminal) {
  const std::string args = "--logo '" + kLogo + "' --ms 0:2000 --fps 100 --rgb565 - >/dev/null";
  // Not a terminal: nothing.
  ASSERT_EQ(Run("--logo '" + kLogo + "' --ms 0:2000 --fps 100 --rgb565 -"), 0);
  EXPECT_EQ(stderr_, "");
  EXPECT_EQ(stdout_.size(), 201 * 153600u);

  int controller = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  struct ProgressRun {
    std::string command;
    const char* expected;  // nullptr: no progress at all
  };
  const ProgressRun runs[] = {
      {"'" + kTool + "' " + args, "lightsource-frames: frame 201 of 201 (2000 ms), 100 %\r\n"},
      // Short: ends before a line would help.
      {"'" + kTool + "' --logo '" + kLogo + "' --ms 0:98:1 --rgb565 - >/dev/null", nullptr},
  };
  for (const ProgressRun& run : runs) {
    SCOPED_TRACE(run.command);
    std::vector<std::string> argvText = {"/bin/sh", "-c", run.command};
    std::vector<char*> argv;
    for (std::string& text : argvText) argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, terminal, 2);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string seen;
    char buffer[4096];
    fcntl(controller, F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(controller, buffer, sizeof buffer)) > 0;) seen.append(buffer, n);
    if (run.expected == nullptr) {
      EXPECT_EQ(seen, "");
    } else {
      EXPECT_EQ(seen.find("\rlightsource-frames: frame "), 0u) << seen;
      ASSERT_GE(seen.size(), std::strlen(run.expected));
      EXPECT_EQ(seen.substr(seen.size() - std::strlen(run.expected)), run.expected) << seen;
    }
  }
  close(controller);
  close(terminal);
}

// The text with each shell command on one line: a line ending in a
// continuation or a pipe joined to the next.
std::string JoinedLines(std::string text) {
  for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos;) {
    size_t start = at, end = at + 1;
    while (start > 0 && text[start - 1] == ' ') --start;
    if (start == 0 || (text[start - 1] != '\\' && text[start - 1] != '|')) {
      ++at;
      continue;
    }
    if (text[start - 1] == '\\') --start;
    while (start > 0 && text[start - 1] == ' ') --start;
    while (end < text.size() && text[end] == ' ') ++end;
    text.replace(start, end - start, " ");
    at = start;
  }
  return text;
}

// The video and GIF recipes of docs/video.md with the system's ffmpeg, over
// one second: each file's format, size, frame rate and frame count. And the
// stream read back raw is the frames the tool wrote.
TEST_F(FramesTool, StreamMakesAVideoAndAGifWithFfmpeg) {
  if (std::system("command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null") != 0) {
    GTEST_SKIP() << "ffmpeg is not installed";
  }
  const std::string tool = "'" + kTool + "' --logo '" + kLogo + "' ";
  const std::string doc = JoinedLines(ReadWhole(LIGHTSOURCE_SOURCE_DIR "/docs/video.md"));
  struct Recipe {
    const char* command;  // as the recipe has it, after the frames' times
    const char* file;
    std::vector<std::string> probed;  // what ffprobe reports of the file
  };
  const Recipe recipes[] = {
      {"--fps 60 --rgb565 - | ffmpeg -f rawvideo -pixel_format rgb565le -video_size 320x240 -framerate 60 -i - "
       "-vf scale=640:480:flags=neighbor -pix_fmt yuv420p out.mp4",
       "out.mp4",
       {"codec_name=h264", "width=640", "height=480", "pix_fmt=yuv420p", "r_frame_rate=60/1", "nb_read_frames=61"}},
      {"--fps 25 --rgb565 - | ffmpeg -f rawvideo -pixel_format rgb565le -video_size 320x240 -framerate 25 -i - "
       "-vf 'split[a][b];[a]palettegen[p];[b][p]paletteuse' out.gif",
       "out.gif",
       {"codec_name=gif", "width=320", "height=240", "r_frame_rate=25/1", "nb_read_frames=26"}},
  };
  for (const Recipe& recipe : recipes) {
    std::string command = recipe.command;
    EXPECT_NE(doc.find(command), std::string::npos) << "docs/video.md does not hold " << command;
    command.replace(command.find("| ffmpeg "), 9, "| ffmpeg -loglevel error ");
    const std::string cmd = "cd '" + dir_.string() + "' && " + tool + "--ms 0:1000 " + command;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string probe = "ffprobe -v error -count_frames -select_streams v:0 -show_entries"
                              " stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames"
                              " -of default=noprint_wrappers=1 '" + (dir_ / recipe.file).string() + "'";
    FILE* pipe = popen(probe.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> lines;
    char line[200];
    while (std::fgets(line, sizeof line, pipe) != nullptr) lines.push_back(std::string(line, std::strcspn(line, "\n")));
    pclose(pipe);
    for (const std::string& expected : recipe.probed) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
          << recipe.file << ": no " << expected << " in what ffprobe reports";
    }
  }

  const std::string back = "cd '" + dir_.string() + "' && " + tool +
                           "--ms 0:100 --fps 60 --rgb565 - | ffmpeg -loglevel error -f rawvideo -pixel_format rgb565le"
                           " -video_size 320x240 -framerate 60 -i - -f rawvideo -pix_fmt rgb565le back.raw";
  ASSERT_EQ(std::system(back.c_str()), 0);
  ASSERT_EQ(Run("--logo '" + kLogo + "' --ms 0:100 --fps 60 --rgb565 'f{ms:03}.raw'"), 0) << stderr_;
  std::string frames;
  for (const char* ms : {"000", "016", "033", "050", "066", "083", "100"}) frames += Bytes("f" + std::string(ms) + ".raw");
  EXPECT_TRUE(Bytes("back.raw") == frames);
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
  ASSERT_EQ(mkfifo((dir_ / "fifo.bmp").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir_ / "device.bmp");
  fs::create_directory(dir_ / "folder.bmp");
  fs::create_symlink("loop-b.bmp", dir_ / "loop-a.bmp");
  fs::create_symlink("loop-a.bmp", dir_ / "loop-b.bmp");
  fs::copy_file(kLogo, dir_ / "locked.bmp");
  fs::permissions(dir_ / "locked.bmp", fs::perms::none);
  // Root passes every permission check: that row then runs as nobody.
  const bool root = geteuid() == 0;
  const bool canDropPrivileges = root && std::system("command -v setpriv >/dev/null") == 0;
  struct Case {
    const char* logo;
    const char* reason;
    std::string prefix = "";  // before the tool on the command line
  };
  std::vector<Case> logos = {
      {"missing.bmp", "cannot be opened: No such file or directory"},
      {"text.bmp", "not a BMP file"},
      {"deep.bmp", "not 8 bits per pixel"},
      {".", "not a regular file"},
      // Refused at once, never waited on.
      {"fifo.bmp", "not a regular file"},
      {"device.bmp", "not a regular file"},
      {"folder.bmp", "not a regular file"},
      {"loop-a.bmp", "cannot be opened: Too many levels of symbolic links"},
  };
  if (!root || canDropPrivileges) {
    logos.push_back({"locked.bmp", "cannot be opened: Permission denied",
                     root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : ""});
  }
  for (const Case& c : logos) {
    size_t before = FileCount();
    auto start = std::chrono::steady_clock::now();
    // The outer bound turns a hang into a failure.
    EXPECT_EQ(Run(std::string("--logo ") + c.logo + " --ms 0 --png out.png --rgb565 out.raw", 5, c.prefix), 1)
        << c.logo;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.logo;
    EXPECT_EQ(FileCount(), before) << c.logo;
    // One line that names the file and the reason.
    EXPECT_EQ(stderr_, "lightsource-frames: " + std::string(c.logo) + ": " + c.reason + "\n");
  }
}

// Output names that cannot take the output: each run fails with one line
// naming the output and the reason, and leaves every path in the folder as
// it was, with no file of its own behind.
TEST_F(FramesTool, RefusedOrFailedOutputsLeaveEverythingAsItWas) {
  const std::string logo = "--logo '" + kLogo + "' --ms 0 ";
  const bool root = geteuid() == 0;
  const bool canDropPrivileges = root && std::system("command -v setpriv >/dev/null") == 0;
  ExpectRefusedLeavingAllAsItWas({
      {"a device node",
       [](const fs::path& dir) { return mknod((dir / "myfull").c_str(), S_IFCHR | 0644, makedev(1, 7)) == 0; },
       logo + "--rgb565 myfull", "lightsource-frames: myfull: not a regular file\n", ""},
      {"a link to a device",
       [](const fs::path& dir) { return symlink("/dev/full", (dir / "full.raw").c_str()) == 0; },
       logo + "--rgb565 full.raw", "lightsource-frames: full.raw: not a regular file\n", ""},
      {"a FIFO", [](const fs::path& dir) { return mkfifo((dir / "fifo.png").c_str(), 0600) == 0; },
       logo + "--png fifo.png", "lightsource-frames: fifo.png: not a regular file\n", ""},
      {"a folder", [](const fs::path& dir) { return fs::create_directory(dir / "out.png"); },
       logo + "--png out.png", "lightsource-frames: out.png: not a regular file\n", ""},
      {"a link to a folder",
       [](const fs::path& dir) { return fs::create_directory(dir / "d") && symlink("d", (dir / "l.png").c_str()) == 0; },
       logo + "--png l.png", "lightsource-frames: l.png: not a regular file\n", ""},
      {"a loop of links",
       [](const fs::path& dir) {
         return symlink("b.raw", (dir / "a.raw").c_str()) == 0 && symlink("a.raw", (dir / "b.raw").c_str()) == 0;
       },
       logo + "--rgb565 a.raw",
       "lightsource-frames: a.raw: is a symbolic link that cannot be followed: Too many levels of symbolic links\n", ""},
      // The first output could be written, the second cannot: neither appears.
      {"one of two outputs refused",
       [](const fs::path& dir) {
         std::ofstream(dir / "keep.raw") << "what was here before";
         return symlink("/dev/null", (dir / "null.png").c_str()) == 0;
       },
       logo + "--rgb565 keep.raw --png null.png", "lightsource-frames: null.png: not a regular file\n", ""},
      {"one of two outputs in no folder",
       [](const fs::path& dir) {
         std::ofstream(dir / "keep.raw") << "what was here before";
         return true;
       },
       logo + "--accum keep.raw --png no/such/f.png",
       "lightsource-frames: no/such/f.png: cannot be created: No such file or directory\n", ""},
      // Root passes every permission check: then the run is made as nobody.
      {"a read-only folder",
       [](const fs::path& dir) {
         if (geteuid() == 0 && std::system("command -v setpriv >/dev/null") != 0) return false;
         fs::create_directory(dir / "ro");
         std::ofstream(dir / "ro" / "f.png") << "what was here before";
         return chmod((dir / "ro").c_str(), 0555) == 0;
       },
       logo + "--png ro/f.png", "lightsource-frames: ro/f.png: cannot be created: Permission denied\n",
       canDropPrivileges ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : ""},
      // A file that was there before, on a disk too full for the new one.
      {"a full disk",
       [](const fs::path& dir) { return MountFullDisk(dir / "t", "keep.raw", 153600); },
       logo + "--rgb565 t/keep.raw", "lightsource-frames: t/keep.raw: cannot be written: No space left on device\n",
       ""},
      // The same for a PNG, which reports the system's reason too.
      {"a full disk, for a PNG",
       [](const fs::path& dir) { return MountFullDisk(dir / "t", "keep.png", 190000); },
       logo + "--png t/keep.png", "lightsource-frames: t/keep.png: cannot be written: No space left on device\n",
       ""},
  });
}

// A link to a regular file is followed: the link stays and the file it
// leads to gets the output, whole; what the run replaces keeps its mode.
TEST_F(FramesTool, LinkToARegularFileKeepsTheLinkAndReplacesItsTarget) {
  fs::create_directory(dir_ / "real");
  std::ofstream(dir_ / "real" / "f.raw") << "old";
  chmod((dir_ / "real" / "f.raw").c_str(), 0640);
  fs::create_symlink("real/f.raw", dir_ / "f.raw");
  ASSERT_EQ(Run("--logo '" + kLogo + "' --ms 0 --rgb565 f.raw"), 0) << stderr_;
  EXPECT_TRUE(fs::is_symlink(dir_ / "f.raw"));
  EXPECT_EQ(Read("real/f.raw").size(), 153600u);
  EXPECT_EQ(fs::status(dir_ / "real" / "f.raw").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FileCount(), 2u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 1);
}

// A stop signal while a sequence runs: the frames written are whole, no
// temporary file stays, and the tool ends by that very signal (so a shell's
// loop stops too) after one line.
TEST_F(FramesTool, StopSignalsDuringASequenceLeaveOnlyWholeFiles) {
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signalNumber));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const std::string pattern = (dir_ / "k{ms}.raw").string();
    std::vector<std::string> args = {kTool, "--logo", kLogo, "--ms", "0:100000:1", "--rgb565", pattern};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string errPath = dir_.string() + ".stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    ASSERT_EQ(posix_spawn(&pid, kTool.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Signalled while it writes: once a few frames are there.
    for (int i = 0; i < 2000 && !fs::exists(dir_ / "k3.raw"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, signalNumber);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      EXPECT_EQ(name.rfind("k", 0), 0u) << "stray file " << name;
      EXPECT_EQ(fs::file_size(entry.path()), 153600u) << name;
      ++files;
    }
    EXPECT_GE(files, 4u);
    std::ifstream in(errPath);
    std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(errPath);
    EXPECT_EQ(err.find("lightsource-frames: stopped by "), 0u) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  }
}

TEST_F(FramesTool, UnwritableOutputIsAnError) {
  EXPECT_EQ(Run("--logo '" + kLogo + "' --ms 0 --png no/such/dir/f.png"), 1);
  EXPECT_NE(stderr_.find("no/such/dir/f.png"), std::string::npos) << stderr_;
}

}  // namespace
