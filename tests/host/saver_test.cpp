// The screensaver's two start-ups on the scripted backend: the command
// lines of the hack and of the .scr, where a screensaver's logo comes from,
// and a whole run in a window of another program that changes its size and
// is then destroyed by its owner.
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <filesystem>

#include "effect/effect_loop.h"
#include "effect/effect_setup.h"
#include "frame_pattern.h"
#include "host/demo_options.h"
#include "host/frame_fit.h"
#include "host/hack_options.h"
#include "host/host_state.h"
#include "host/saver_arguments.h"
#include "host/saver_start.h"
#include "host/window_proc.h"
#include "host_test_support.h"
#include "platform/foreign_windows.h"
#include "raster/pixel_frames.h"

namespace {

namespace fs = std::filesystem;

struct HackCase {
  const char* commandLine;
  const char* environment;  // XSCREENSAVER_WINDOW, or null
  int code;                 // -1: starts
  HackPlace place;
  uint64_t window;
  int fit, fps;
  const char* error;  // the line on standard error, when it refuses
};

TEST(HackOptions, PlacesAndDefaults) {
  const HackCase cases[] = {
      {"", nullptr, -1, kHackOwnWindow, 0, kFitInteger, 30, ""},
      {"--root", nullptr, -1, kHackDesktop, 0, kFitInteger, 30, ""},
      // xscreensaver's own hacks take one dash as well.
      {"-root -fps 60 -fit aspect", nullptr, -1, kHackDesktop, 0, kFitAspect, 60, ""},
      {"--window-id 0x1f", nullptr, -1, kHackGiven, 31, kFitInteger, 30, ""},
      {"--window-id=31 --fps 0 --fit stretch", nullptr, -1, kHackGiven, 31, kFitStretch, 0, ""},
      // The variable wins over --root, the option over both.
      {"--root", "0x400007", -1, kHackGiven, 0x400007, kFitInteger, 30, ""},
      {"", "4194311", -1, kHackGiven, 0x400007, kFitInteger, 30, ""},
      {"--root --window-id 0x600001", "0x400007", -1, kHackGiven, 0x600001, kFitInteger, 30, ""},
      // A variable the option overrules is never read.
      {"--window-id 5", "junk", -1, kHackGiven, 5, kFitInteger, 30, ""},
      {"--root", "junk", 2, kHackOwnWindow, 0, 0, 0,
       "lightsource: XSCREENSAVER_WINDOW: not a window number: junk\n"},
      {"--window-id 0", nullptr, 2, kHackOwnWindow, 0, 0, 0,
       "lightsource: --window-id takes a window number (decimal or 0x hex), not 0 "
       "(lightsource-hack --help lists the options)\n"},
      {"--window-id 0x", nullptr, 2, kHackOwnWindow, 0, 0, 0, nullptr},
      {"--window-id -3", nullptr, 2, kHackOwnWindow, 0, 0, 0, nullptr},
      {"--window-id 0x100000000", nullptr, 2, kHackOwnWindow, 0, 0, 0, nullptr},
      {"--window-id 12ab", nullptr, 2, kHackOwnWindow, 0, 0, 0, nullptr},
      {"--window-id", nullptr, 2, kHackOwnWindow, 0, 0, 0,
       "lightsource: missing value after --window-id (lightsource-hack --help lists the options)\n"},
      {"--fps 1001", nullptr, 2, kHackOwnWindow, 0, 0, 0, nullptr},
      {"--fit wide", nullptr, 2, kHackOwnWindow, 0, 0, 0, nullptr},
      {"--scale 2", nullptr, 2, kHackOwnWindow, 0, 0, 0,
       "lightsource: unknown option --scale (lightsource-hack --help lists the options)\n"},
      {"--root now", nullptr, 2, kHackOwnWindow, 0, 0, 0, nullptr},
  };
  for (const HackCase& c : cases) {
    SCOPED_TRACE(std::string("'") + c.commandLine + "', XSCREENSAVER_WINDOW " +
                 (c.environment != nullptr ? c.environment : "unset"));
    g_options = DemoOptions();
    HackTarget target;
    ::testing::internal::CaptureStderr();
    const int code = ReadHackOptions(c.commandLine, c.environment, &target);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code);
    if (c.code == -1) {
      EXPECT_EQ(err, "");
      EXPECT_EQ(target.place, c.place);
      EXPECT_EQ(target.window, c.window);
      EXPECT_EQ(g_options.fit, c.fit);
      EXPECT_EQ(g_options.fps, c.fps);
      // A window of its own is resizable; a given one is covered wholly.
      EXPECT_EQ(g_options.displayMode, c.place == kHackOwnWindow ? kDisplayResizable : kDisplayCovering);
    } else if (c.error != nullptr) {
      EXPECT_EQ(err, c.error);
    } else {
      EXPECT_NE(err, "");
    }
  }
  g_options = DemoOptions();
}

