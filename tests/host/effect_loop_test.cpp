// The effect loop on the scripted clock: which reading drives what, when
// the loop stops, and the time base across the wrap of the tick count.
#include <atomic>
#include <cstring>
#include <functional>

#include "effect/effect_loop.h"
#include "effect/effect_setup.h"
#include "effect/frame_motion.h"
#include "effect/render_scene.h"
#include "host/host_state.h"
#include "host/main_window.h"
#include "host/pixel_format.h"
#include "host/unseen_wait.h"
#include "host/window_proc.h"
#include "host_test_support.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"

namespace {

class EffectLoop : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    OpenEffectWindow();
    ASSERT_EQ(g_displayMode, kDisplayWindowed);
    g_running.store(1);
  }

  // Runs the loop; onPresent(n) is called after the n-th presentation.
  int Run(std::function<void(int)> onPresent) {
    int presents = 0;
    ScriptSetCallHook([&](const ScriptCall& call) {
      if (Named(call, "SetDIBitsToDevice")) onPresent(++presents);
    });
    EffectRun();
    ScriptSetCallHook(nullptr);
    return presents;
  }

  // The frame drawn for these two readings, resolved apart from the loop.
  ScreenFrame Reference(uint32_t first, uint32_t second) {
    ScreenFrame out;
    RenderEffectFrame(first, second);
    ResolveFrame(g_accumFrame, &out);
    return out;
  }
};

bool SameFrame(const ScreenFrame& a, const ScreenFrame& b) {
  return std::memcmp(a.pixels, b.pixels, sizeof a.pixels) == 0;
}

TEST_F(EffectLoop, FirstReadingTurnsTheRaysSecondMovesTheLight) {
  g_startTick = 0xFFFFF000;  // the tick count wraps between start and frame
  ScriptQueueTicks({0xFFFFF000u + 60000u, 0xFFFFF000u + 23000u});
  EXPECT_EQ(Run([](int) { g_running.store(0); }), 1);

  Point3 light = LightForTime(23000);
  EXPECT_EQ(g_light.x, light.x);
  EXPECT_EQ(g_light.y, -10.0f);
  EXPECT_EQ(g_light.z, 3.0f);
  ScreenFrame shown = *g_screenFrame;
  EXPECT_TRUE(SameFrame(shown, Reference(60000, 23000)));
  EXPECT_FALSE(SameFrame(shown, Reference(23000, 60000))) << "the two readings must differ in effect";
  // The accumulation frame is clear again after the resolve.
  for (uint32_t pixel : g_accumFrame->pixels) ASSERT_EQ(pixel, 0u);
}

