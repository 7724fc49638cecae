// The two roads to the end with a real worker thread: Escape, and the
// window's close request (close box or Alt+F4). Both end with exit code 0
// after exactly one destroy sequence in its order.
#include <atomic>
#include <functional>
#include <thread>

#include "host/host_state.h"
#include "host_test_support.h"
#include "raster/pixel_frames.h"

namespace {

constexpr int kPresentsBeforeInput = 2;

// The calls of one thread, in order.
std::vector<ScriptCall> OnThread(const std::vector<ScriptCall>& calls, int worker) {
  std::vector<ScriptCall> out;
  for (const ScriptCall& call : calls) {
    if (call.onWorker == worker) out.push_back(call);
  }
  return out;
}

class Shutdown : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    WriteLogo(folder_ + "/lgo320.bmp");
  }

  // Runs the program; on the worker's second presentation, input() is given.
  int RunWithInputAfterTwoFrames(std::function<void()> input) {
    std::atomic<int> presents{0};
    return RunWinMain("", nullptr, nullptr, [&](const ScriptCall& call) {
      if (Named(call, "SetDIBitsToDevice") && ++presents == kPresentsBeforeInput) input();
      // What the user-interface thread saw of the effect's frames at the
      // end of the wait and when the device context went.
      if (!call.onWorker && Named(call, "WaitForSingleObject")) framesAtWaitEnd_ = g_screenFrame != nullptr;
      if (!call.onWorker && Named(call, "ReleaseDC")) framesAtReleaseDc_ = g_screenFrame != nullptr;
    });
  }

  bool framesAtWaitEnd_ = false;
  bool framesAtReleaseDc_ = true;
};

// Escape given during the second frame ends the run after that frame.
void ExpectEscapeEndsAfterTheSecondFrame(int code) {
  EXPECT_EQ(code, 0);

  // The worker: the start tick, two whole frames (the look at the window,
  // two readings, one presentation), then the close request, and it ends.
  std::vector<ScriptCall> worker = OnThread(ScriptCalls(), 1);
  std::vector<std::string> names;
  for (const ScriptCall& call : worker) names.push_back(call.name);
  std::vector<std::string> expected = {"GetTickCount",
                                       "IsIconic",     "IsWindowVisible", "GetTickCount", "GetTickCount",
                                       "SetDIBitsToDevice",
                                       "IsIconic",     "IsWindowVisible", "GetTickCount", "GetTickCount",
                                       "SetDIBitsToDevice",
                                       "PostMessageA", "ThreadExit"};
  EXPECT_EQ(names, expected);
  ASSERT_EQ(worker.size(), expected.size());
  EXPECT_EQ(worker[11].args[1], WM_CLOSE);
  EXPECT_EQ(worker[11].args[4], 1) << "the close request reaches the live window";
}

TEST_F(Shutdown, EscapeEndsAfterTheFrameInProgress) {
  ExpectEscapeEndsAfterTheSecondFrame(RunWithInputAfterTwoFrames([] {
    ScriptPostKey(g_hwnd, VK_ESCAPE, 1, 0);
    // The worker goes on only once the window procedure has the key, so the
    // frame in progress is the last one.
    while (g_keys[VK_ESCAPE].load() == 0) std::this_thread::yield();
  }));
}

// A slow frame: Escape pressed and released again before it ends. The key
// is up when the loop looks, but the press was remembered.
TEST_F(Shutdown, EscapePressedAndReleasedInsideOneFrameStillEndsIt) {
  ExpectEscapeEndsAfterTheSecondFrame(RunWithInputAfterTwoFrames([] {
    ScriptPostKey(g_hwnd, VK_ESCAPE, 1, 0);
    ScriptPostKey(g_hwnd, VK_ESCAPE, 0, 0);
    // Both messages handled on the user-interface thread: the key is up again.
    while (g_keyPresses[VK_ESCAPE].load() == 0 || g_keys[VK_ESCAPE].load() != 0) std::this_thread::yield();
  }));
}

struct CloseCase {
  const char* name;
  void (*request)();
};

const CloseCase kCloseCases[] = {
    {"close box", [] { ScriptPostClose(g_hwnd); }},
    {"Alt+F4", [] { ScriptPostKey(g_hwnd, VK_F4, 1, 1); }},
};

// Test names show the case, not its bytes.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class CloseRequest : public Shutdown, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseRequest, RunsTheDestroySequenceOnceInOrder) {
  EXPECT_EQ(RunWithInputAfterTwoFrames(GetParam().request), 0);
  std::vector<ScriptCall> calls = ScriptCalls();

  ASSERT_EQ(CallsNamed(calls, "DestroyWindow").size(), 1u);
  ASSERT_EQ(CallsNamed(calls, "ReleaseDC").size(), 1u);
  ASSERT_EQ(CallsNamed(calls, "PostQuitMessage").size(), 1u);
  ASSERT_EQ(CallsNamed(calls, "ThreadExit").size(), 1u);
  size_t destroy = CallsNamed(calls, "DestroyWindow")[0];
  size_t workerEnd = CallsNamed(calls, "ThreadExit")[0];
  size_t waitEnd = CallsNamed(calls, "WaitForSingleObject", 1, WAIT_OBJECT_0).at(0);
  size_t releaseDc = CallsNamed(calls, "ReleaseDC")[0];
  size_t quit = CallsNamed(calls, "PostQuitMessage")[0];
  EXPECT_LT(destroy, workerEnd);
  EXPECT_LT(workerEnd, waitEnd) << "the worker has ended before the wait returns";
  EXPECT_LT(waitEnd, releaseDc);
  EXPECT_LT(releaseDc, quit);
  // The effect's buffers go between the end of the wait and the device context.
  EXPECT_TRUE(framesAtWaitEnd_);
  EXPECT_FALSE(framesAtReleaseDc_);
  EXPECT_EQ(g_hdc, nullptr);

  // The worker's own close request, made while the window was being
  // destroyed, reaches no window: nothing runs a second time.
  std::vector<size_t> closes = CallsNamed(calls, "DispatchMessageA", 1, WM_CLOSE);
  ASSERT_FALSE(closes.empty());
  EXPECT_GT(closes.back(), quit);
  EXPECT_EQ(CallsNamed(calls, "DefWindowProcA", 1, WM_CLOSE).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Host, CloseRequest, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                           return std::string(info.param.name[0] == 'c' ? "CloseBox" : "AltF4");
                         });

}  // namespace