struct ScrCase {
  const char* commandLine;
  SaverForm form;
  uintptr_t window;
};

TEST(SaverArguments, WhatWindowsPasses) {
  const ScrCase cases[] = {
      {"", kSaverSettings, 0},
      {"/s", kSaverFullScreen, 0},
      {"-S", kSaverFullScreen, 0},
      {"/p 1234", kSaverPreview, 1234},
      {"/P:1234", kSaverPreview, 1234},
      {"-p 0x1c", kSaverPreview, 0x1c},
      {"/c", kSaverSettings, 0},
      {"/C:77", kSaverSettings, 77},
      {"/c 77", kSaverSettings, 77},
      {"/x", kSaverRefused, 0},
      {"s", kSaverRefused, 0},
      {"/save", kSaverRefused, 0},
      {"/p", kSaverRefused, 0},
      {"/p:", kSaverRefused, 0},
      {"/p abc", kSaverRefused, 0},
      {"/p 0", kSaverRefused, 0},
      {"/p 0x10000000000000000", kSaverRefused, 0},
      {"/p 1 2", kSaverRefused, 0},
      {"/s 5", kSaverRefused, 0},
  };
  for (const ScrCase& c : cases) {
    SCOPED_TRACE(std::string("'") + c.commandLine + "'");
    const SaverArguments arguments = ReadSaverArguments(c.commandLine);
    EXPECT_EQ(arguments.form, c.form);
    EXPECT_EQ(arguments.window, c.window);
    EXPECT_EQ(arguments.problem.empty(), c.form != kSaverRefused) << arguments.problem;
  }
  EXPECT_EQ(ReadSaverArguments("/p abc").problem, "/p takes a window's number, not abc");
  EXPECT_EQ(ReadSaverArguments("/a 33").problem, "unknown argument /a (/s, /p HWND or /c)");
}

class Saver : public HostTest {};

