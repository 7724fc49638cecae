// Full-screen display: set-up step by step with a failure at each step,
// the shutdown releasing exactly what exists, the present with its
// reference counts and its failures, lost surfaces, and the picture shown.
#include <cstring>

#include "host/direct_draw.h"
#include "host/display_driver.h"
#include "host/host_state.h"
#include "host/main_window.h"
#include "host/present_frame.h"
#include "frame_pattern.h"
#include "host_test_support.h"
#include "platform/direct_draw_objects.h"
#include "raster/pixel_frames.h"

namespace {

class FullScreen : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    g_directDraw = nullptr;
    g_directDraw2 = nullptr;
    g_primarySurface = nullptr;
    g_selectedDriverGuid = nullptr;
    FillPattern(&frame_);
    // 1000 x 700 takes the frame twice enlarged: 640 x 480 at (180, 110).
    g_displayMode = kDisplayExclusive;
    Restart();
  }

  void TearDown() override {
    ShutdownDirectDraw();
    HostTest::TearDown();
  }

  // A fresh layer with the window of the fixture again, for the next case
  // of a table.
  void Restart() {
    ScriptReset();
    ScriptSetScreenSize(1000, 700);
    ASSERT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 1);
  }

  int Init() {
    ::testing::internal::CaptureStderr();
    int result = InitDirectDraw(g_hwnd, 320, 240);
    err_ = ::testing::internal::GetCapturedStderr();
    return result;
  }

  // The back buffer, without keeping the reference asking for it adds.
  IDirectDrawSurface* BackBuffer() {
    DDSCAPS caps = {DDSCAPS_BACKBUFFER};
    IDirectDrawSurface* back = nullptr;
    EXPECT_EQ(g_primarySurface->GetAttachedSurface(&caps, &back), DD_OK);
    if (back != nullptr) back->Release();
    return back;
  }

  size_t Count(const char* name) { return CallsNamed(ScriptCalls(), name).size(); }

  ScreenFrame frame_;
  std::string err_;
};

TEST_F(FullScreen, SetsUpInOrderAndGivesEverythingBack) {
  ASSERT_EQ(Init(), 1);
  EXPECT_EQ(err_, "");
  std::vector<ScriptCall> calls = ScriptCalls();
  const char* order[] = {"DirectDrawCreate", "SetCooperativeLevel", "QueryInterface",
                         "SetDisplayMode", "CreateSurface"};
  size_t last = 0;
  for (const char* name : order) {
    ASSERT_EQ(CallsNamed(calls, name).size(), 1u) << name;
    EXPECT_GE(CallsNamed(calls, name)[0], last) << name;
    last = CallsNamed(calls, name)[0];
  }
  const ScriptCall& level = calls[CallsNamed(calls, "SetCooperativeLevel")[0]];
  EXPECT_EQ(level.args[1], reinterpret_cast<intptr_t>(g_hwnd));
  EXPECT_EQ(level.args[2], 0x13);
  const ScriptCall& mode = calls[CallsNamed(calls, "SetDisplayMode")[0]];
  EXPECT_EQ(mode.args[1], 320);
  EXPECT_EQ(mode.args[2], 240);
  EXPECT_EQ(mode.args[3], 16);
  // The description's size (108 bytes on 32-bit systems).
  EXPECT_EQ(calls[CallsNamed(calls, "CreateSurface")[0]].args[1], intptr_t(sizeof(DDSURFACEDESC)));
  EXPECT_EQ(ScriptTakenDisplay(), 0);
  // One object and the chain's two surfaces. The object is held by both
  // interface pointers and by the chain; the back buffer by the chain.
  EXPECT_EQ(LiveDirectDrawObjects(), 3);
  EXPECT_EQ(DirectDrawReferenceCount(g_directDraw), 3u);
  EXPECT_EQ(DirectDrawReferenceCount(g_primarySurface), 1u);
  IDirectDrawSurface* back = BackBuffer();
  EXPECT_EQ(DirectDrawReferenceCount(back), 1u);

  ShutdownDirectDraw();
  EXPECT_EQ(g_directDraw, nullptr);
  EXPECT_EQ(g_directDraw2, nullptr);
  EXPECT_EQ(g_primarySurface, nullptr);
  EXPECT_EQ(LiveDirectDrawObjects(), 0);
  EXPECT_EQ(ScriptTakenDisplay(), -1);
  calls = ScriptCalls();
  EXPECT_EQ(CallsNamed(calls, "RestoreDisplayMode").size(), 1u);
  std::vector<size_t> levels = CallsNamed(calls, "SetCooperativeLevel");
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(calls[levels[1]].args[1], 0);
  EXPECT_EQ(calls[levels[1]].args[2], DDSCL_NORMAL);
  // A second shutdown does nothing at all.
  size_t before = ScriptCalls().size();
  ShutdownDirectDraw();
  EXPECT_EQ(ScriptCalls().size(), before);
}

TEST_F(FullScreen, ChosenDriverNamesTheDisplay) {
  ScriptSetDrivers({"Primary Display", "Second", "Third"});
  g_selectedDriverGuid = DisplayGuid(2);
  ASSERT_EQ(Init(), 1);
  EXPECT_EQ(ScriptTakenDisplay(), 2);
}

