// The cap of --fps: when each frame is due, and the waits the worker makes
// for it on the system's counter, with a high-resolution timer or, where
// there is none, with Sleep under a one-millisecond timer period.
#include <atomic>

#include "host/frame_pacing.h"
#include "host/frame_schedule.h"
#include "host/host_state.h"
#include "host_test_support.h"

namespace {

constexpr int64_t kTenMhz = 10000000;

// Frame k is due k / N s after the first frame's end, to the tick; a loop
// more than a frame behind, or a counter that went back, counts anew.
TEST(FrameScheduleTest, EachFrameIsDueAtItsOwnTime) {
  struct Step {
    int64_t now;   // the counter at a frame's end
    int64_t wait;  // the ticks to wait after it
  };
  struct Case {
    const char* what;
    int fps;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      // 50 a second: one frame is 200,000 ticks.
      {"on time and a little late", 50, {{50000, 200000}, {270000, 180000}, {450000, 200000}}},
      {"far behind, then on from there",
       50,
       {{50000, 200000}, {2000000, 0}, {2100000, 100000}, {2310000, 90000}}},
      {"just one frame behind is caught up", 50, {{0, 200000}, {400000, 0}, {500000, 100000}}},
      {"the counter went back", 50, {{5000000, 200000}, {1000000, 0}, {1000000, 200000}}},
      // 60 a second does not divide the counter: the remainders add up,
      // three frames being exactly a twentieth of a second.
      {"no drift from rounding",
       60,
       {{0, 166666}, {166666, 166667}, {333333, 166667}, {500000, 166666}}},
  };
  for (const Case& c : cases) {
    FrameSchedule schedule;
    StartFrameSchedule(&schedule, c.fps, kTenMhz);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(TicksUntilNextFrame(&schedule, c.steps[i].now), c.steps[i].wait)
          << c.what << ", frame end " << i;
    }
  }
}

// Waits that always end late, and frames that take their time, still give
// the rate exactly: 600 frames at 60 a second end 10 s after the first,
// plus only the one lateness of the last frame.
TEST(FrameScheduleTest, LateWakesDoNotAddUp) {
  constexpr int64_t kLate = 7000;   // every wait ends 0.7 ms late
  constexpr int64_t kWork = 30000;  // every frame takes 3 ms
  FrameSchedule schedule;
  StartFrameSchedule(&schedule, 60, kTenMhz);
  const int64_t first = 123456789;
  int64_t now = first;
  for (int frame = 0; frame < 600; ++frame) {
    int64_t wait = TicksUntilNextFrame(&schedule, now);
    ASSERT_GT(wait, 0) << "frame " << frame;
    now += wait + kLate + kWork;
  }
  EXPECT_EQ(now - first, 10 * kTenMhz + kLate + kWork);
}

class FramePacing : public HostTest {
 protected:
  // The pacing's calls after StartFramePacing, in order, with the argument
  // each is judged by.
  std::vector<std::pair<std::string, intptr_t>> PacingCalls() {
    std::vector<std::pair<std::string, intptr_t>> out;
    for (const ScriptCall& call : ScriptCalls()) {
      const std::string name = call.name;
      if (name == "SetWaitableTimer" || name == "Sleep" || name == "timeBeginPeriod" ||
          name == "timeEndPeriod") {
        out.emplace_back(name, call.args[0]);
      } else if (name == "CreateWaitableTimerExW" || name == "CloseHandle") {
        out.emplace_back(name, call.args[1]);  // 1: a timer was made, or let go
      }
    }
    return out;
  }
};

// 50 a second on a counter of 3,579,545 ticks a second: frames due 71,590,
// 143,181 and 214,772 ticks after the first frame's end, at 1,000.
const std::vector<int64_t> kFrameEnds = {1000, 81000, 144681};

TEST_F(FramePacing, WaitsOnAHighResolutionTimer) {
  StartFramePacing(50);
  ScriptQueueCounts(kFrameEnds);
  for (size_t i = 0; i < kFrameEnds.size(); ++i) PaceFrame();
  EndFramePacing();
  // Each wait as a relative due time in 100 ns: 71,590, 63,181 and 71,091
  // ticks.
  const std::vector<std::pair<std::string, intptr_t>> expected = {
      {"CreateWaitableTimerExW", 1},
      {"SetWaitableTimer", -199997},
      {"SetWaitableTimer", -176505},
      {"SetWaitableTimer", -198603},
      {"CloseHandle", 1},
  };
  EXPECT_EQ(PacingCalls(), expected);
  EXPECT_EQ(CallsNamed(ScriptCalls(), "CreateWaitableTimerExW", 0,
                       CREATE_WAITABLE_TIMER_HIGH_RESOLUTION).size(), 1u);
}

// Without a high-resolution timer: Sleep in whole milliseconds, rounded
// down, with the timer period at 1 ms from the start to the end.
TEST_F(FramePacing, WithoutTheTimerSleepsUnderAFinePeriod) {
  ScriptFailTimerCreation(1);
  StartFramePacing(50);
  ScriptQueueCounts(kFrameEnds);
  for (size_t i = 0; i < kFrameEnds.size(); ++i) PaceFrame();
  EndFramePacing();
  const std::vector<std::pair<std::string, intptr_t>> expected = {
      {"CreateWaitableTimerExW", 0}, {"timeBeginPeriod", 1}, {"Sleep", 19}, {"Sleep", 17},
      {"Sleep", 19},                 {"timeEndPeriod", 1},
  };
  EXPECT_EQ(PacingCalls(), expected);
}

// Without a cap nothing is waited for, and no clock or timer is touched.
TEST_F(FramePacing, NoCapNoCalls) {
  StartFramePacing(0);
  PaceFrame();
  PaceFrame();
  EndFramePacing();
  EXPECT_TRUE(ScriptCalls().empty());
}

// The effect loop takes the timer on the worker before its first frame
// and gives it back after its last, before the close request.
TEST_F(FramePacing, TheEffectLoopHoldsTheTimerForItsRun) {
  WriteLogo(folder_ + "/lgo320.bmp");
  // Each frame ends on time (100 a second: 35,795 ticks apart).
  ScriptQueueCounts({0, 35795, 71590});
  std::atomic<int> presents{0};
  int code = RunWinMain("--fps 100", nullptr, nullptr, [&](const ScriptCall& call) {
    if (Named(call, "SetDIBitsToDevice") && ++presents == 3) ScriptPostKey(g_hwnd, VK_ESCAPE, 1, 0);
  });
  EXPECT_EQ(code, 0);
  std::vector<ScriptCall> calls = ScriptCalls();
  std::vector<size_t> created = CallsNamed(calls, "CreateWaitableTimerExW");
  std::vector<size_t> presented = CallsNamed(calls, "SetDIBitsToDevice");
  std::vector<size_t> released = CallsNamed(calls, "CloseHandle", 1, 1);
  std::vector<size_t> closeRequest = CallsNamed(calls, "PostMessageA", 1, WM_CLOSE);
  ASSERT_EQ(created.size(), 1u);
  ASSERT_FALSE(presented.empty());
  ASSERT_FALSE(released.empty());
  ASSERT_FALSE(closeRequest.empty());
  EXPECT_TRUE(calls[created[0]].onWorker);
  EXPECT_LT(created[0], presented.front());
  EXPECT_GT(released.front(), presented.back());
  EXPECT_LT(released.front(), closeRequest.front());
  EXPECT_EQ(CallsNamed(calls, "SetWaitableTimer").size(), presented.size());
}

}  // namespace