// Wherever the screensaver runs, the working folder's logo is never read:
// the one beside the program, else the installed one, else none at all
// (every byte a hole), and nothing is said.
TEST_F(Saver, LogoBesideTheProgramOrInstalledElseTheRaysAlone) {
  struct Case {
    const char* what;
    const char* program;      // below the folder
    const char* logo;         // below the folder; null: none
    bool usable;
    bool shown;               // the logo is the one used
  };
  const Case cases[] = {
      {"only in the working folder", "bin/lightsource-hack", nullptr, true, false},
      {"beside the program", "bin/lightsource-hack", "bin/lgo320.bmp", true, true},
      {"beside the program, unusable", "bin/lightsource-hack", "bin/lgo320.bmp", false, false},
      {"installed, from bin/", "bin/lightsource-hack", "share/lightsource/lgo320.bmp", true, true},
      {"installed, from the screensavers' folder", "libexec/xscreensaver/lightsource-hack",
       "share/lightsource/lgo320.bmp", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_ + "/bin");
    fs::remove_all(folder_ + "/share");
    fs::remove_all(folder_ + "/libexec");
    WriteLogo(folder_ + "/lgo320.bmp");
    fs::create_directories(fs::path(folder_ + "/" + c.program).parent_path());
    ScriptSetModuleFileName((folder_ + "/" + c.program).c_str());
    if (c.logo != nullptr) {
      fs::create_directories(fs::path(folder_ + "/" + c.logo).parent_path());
      if (c.usable) {
        WriteLogo(folder_ + "/" + c.logo);
      } else {
        WriteBitmap(folder_ + "/" + c.logo, 320, 141, 8);
      }
    }
    UseSaverDefaults();
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(PrepareSaver(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(g_logoImage.pixels, nullptr);
    int differing = 0;
    for (int y = 0; y < 142; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const uint8_t want = c.shown ? LogoValue(x, y) : 0;
        differing += g_logoImage.pixels[y * kFrameWidth + x] != want;
      }
    }
    EXPECT_EQ(differing, 0);
    EffectRelease();
  }
  g_options = DemoOptions();
}

// The hack's run in a window of another program, 700 x 500: the frame twice
// enlarged, centred on black; at 400 x 300 once, centred; when the owner
// destroys the window the run ends in order with 0, having said nothing.
TEST_F(Saver, RunsInAForeignWindowUntilItsOwnerDestroysIt) {
  constexpr uint64_t kForeign = 0x400007;
  ScriptAddForeignWindow(kForeign, 700, 500);
  ScriptSetTick(5000);  // every frame the same: the first moment of the effect
  UseSaverDefaults();
  g_options.fps = 0;  // the scripted clocks stand still: no pacing
  HWND parent = AdoptForeignWindow(kForeign);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(AdoptForeignWindow(kForeign), parent);
  EXPECT_EQ(AdoptForeignWindow(0x400008), nullptr);

  struct Step {
    int width, height;  // the window now
    FitRect frame;      // where the frame shows
  };
  const Step steps[] = {{700, 500, {30, 10, 640, 480}}, {400, 300, {40, 30, 320, 240}}};
  std::atomic<int> frames{0};
  std::string failure;
  // Between two frames (each begins by asking whether the window is seen)
  // the worker checks what the last one showed, then plays the owner.
  ScriptSetCallHook([&](const ScriptCall& call) {
    if (!Named(call, "IsIconic") || g_hwnd == nullptr) return;
    const int n = ++frames;
    if (n != 3 && n != 6) return;
    const Step& step = steps[n == 3 ? 0 : 1];
    int w = 0, h = 0;
    std::vector<uint32_t> client = ScriptClientPixels(g_hwnd, &w, &h);
    if (w != step.width || h != step.height) {
      failure += "client " + std::to_string(w) + " x " + std::to_string(h) + "; ";
    } else {
      const int scale = step.frame.width / kFrameWidth;
      for (int y = 0; y < h && failure.empty(); ++y) {
        for (int x = 0; x < w; ++x) {
          const FitRect& r = step.frame;
          const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
          const uint32_t want =
              inside ? Shown(g_screenFrame->pixels[((y - r.y) / scale) * kFrameWidth + (x - r.x) / scale]) : 0;
          if (client[size_t(y) * w + x] != want) {
            failure += "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") at " +
                       std::to_string(w) + " x " + std::to_string(h) + "; ";
            break;
          }
        }
      }
    }
    if (n == 3) ScriptResizeForeignWindow(kForeign, 400, 300);
    if (n == 6) ScriptDestroyForeignWindow(kForeign);
  });
  ::testing::internal::CaptureStderr();
  const int code = RunSaverChildOf(TestInstance(), parent);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ScriptSetCallHook(nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(failure, "");
  EXPECT_GE(frames.load(), 6);
  // The worker has ended and the window is gone with its parent.
  EXPECT_EQ(g_workerThread, nullptr);
  EXPECT_EQ(g_hdc, nullptr);
  std::vector<ScriptCall> calls = ScriptCalls();
  EXPECT_EQ(CallsNamed(calls, "DestroyWindow").size(), 2u);
  g_options = DemoOptions();
}

}  // namespace
