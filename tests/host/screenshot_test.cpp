// F12 on the scripted backend: the writer's file, its name and its bytes,
// the line on standard output, presses while a screenshot is being written,
// names planted to redirect or block it, and a writer held up at the end.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "effect/effect_loop.h"
#include "effect/effect_setup.h"
#include "host/host_state.h"
#include "host/main_window.h"
#include "host/pixel_format.h"
#include "host/screenshot.h"
#include "host/window_proc.h"
#include "host_test_support.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"
#include "raster/screen_png.h"

namespace {

// Frame n (from 1) is drawn from the readings 40000 + n and 17000 + n.
uint32_t FirstReading(int n) { return 40000u + uint32_t(n); }
uint32_t SecondReading(int n) { return 17000u + uint32_t(n); }

class Screenshot : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    OpenEffectWindow();
    std::vector<DWORD> ticks;
    for (int n = 1; n <= 8; ++n) {
      ticks.push_back(FirstReading(n));
      ticks.push_back(SecondReading(n));
    }
    ScriptQueueTicks(ticks);
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    cwd_ = buffer;
    g_running.store(1);
  }

  // Runs the loop until `frames` frames are presented; onPresent(n) is
  // called during the n-th presentation, writerStart() on the writer's
  // thread as it begins. Returns standard output; every writer has ended.
  std::string Run(int frames, std::function<void(int)> onPresent, std::function<void()> writerStart) {
    int presents = 0;
    ScriptSetCallHook([&](const ScriptCall& call) {
      if (Named(call, "SetDIBitsToDevice")) {
        onPresent(++presents);
        if (presents == frames) g_running.store(0);
      } else if (Named(call, "GetCurrentDirectoryA") && call.onWorker && writerStart) {
        writerStart();
      }
    });
    testing::internal::CaptureStdout();
    EffectRun();
    FinishScreenshot();
    ScriptSetCallHook(nullptr);
    EXPECT_EQ(presents, frames);
    return testing::internal::GetCapturedStdout();
  }

  static void PressF12() {
    MainWindowProc(g_hwnd, WM_KEYDOWN, VK_F12, 0);
    MainWindowProc(g_hwnd, WM_KEYUP, VK_F12, LPARAM(3u << 30));
  }

  static std::string NameOf(int n) {
    char name[kScreenshotNameSize];
    ScreenshotFileName(FirstReading(n), SecondReading(n), name, sizeof name);
    return name;
  }

  // The file the writer should have written for frame n: the encoding of
  // the frame drawn from its readings.
  void ExpectShotOf(int n) {
    std::ifstream in(folder_ + "/" + NameOf(n), std::ios::binary);
    ASSERT_TRUE(in.good()) << NameOf(n) << " is missing";
    std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ScreenFrame frame;
    RenderEffectFrame(FirstReading(n), SecondReading(n));
    ResolveFrame(g_accumFrame, &frame);
    std::vector<uint8_t> expected;
    ASSERT_EQ(EncodeScreenPng(frame, kPngCompressionFast, &expected), 1);
    EXPECT_TRUE(written == expected) << NameOf(n) << " holds another frame";
  }

  std::set<std::string> FolderFiles() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::string cwd_;
};

TEST_F(Screenshot, WritesTheFramePresentedNamedByItsReadings) {
  std::string out = Run(3, [](int n) { if (n == 2) PressF12(); }, nullptr);
  EXPECT_EQ(NameOf(2), "lightsource-40002-17002.png");
  ExpectShotOf(2);
  EXPECT_EQ(out, cwd_ + "/" + NameOf(2) + "\n");
  // Nothing else: no temporary file left, no shot of the other frames.
  EXPECT_EQ(FolderFiles(), (std::set<std::string>{"lgo320.bmp", NameOf(2)}));
}

TEST_F(Screenshot, HeldKeyRepeatsTakeNoMoreShots) {
  std::string out = Run(4, [](int n) {
    if (n == 1) MainWindowProc(g_hwnd, WM_KEYDOWN, VK_F12, 0);
    // The repeats of the key held down, once the first shot is written.
    if (n == 2 || n == 3) {
      while (ScreenshotWriterBusy()) std::this_thread::yield();
      MainWindowProc(g_hwnd, WM_KEYDOWN, VK_F12, LPARAM(1u << 30));
    }
  }, nullptr);
  ExpectShotOf(1);
  EXPECT_EQ(out, cwd_ + "/" + NameOf(1) + "\n");
}