TEST_F(EffectLoop, StopsOnlyBetweenFrames) {
  struct StopCase {
    const char* what;
    void (*before)();
    int stopAfter;  // presentation after which the stop comes; 0: none
    void (*stop)();
    int frames;
  };
  const StopCase cases[] = {
      {"Escape down before the first frame", [] { g_keys[VK_ESCAPE].store(1); }, 0, nullptr, 0},
      {"run flag clear before the first frame", [] { g_running.store(0); }, 0, nullptr, 0},
      {"Escape during the third frame", [] {}, 3, [] { g_keys[VK_ESCAPE].store(1); }, 3},
      {"run flag cleared during the second frame", [] {}, 2, [] { g_running.store(0); }, 2},
      // Through the window procedure, as the keys arrive.
      {"Escape pressed and released during the second frame", [] {}, 2,
       [] {
         MainWindowProc(g_hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
         MainWindowProc(g_hwnd, WM_KEYUP, VK_ESCAPE, 0);
       },
       2},
      {"Escape pressed and released before the first frame",
       [] {
         MainWindowProc(g_hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
         MainWindowProc(g_hwnd, WM_KEYUP, VK_ESCAPE, 0);
       },
       0, nullptr, 0},
      // Another key's press is no stop.
      {"A pressed and released during the first frame", [] {}, 1,
       [] {
         MainWindowProc(g_hwnd, WM_KEYDOWN, 'A', 0);
         MainWindowProc(g_hwnd, WM_KEYUP, 'A', 0);
         g_running.store(0);
       },
       1},
  };
  for (const StopCase& c : cases) {
    g_running.store(1);
    g_keys[VK_ESCAPE].store(0);
    g_keyPresses[VK_ESCAPE].store(0);
    c.before();
    size_t ticksBefore = CallsNamed(ScriptCalls(), "GetTickCount").size();
    int frames = Run([&](int n) {
      if (n == c.stopAfter) c.stop();
    });
    EXPECT_EQ(frames, c.frames) << c.what;
    size_t readings = CallsNamed(ScriptCalls(), "GetTickCount").size() - ticksBefore;
    EXPECT_EQ(readings, size_t(2 * c.frames)) << c.what << ": two clock readings a frame";
  }
}

// While nobody can see the window the loop draws nothing and pauses; the
// first frame after it is seen again is the one for the moment it is drawn.
TEST_F(EffectLoop, PausesWhileTheWindowIsUnseen) {
  struct UnseenCase {
    const char* what;
    void (*hide)();
    void (*show)();
  };
  const UnseenCase cases[] = {
      {"minimised by the user", [] { ScriptMinimizeWindow(g_hwnd, 1); }, [] { ScriptMinimizeWindow(g_hwnd, 0); }},
      {"minimised by ShowWindow", [] { ShowWindow(g_hwnd, SW_MINIMIZE); }, [] { ShowWindow(g_hwnd, SW_RESTORE); }},
      {"hidden", [] { ShowWindow(g_hwnd, SW_HIDE); }, [] { ShowWindow(g_hwnd, SW_SHOW); }},
  };
  constexpr int kPauses = 3;
  constexpr uint32_t kShownAt = 50000;  // ms after the start, when the window is back
  for (const UnseenCase& c : cases) {
    SCOPED_TRACE(c.what);
    g_running.store(1);
    g_startTick = 1000;
    ScriptSetTick(1000 + 400);
    int presents = 0;
    int pauses = 0;
    size_t first = ScriptCalls().size();
    ScriptSetCallHook([&](const ScriptCall& call) {
      if (Named(call, "SetDIBitsToDevice") && ++presents == 1) c.hide();
      if (Named(call, "SetDIBitsToDevice") && presents == 2) g_running.store(0);
      if (Named(call, "Sleep")) {
        EXPECT_EQ(call.args[0], intptr_t(kUnseenPauseMs));
        if (++pauses == kPauses) {
          ScriptSetTick(1000 + kShownAt);
          c.show();
        }
      }
    });
    EffectRun();
    ScriptSetCallHook(nullptr);
    EXPECT_EQ(presents, 2);
    EXPECT_EQ(pauses, kPauses);
    // Between the two frames: only looks at the window and pauses; the
    // clock is read for the second frame alone, after the last pause.
    std::vector<ScriptCall> calls = ScriptCalls();
    calls.erase(calls.begin(), calls.begin() + first);
    std::vector<size_t> presentsAt = CallsNamed(calls, "SetDIBitsToDevice");
    std::vector<size_t> pausesAt = CallsNamed(calls, "Sleep");
    ASSERT_EQ(presentsAt.size(), 2u);
    ASSERT_EQ(pausesAt.size(), size_t(kPauses));
    EXPECT_GT(pausesAt.front(), presentsAt[0]);
    EXPECT_LT(pausesAt.back(), presentsAt[1]);
    std::vector<size_t> readings = CallsNamed(calls, "GetTickCount");
    ASSERT_EQ(readings.size(), 4u);
    EXPECT_GT(readings[2], pausesAt.back());
    EXPECT_TRUE(SameFrame(*g_screenFrame, Reference(kShownAt, kShownAt)));
    EXPECT_FALSE(IsIconic(g_hwnd));
    EXPECT_TRUE(IsWindowVisible(g_hwnd));
  }
}

// Escape and the run flag still end the loop while it pauses.
TEST_F(EffectLoop, StopsWhilePausing) {
  for (int escape : {1, 0}) {
    g_running.store(1);
    g_keyPresses[VK_ESCAPE].store(0);
    ScriptMinimizeWindow(g_hwnd, 1);
    int pauses = 0;
    ScriptSetCallHook([&](const ScriptCall& call) {
      if (Named(call, "Sleep") && ++pauses == 2) {
        if (escape) {
          MainWindowProc(g_hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
          MainWindowProc(g_hwnd, WM_KEYUP, VK_ESCAPE, 0);
        } else {
          g_running.store(0);
        }
      }
    });
    size_t first = ScriptCalls().size();
    EffectRun();
    ScriptSetCallHook(nullptr);
    EXPECT_EQ(pauses, 2) << escape;
    std::vector<ScriptCall> calls = ScriptCalls();
    calls.erase(calls.begin(), calls.begin() + first);
    EXPECT_TRUE(CallsNamed(calls, "SetDIBitsToDevice").empty()) << escape;
    ScriptMinimizeWindow(g_hwnd, 0);
  }
}

TEST(ElapsedMs, CountsModuloTwoToThe32) {
  struct Case {
    uint32_t start, now, elapsed;
  };
  const Case cases[] = {
      {0xFFFFFF00u, 0x00000100u, 512},
      {1000, 61000, 60000},
      {7, 7, 0},
      {5, 4, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    ScriptReset();
    g_startTick = c.start;
    ScriptSetTick(c.now);
    EXPECT_EQ(ElapsedMs(), c.elapsed) << c.start << " to " << c.now;
  }
  ScriptReset();
}

}  // namespace
