/*
 * Puts the host's globals back to their starting values and moves the process into a new temporary
 * folder before a test, then leaves and deletes that folder afterwards. Logo files are built in
 * memory from one pixel formula, so a test can compute the value expected at any place. The
 * program's WinMain runs inside the test process, and the recorded platform calls are then
 * searched by position, so comparing two positions compares their order. Globals and working
 * folder belong to the whole process, so these tests cannot overlap within it.
 */
#include "host_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "effect/effect_loop.h"
#include "host/host_state.h"
#include "host/main_window.h"
#include "host/pixel_format.h"
#include "host/present_frame.h"
#include "host/window_proc.h"
#include "resources/little_endian.h"

namespace {

// Only its address is used, as a non-null instance handle.
char g_instanceMarker;


}  // namespace

HINSTANCE TestInstance() { return reinterpret_cast<HINSTANCE>(&g_instanceMarker); }

uint8_t LogoValue(int x, int y) {
  // Holes: a band of 10-pixel squares in every third column block.
  if (y >= 96 && y <= 141 && (x / 10) % 3 == 0 && (y / 10) % 2 == 0) return 0;
  // Gives 40 to 199, so 0 occurs only in the holes.
  return uint8_t(40 + (x + 2 * y) % 160);
}

void WriteBitmap(const std::string& path, int width, int height, int bitsPerPixel) {
  // Rows are padded to whole 4 bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes for
  // 15 used.
  const int stride = ((width * bitsPerPixel + 31) / 32) * 4;
  const uint32_t palette = bitsPerPixel == 8 ? 256 * 4 : 0;
  const uint32_t offset = 14 + 40 + palette;
  std::vector<uint8_t> out;
  Put16(out, 0x4D42);
  Put32(out, offset + uint32_t(stride * height));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));
  Put16(out, 1);
  Put16(out, uint32_t(bitsPerPixel));
  // Zero compression means plain pixels, and zero colours used means the full 256-entry palette at
  // 8 bits.
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  if (bitsPerPixel == 8) {
    for (uint32_t v = 0; v < 256; ++v) Put32(out, v * 0x010101);
  }
  // A positive height in the header means the bottom row comes first.
  for (int row = height - 1; row >= 0; --row) {
    std::vector<uint8_t> line(size_t(stride), 0);
    for (int x = 0; x < width; ++x) {
      uint8_t v = LogoValue(x, row);
      if (bitsPerPixel == 8) {
        line[size_t(x)] = v;
      } else {
        for (int c = 0; c < 3; ++c) line[size_t(3 * x + c)] = v;
      }
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(out.data(), 1, out.size(), file);
  std::fclose(file);
}

void WriteLogo(const std::string& path) { WriteBitmap(path, 320, 142, 8); }

int RunWinMain(const char* commandLine, std::string* err, std::string* out,
               std::function<void(const ScriptCall&)> hook) {
  if (hook) ScriptSetCallHook(hook);
  if (out != nullptr) ::testing::internal::CaptureStdout();
  if (err != nullptr) ::testing::internal::CaptureStderr();
  int code = WinMain(TestInstance(), nullptr, const_cast<LPSTR>(commandLine), SW_SHOWDEFAULT);
  // Captures end before the hook is removed and the code returned, so later output reaches the
  // console again.
  if (err != nullptr) *err = ::testing::internal::GetCapturedStderr();
  if (out != nullptr) *out = ::testing::internal::GetCapturedStdout();
  if (hook) ScriptSetCallHook(nullptr);
  return code;
}

void HostTest::OpenEffectWindow() {
  WriteLogo(folder_ + "/lgo320.bmp");
  ASSERT_EQ(InitPixelFormat(), 1);
  ASSERT_EQ(EffectInit(), 1);
  ASSERT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 1);
}

void HostTest::SetUp() {
  ScriptReset();
  g_running.store(0);
  for (std::atomic<uint8_t>& key : g_keys) key.store(0);
  for (std::atomic<uint8_t>& press : g_keyPresses) press.store(0);
  g_displayMode = kDisplayWindowed;
  g_hwnd = nullptr;
  g_hdc = nullptr;
  g_startTick = 0;
  g_workerThread = nullptr;
  g_frameAreaCount = 0;

  char buffer[4096];
  ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
  previousFolder_ = buffer;
  char pattern[] = "/tmp/lightsource-host-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  ASSERT_EQ(chdir(folder_.c_str()), 0);
}

void HostTest::TearDown() {
  // Whatever a test left set up is given back, so no test leaks into the next.
  EffectRelease();
  ScriptReset();
  // The working folder has to be left before it is deleted.
  ASSERT_EQ(chdir(previousFolder_.c_str()), 0);
  std::filesystem::remove_all(folder_);
}

std::vector<size_t> CallsNamed(const std::vector<ScriptCall>& calls, const char* name) {
  std::vector<size_t> found;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (Named(calls[i], name)) found.push_back(i);
  }
  return found;
}

std::vector<size_t> CallsNamed(const std::vector<ScriptCall>& calls, const char* name, int arg,
                               intptr_t value) {
  std::vector<size_t> found;
  for (size_t i = 0; i < calls.size(); ++i) {
    // The count is checked first, so a call with too few arguments is skipped and its unused slots
    // are never compared.
    if (Named(calls[i], name) && calls[i].argCount > arg && calls[i].args[arg] == value) {
      found.push_back(i);
    }
  }
  return found;
}