// Presses while a shot is being written are kept as one: the first frame
// presented after the writer has finished is the next shot.
TEST_F(Screenshot, PressesDuringAWriteGiveOneShotAfterIt) {
  std::atomic<int> gate{0};
  std::string out = Run(6,
      [&](int n) {
        if (n == 1 || n == 2 || n == 3) PressF12();
        if (n == 4) {
          gate.store(1);
          while (ScreenshotWriterBusy()) std::this_thread::yield();
        }
      },
      [&] {
        while (gate.load() == 0) std::this_thread::yield();
      });
  ExpectShotOf(1);
  ExpectShotOf(4);
  EXPECT_EQ(out, cwd_ + "/" + NameOf(1) + "\n" + cwd_ + "/" + NameOf(4) + "\n");
  EXPECT_EQ(FolderFiles(), (std::set<std::string>{"lgo320.bmp", NameOf(1), NameOf(4)}));
}

// Whatever is planted at the screenshot's name that is not a regular file
// (a link, even to a file the demo may write, a FIFO, a folder) is left as
// it is: one line on standard error, and the demo goes on; the next press
// works.
TEST_F(Screenshot, ANameThatIsNoRegularFileIsRefusedAndTheDemoGoesOn) {
  const std::string victim = folder_ + "/victim";
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> plant;
  };
  const Case cases[] = {
      {"a link to a file", [&](const std::string& path) { symlink(victim.c_str(), path.c_str()); }},
      {"a link to nothing", [](const std::string& path) { symlink("nowhere", path.c_str()); }},
      {"a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
      {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
  };
  int frame = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    { std::ofstream(victim) << "not to be overwritten"; }
    const std::string planted = folder_ + "/" + NameOf(frame + 1);
    c.plant(planted);
    std::vector<DWORD> ticks;
    for (int n = frame + 1; n <= frame + 3; ++n) {
      ticks.push_back(FirstReading(n));
      ticks.push_back(SecondReading(n));
    }
    ScriptQueueTicks(ticks);
    g_running.store(1);
    testing::internal::CaptureStderr();
    const int first = frame;
    std::string out = Run(3, [&](int n) {
      if (n == 1) PressF12();
      // Once the refused writer has given up, the next press works.
      if (n == 2) {
        while (ScreenshotWriterBusy()) std::this_thread::yield();
        PressF12();
      }
    }, nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "lightsource: " + cwd_ + "/" + NameOf(first + 1) + ": not a regular file\n");
    EXPECT_EQ(std::filesystem::symlink_status(planted).type() == std::filesystem::file_type::regular, false);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "not to be overwritten");
    ExpectShotOf(first + 2);
    EXPECT_EQ(out, cwd_ + "/" + NameOf(first + 2) + "\n");
    frame += 3;
  }
}

// A regular file of that name is replaced whole and keeps its mode.
TEST_F(Screenshot, AFileOfThatNameIsReplacedKeepingItsMode) {
  const std::string path = folder_ + "/" + NameOf(1);
  { std::ofstream(path) << "an older shot"; }
  chmod(path.c_str(), 0604);
  std::string out = Run(2, [](int n) { if (n == 1) PressF12(); }, nullptr);
  ExpectShotOf(1);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(FolderFiles(), (std::set<std::string>{"lgo320.bmp", NameOf(1)}));
}

// The first screenshot clears the working folder of the temporaries that
// a killed run of the demo left, and of nothing else.
TEST_F(Screenshot, TemporariesOfAKilledRunGo) {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string left = ".lightsource-" + std::to_string(child) + "-0a1b2c3d";
  const std::string live = ".lightsource-" + std::to_string(getpid()) + "-0a1b2c3d";
  const std::string tools = ".lightsource-frames-" + std::to_string(child) + "-0a1b2c3d";
  for (const std::string& name : {left, live, tools}) std::ofstream(folder_ + "/" + name) << "left";
  Run(2, [](int n) { if (n == 1) PressF12(); }, nullptr);
  EXPECT_EQ(FolderFiles(), (std::set<std::string>{"lgo320.bmp", NameOf(1), live, tools}));
}

// A writer the system holds up does not hold up the end: the release of
// the effect lets it go after a short wait, and it finishes on its own.
TEST_F(Screenshot, AWriterHeldUpDoesNotHoldTheEnd) {
  std::atomic<int> gate{0};
  int presents = 0;
  ScriptSetCallHook([&](const ScriptCall& call) {
    if (Named(call, "SetDIBitsToDevice")) {
      if (++presents == 1) PressF12();
      if (presents == 2) g_running.store(0);
    } else if (Named(call, "GetCurrentDirectoryA") && call.onWorker) {
      while (gate.load() == 0) std::this_thread::yield();
    }
  });
  testing::internal::CaptureStdout();
  EffectRun();
  FinishScreenshot();
  EXPECT_EQ(ScreenshotWriterBusy(), 1) << "the writer was let go, still at work";
  gate.store(1);
  while (ScreenshotWriterBusy()) std::this_thread::yield();
  ScriptSetCallHook(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), cwd_ + "/" + NameOf(1) + "\n");
  ExpectShotOf(1);
}

}  // namespace
