// A fresh scripted platform and host for every test, run in a temporary
// working folder, with helpers to write logo files and read the call record.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/script/script_backend.h"
#include "platform/win32.h"

// The instance handle tests hand to WinMain and CreateMainWindow.
HINSTANCE TestInstance();

// Runs the program's WinMain with commandLine, as its start would. What it
// writes to standard error (and output) lands in *err (and *out) when given;
// hook, when given, sees every platform call while it runs.
int RunWinMain(const char* commandLine, std::string* err = nullptr, std::string* out = nullptr,
               std::function<void(const ScriptCall&)> hook = nullptr);

// Writes an uncompressed BMP: 8 bits with a grey palette (pixel values from
// pixelAt), or 24 bits (grey pixels). Rows are stored bottom-up.
void WriteBitmap(const std::string& path, int width, int height, int bitsPerPixel);
// A usable logo: 320 x 142, solid greys with holes (0) in rows 96..141.
void WriteLogo(const std::string& path);
uint8_t LogoValue(int x, int y);

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Start-up as far as the worker: a logo in the working folder, the pixel
  // format, the effect's set-up and the shown main window.
  void OpenEffectWindow();
  std::string folder_;  // the working folder while the test runs

 private:
  std::string previousFolder_;
};

// Positions in the record of the calls with this name, in order; the
// second form keeps those whose argument number arg has this value.
std::vector<size_t> CallsNamed(const std::vector<ScriptCall>& calls, const char* name);
std::vector<size_t> CallsNamed(const std::vector<ScriptCall>& calls, const char* name, int arg,
                               intptr_t value);
inline bool Named(const ScriptCall& call, const char* name) {
  return std::strcmp(call.name, name) == 0;
}
