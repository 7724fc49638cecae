// Whole runs of a program built for one display mode (LIGHTSOURCE_TEST_MODE):
// with several drivers the dialog comes first in every mode; in mode 3 the
// run goes through the full-screen surfaces, and their failures end it.
#include <atomic>
#include <functional>
#include <thread>

#include "host/host_state.h"
#include "host_test_support.h"
#include "platform/direct_draw_objects.h"

namespace {

constexpr int kMode = LIGHTSOURCE_TEST_MODE;

const char* PresentCall() {
  switch (kMode) {
    case 0: return "SetDIBitsToDevice";
    case 3: return "Flip";
    default: return "StretchDIBits";
  }
}

class ModeRun : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    WriteLogo(folder_ + "/lgo320.bmp");
  }

  // Runs the program; after the worker's second presentation, input() is
  // given (if any).
  int Run(std::function<void()> input) {
    std::atomic<int> presents{0};
    return RunWinMain("", &err_, nullptr, [&](const ScriptCall& call) {
      if (Named(call, PresentCall()) && ++presents == 2 && input) input();
    });
  }

  static void PressEscape() {
    ScriptPostKey(g_hwnd, VK_ESCAPE, 1, 0);
    while (g_keys[VK_ESCAPE].load() == 0) std::this_thread::yield();
  }

  std::string err_;
};

TEST_F(ModeRun, SeveralDriversAskTheUserFirst) {
  ScriptSetDrivers({"Primary Display", "Beamer", "Zweiter Monitor"});
  ScriptSetDialogSteps({{kDialogOk}});
  EXPECT_EQ(Run(PressEscape), 0);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(ScriptDialogCount(), 1);
  std::vector<ScriptCall> calls = ScriptCalls();
  ASSERT_EQ(CallsNamed(calls, "DialogBoxParamA").size(), 1u);
  ASSERT_EQ(CallsNamed(calls, "RegisterClassA").size(), 1u);
  EXPECT_LT(CallsNamed(calls, "DialogBoxParamA")[0], CallsNamed(calls, "RegisterClassA")[0]);
  EXPECT_GE(CallsNamed(calls, PresentCall()).size(), 2u);
  if (kMode == kDisplayExclusive) {
    // "Beamer", the first row, names the display used.
    ASSERT_EQ(CallsNamed(calls, "DirectDrawCreate").size(), 1u);
    EXPECT_EQ(calls[CallsNamed(calls, "DirectDrawCreate")[0]].args[0],
              reinterpret_cast<intptr_t>(DisplayGuid(1)));
  } else {
    EXPECT_TRUE(CallsNamed(calls, "DirectDrawCreate").empty());
  }
  EXPECT_EQ(LiveDirectDrawObjects(), 0);
}

TEST_F(ModeRun, OneDriverShowsNoDialog) {
  EXPECT_EQ(Run(PressEscape), 0);
  EXPECT_EQ(ScriptDialogCount(), 0);
  EXPECT_TRUE(CallsNamed(ScriptCalls(), "DialogBoxParamA").empty());
}

#if LIGHTSOURCE_TEST_MODE == 3
class FullScreenRun : public ModeRun {
 protected:
  // After the run: the window went through one destroy sequence, and every
  // DirectDraw object is gone with the display given back.
  void ExpectAllGivenBack() {
    std::vector<ScriptCall> calls = ScriptCalls();
    EXPECT_EQ(CallsNamed(calls, "DestroyWindow").size(), 1u);
    EXPECT_EQ(CallsNamed(calls, "ReleaseDC").size(), 1u);
    EXPECT_EQ(LiveDirectDrawObjects(), 0);
    EXPECT_EQ(ScriptTakenDisplay(), -1);
    // The surfaces are released only after the window and its worker are gone.
    std::vector<size_t> releases = CallsNamed(calls, "Release");
    ASSERT_FALSE(releases.empty());
    EXPECT_GT(releases.back(), CallsNamed(calls, "DestroyWindow")[0]);
  }
};

TEST_F(FullScreenRun, EscapeEndsWithZero) {
  EXPECT_EQ(Run(PressEscape), 0);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(CallsNamed(ScriptCalls(), "SetDIBitsToDevice").size(), 0u);
  ExpectAllGivenBack();
}

// A failing present ends the run as Escape does: exit code 0, no line.
TEST_F(FullScreenRun, FailingPresentEndsTheRun) {
  for (const char* step : {"Lock", "Flip", "GetAttachedSurface"}) {
    ScriptReset();
    WriteLogo(folder_ + "/lgo320.bmp");
    ScriptRefuseDirectDrawCall(step, 3);
    EXPECT_EQ(Run(nullptr), 0) << step;
    EXPECT_EQ(err_, "") << step;
    EXPECT_EQ(ScriptFlipCount(), 3) << step;
    ExpectAllGivenBack();
  }
}

TEST_F(FullScreenRun, SurfacesLostForGoodEndTheRun) {
  // Lost as the second flip is asked for: that flip fails, and the next
  // present cannot restore them.
  EXPECT_EQ(Run([] { ScriptLoseSurfaces(0); }), 0);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(ScriptFlipCount(), 1);
  ExpectAllGivenBack();
}

// Set-up failing at any step: one line, exit code 1, no worker, and the
// window and the objects obtained are given back.
TEST_F(FullScreenRun, SetUpFailureEndsWithOne) {
  for (const char* step : {"DirectDrawCreate", "SetCooperativeLevel", "QueryInterface",
                           "SetDisplayMode", "CreateSurface"}) {
    ScriptReset();
    WriteLogo(folder_ + "/lgo320.bmp");
    ScriptRefuseDirectDrawCall(step);
    EXPECT_EQ(Run(nullptr), 1) << step;
    EXPECT_EQ(err_, std::string("lightsource: the full-screen display: ") + step + " failed\n");
    std::vector<ScriptCall> calls = ScriptCalls();
    EXPECT_TRUE(CallsNamed(calls, "CreateThread").empty()) << step;
    EXPECT_EQ(CallsNamed(calls, "DestroyWindow").size(), 1u) << step;
    EXPECT_EQ(LiveDirectDrawObjects(), 0) << step;
    EXPECT_EQ(ScriptTakenDisplay(), -1) << step;
  }
}
#endif

}  // namespace