// A failure at each step: one line naming it, exactly the objects obtained
// so far are left, and the shutdown releases those and no more.
TEST_F(FullScreen, FailsAtEachStepAndReleasesWhatExists) {
  struct Case {
    const char* step;
    int directDraw, directDraw2, surface;  // which pointers are left set
    int live;
  };
  const Case cases[] = {
      {"DirectDrawCreate", 0, 0, 0, 0}, {"SetCooperativeLevel", 1, 0, 0, 1},
      {"QueryInterface", 1, 0, 0, 1},   {"SetDisplayMode", 1, 1, 0, 1},
      {"CreateSurface", 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    ScriptRefuseDirectDrawCall(c.step);
    EXPECT_EQ(Init(), 0) << c.step;
    EXPECT_EQ(err_, std::string("lightsource: the full-screen display: ") + c.step + " failed\n");
    EXPECT_EQ(g_directDraw != nullptr, c.directDraw != 0) << c.step;
    EXPECT_EQ(g_directDraw2 != nullptr, c.directDraw2 != 0) << c.step;
    EXPECT_EQ(g_primarySurface != nullptr, c.surface != 0) << c.step;
    EXPECT_EQ(LiveDirectDrawObjects(), c.live) << c.step;
    if (g_directDraw != nullptr) {
      EXPECT_EQ(DirectDrawReferenceCount(g_directDraw), ULONG(c.directDraw + c.directDraw2)) << c.step;
    }
    const size_t releases = Count("Release");
    ShutdownDirectDraw();
    EXPECT_EQ(Count("Release") - releases, size_t(c.directDraw + c.directDraw2)) << c.step;
    EXPECT_EQ(Count("RestoreDisplayMode"), size_t(c.directDraw2)) << c.step;
    EXPECT_EQ(LiveDirectDrawObjects(), 0) << c.step;
    EXPECT_EQ(ScriptTakenDisplay(), -1) << c.step;
    const size_t calls = ScriptCalls().size();
    ShutdownDirectDraw();
    EXPECT_EQ(ScriptCalls().size(), calls) << c.step;
    Restart();
  }
}

TEST_F(FullScreen, PresentShowsTheFrameEnlargedAndCentredOnBlack) {
  ASSERT_EQ(Init(), 1);
  IDirectDrawSurface* back = BackBuffer();
  ASSERT_EQ(PresentDirectDraw(frame_.pixels), 1);
  EXPECT_EQ(DirectDrawReferenceCount(back), 1u);
  EXPECT_EQ(ScriptFlipCount(), 1);
  std::vector<uint8_t> flipped = ScriptLastFlipped();
  ASSERT_EQ(flipped.size(), 153600u);
  EXPECT_EQ(std::memcmp(flipped.data(), frame_.pixels, 153600), 0);
  // The flip swapped the chain: the former front is the back buffer now.
  std::vector<ScriptCall> calls = ScriptCalls();
  const ScriptCall& flip = calls[CallsNamed(calls, "Flip").at(0)];
  EXPECT_EQ(flip.args[0], reinterpret_cast<intptr_t>(g_primarySurface));
  EXPECT_EQ(flip.args[1], 0);
  EXPECT_EQ(flip.args[2], DDFLIP_WAIT);
  EXPECT_EQ(calls[CallsNamed(calls, "Lock").at(0)].args[2], DDLOCK_WAIT);

  int w = 0, h = 0;
  std::vector<uint32_t> client = ScriptClientPixels(g_hwnd, &w, &h);
  ASSERT_EQ(w, 1000);
  ASSERT_EQ(h, 700);
  int wrong = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int fx = x - 180, fy = y - 110;
      bool inside = fx >= 0 && fy >= 0 && fx < 640 && fy < 480;
      uint32_t expected = inside ? Shown(PatternPixel(fx / 2, fy / 2)) : 0u;
      wrong += client[size_t(y) * size_t(w) + size_t(x)] != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(FullScreen, FiveFiveFiveSurfaceOfAWiderPitchGetsTheConversion) {
  ScriptSetSurfaceLayout(1030, 0x7C00, 0x03E0, 0x001F);
  ASSERT_EQ(Init(), 1);
  frame_.pixels[0] = 0xFFFF;
  frame_.pixels[1] = 0x0001;
  frame_.pixels[2] = 0x07E0;
  frame_.pixels[3] = 0x0000;
  ASSERT_EQ(PresentDirectDraw(frame_.pixels), 1);
  std::vector<uint8_t> flipped = ScriptLastFlipped();
  ASSERT_EQ(flipped.size(), 1030u * 240u);
  auto word = [&](size_t offset) { return uint16_t(flipped[offset] | flipped[offset + 1] << 8); };
  EXPECT_EQ(word(0), 0xFFFF);
  EXPECT_EQ(word(2), 0x0001);
  EXPECT_EQ(word(4), 0x03E0);
  EXPECT_EQ(word(6), 0x0000);
  // Rows 1028 bytes apart (the pitch rounded down), the rest untouched.
  uint16_t p = frame_.pixels[kFrameWidth + 5], q = frame_.pixels[kFrameWidth + 4];
  EXPECT_EQ(word(1028 + 10), uint16_t((p & 0x1F) | ((p >> 1) & 0x7FE0)));
  EXPECT_EQ(word(1028 + 8), uint16_t((q & 0x1F) | ((q >> 1) & 0x7FE0) | ((p & 1) << 15)));
  EXPECT_EQ(word(640), 0);
}

// Each failing step of a present: 0 at once, and the back buffer's count
// is what it was before, as it is after every good present.
TEST_F(FullScreen, FailingPresentKeepsTheBackBufferCount) {
  for (const char* step : {"GetAttachedSurface", "Lock", "Unlock", "Flip"}) {
    ASSERT_EQ(Init(), 1) << step;
    IDirectDrawSurface* back = BackBuffer();
    // Two good presents, then the step fails.
    ScriptRefuseDirectDrawCall(step, 2);
    EXPECT_EQ(PresentDirectDraw(frame_.pixels), 1) << step;
    EXPECT_EQ(DirectDrawReferenceCount(back), 1u) << step;
    EXPECT_EQ(PresentDirectDraw(frame_.pixels), 1) << step;
    EXPECT_EQ(PresentDirectDraw(frame_.pixels), 0) << step;
    EXPECT_EQ(DirectDrawReferenceCount(back), 1u) << step;
    EXPECT_EQ(ScriptFlipCount(), 2) << step;
    ShutdownDirectDraw();
    EXPECT_EQ(LiveDirectDrawObjects(), 0) << step;
    Restart();
  }
}

TEST_F(FullScreen, LostSurfacesAreRestoredOrEndThePresent) {
  ASSERT_EQ(Init(), 1);
  IDirectDrawSurface* back = BackBuffer();
  // Lost but restorable: both surfaces are restored, and the frame goes over.
  ScriptLoseSurfaces(1);
  EXPECT_EQ(PresentDirectDraw(frame_.pixels), 1);
  std::vector<ScriptCall> calls = ScriptCalls();
  EXPECT_EQ(CallsNamed(calls, "Restore", 0, reinterpret_cast<intptr_t>(g_primarySurface)).size(), 1u);
  EXPECT_EQ(CallsNamed(calls, "Restore", 0, reinterpret_cast<intptr_t>(back)).size(), 1u);
  EXPECT_EQ(ScriptFlipCount(), 1);
  // Lost while the window is not active: Restore fails, and so does the present.
  ScriptLoseSurfaces(0);
  EXPECT_EQ(PresentDirectDraw(frame_.pixels), 0);
  EXPECT_EQ(DirectDrawReferenceCount(back), 1u);
  EXPECT_EQ(ScriptFlipCount(), 1);
  ScriptActivateWindow();
  EXPECT_EQ(PresentDirectDraw(frame_.pixels), 1);
  // A back buffer that alone cannot be restored fails the present too.
  ASSERT_EQ(PresentDirectDraw(frame_.pixels), 1);
  ScriptRefuseDirectDrawCall("Restore");
  ScriptLoseSurfaces(1);
  EXPECT_EQ(PresentDirectDraw(frame_.pixels), 0);
  EXPECT_EQ(DirectDrawReferenceCount(back), 1u);
}

TEST_F(FullScreen, PresentFrameClearsTheRunFlagOnFailureOnly) {
  ASSERT_EQ(Init(), 1);
  g_running.store(1);
  PresentFrame(&frame_);
  EXPECT_EQ(g_running.load(), 1);
  ScriptRefuseDirectDrawCall("Lock");
  PresentFrame(&frame_);
  EXPECT_EQ(g_running.load(), 0);
  // The device context plays no part in this mode.
  EXPECT_EQ(Count("SetDIBitsToDevice") + Count("StretchDIBits"), 0u);
}

TEST_F(FullScreen, InterfacesAreAskedByIdentifier) {
  ASSERT_EQ(Init(), 1);
  const IID unknownIid = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  void* out = reinterpret_cast<void*>(1);
  EXPECT_NE(g_directDraw->QueryInterface(unknownIid, &out), DD_OK);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(DirectDrawReferenceCount(g_directDraw), 3u);
  // The second interface again: the same object, one more reference.
  IDirectDraw2* again = nullptr;
  ASSERT_EQ(g_directDraw->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&again)), DD_OK);
  EXPECT_EQ(again, g_directDraw2);
  EXPECT_EQ(DirectDrawReferenceCount(g_directDraw2), 4u);
  EXPECT_EQ(again->Release(), 3u);
  // Only one primary surface at a time.
  DDSURFACEDESC description = {};
  description.dwSize = sizeof(description);
  description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  description.dwBackBufferCount = 1;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  IDirectDrawSurface* second = nullptr;
  EXPECT_NE(g_directDraw2->CreateSurface(&description, &second, nullptr), DD_OK);
  EXPECT_EQ(second, nullptr);
}

}  // namespace
