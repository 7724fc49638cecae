// Start-up failures: each ends WinMain with 1 after one line on standard
// error naming the cause, and goes no further than the step that failed.
#include "effect/effect_loop.h"
#include "host_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

struct StartupCase {
  const char* name;
  void (*prepare)(const std::string& folder);
  const char* message;  // {folder}: the test's working folder
  bool windowCreated;  // CreateWindowExA was reached
  bool windowShown;    // the window existed and went through the destroy sequence
};

const StartupCase kCases[] = {
    // Every place looked in is named; the program's folder only where the
    // system names the program's file.
    {"logo missing", [](const std::string&) {}, "lightsource: lgo320.bmp: not in the working folder ({folder})\n",
     false, false},
    {"logo in none of the three places",
     [](const std::string& folder) {
       mkdir((folder + "/bin").c_str(), 0700);
       ScriptSetModuleFileName((folder + "/bin/lightsource").c_str());
     },
     "lightsource: lgo320.bmp: not in the working folder ({folder}) nor beside the program "
     "({folder}/bin/lgo320.bmp) nor in the data folder ({folder}/share/lightsource/lgo320.bmp)\n",
     false, false},
    // A name that is there is the logo, whatever it is: no other is tried.
    {"logo a broken link",
     [](const std::string& folder) {
       symlink("nowhere.bmp", (folder + "/lgo320.bmp").c_str());
       mkdir((folder + "/bin").c_str(), 0700);
       WriteLogo(folder + "/bin/lgo320.bmp");
       ScriptSetModuleFileName((folder + "/bin/lightsource").c_str());
     },
     "lightsource: lgo320.bmp: cannot be opened: No such file or directory\n", false, false},
    {"logo beside the program unusable",
     [](const std::string& folder) {
       mkdir((folder + "/bin").c_str(), 0700);
       WriteBitmap(folder + "/bin/lgo320.bmp", 320, 141, 8);
       ScriptSetModuleFileName((folder + "/bin/lightsource").c_str());
     },
     "lightsource: {folder}/bin/lgo320.bmp: fewer than 142 rows\n", false, false},
    // The installed data folder is reached from the program's folder.
    {"logo in the data folder unusable",
     [](const std::string& folder) {
       fs::create_directories(folder + "/share/lightsource");
       WriteBitmap(folder + "/share/lightsource/lgo320.bmp", 320, 141, 8);
       ScriptSetModuleFileName((folder + "/bin/lightsource").c_str());
     },
     "lightsource: {folder}/share/lightsource/lgo320.bmp: fewer than 142 rows\n", false, false},
    // Nothing that is not a regular file is waited on or read.
    {"logo a FIFO",
     [](const std::string& folder) { mkfifo((folder + "/lgo320.bmp").c_str(), 0600); },
     "lightsource: lgo320.bmp: not a regular file\n", false, false},
    {"logo a device",
     [](const std::string& folder) { symlink("/dev/zero", (folder + "/lgo320.bmp").c_str()); },
     "lightsource: lgo320.bmp: not a regular file\n", false, false},
    {"logo a folder",
     [](const std::string& folder) { mkdir((folder + "/lgo320.bmp").c_str(), 0700); },
     "lightsource: lgo320.bmp: not a regular file\n", false, false},
    {"logo not a bitmap",
     [](const std::string& folder) {
       FILE* file = std::fopen((folder + "/lgo320.bmp").c_str(), "wb");
       std::fputs("not a picture", file);
       std::fclose(file);
     },
     "lightsource: lgo320.bmp: not a BMP file\n", false, false},
    {"logo too short",
     [](const std::string& folder) { WriteBitmap(folder + "/lgo320.bmp", 320, 141, 8); },
     "lightsource: lgo320.bmp: fewer than 142 rows\n", false, false},
    {"logo of 24 bits",
     [](const std::string& folder) { WriteBitmap(folder + "/lgo320.bmp", 320, 240, 24); },
     "lightsource: lgo320.bmp: not 8 bits per pixel\n", false, false},
    {"logo too narrow",
     [](const std::string& folder) { WriteBitmap(folder + "/lgo320.bmp", 256, 240, 8); },
     "lightsource: lgo320.bmp: not 320 pixels wide\n", false, false},
    {"window refused",
     [](const std::string& folder) {
       WriteLogo(folder + "/lgo320.bmp");
       ScriptFailWindowCreation(1);
     },
     "lightsource: the main window: cannot be created: refused by the test\n", true, false},
    {"thread refused",
     [](const std::string& folder) {
       WriteLogo(folder + "/lgo320.bmp");
       ScriptFailThreadCreation(1);
     },
     "lightsource: the effect thread: cannot be started\n", true, true},
};

// Test names show the case, not its bytes.
void PrintTo(const StartupCase& c, std::ostream* out) { *out << c.name; }

class StartupFailure : public HostTest, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupFailure, EndsWithOneAndOneLine) {
  const StartupCase& c = GetParam();
  c.prepare(folder_);
  std::string err;
  int code = RunWinMain("", &err);
  EXPECT_EQ(code, 1);
  std::string message = c.message;
  for (size_t at; (at = message.find("{folder}")) != std::string::npos;) message.replace(at, 8, folder_);
  EXPECT_EQ(err, message);

  std::vector<ScriptCall> calls = ScriptCalls();
  EXPECT_EQ(CallsNamed(calls, "CreateWindowExA").size(), c.windowCreated ? 1u : 0u);
  if (!c.windowCreated) {
    EXPECT_TRUE(CallsNamed(calls, "RegisterClassA").empty());
  }
  // No frame is ever drawn; a window that existed is closed the usual way.
  EXPECT_TRUE(CallsNamed(calls, "SetDIBitsToDevice").empty());
  EXPECT_EQ(CallsNamed(calls, "DestroyWindow").size(), c.windowShown ? 1u : 0u);
  EXPECT_EQ(CallsNamed(calls, "ReleaseDC").size(), c.windowShown ? 1u : 0u);
}

// Each place is taken only when the ones before it have nothing by the
// name: the working folder, beside the program, the data folder. Each step
// puts a bad logo in the next place up, which is then the one refused.
TEST_F(HostTest, LogoIsTakenFromTheFirstPlaceThatHasOne) {
  fs::create_directories(folder_ + "/share/lightsource");
  fs::create_directories(folder_ + "/bin");
  ScriptSetModuleFileName((folder_ + "/bin/lightsource").c_str());
  WriteLogo(folder_ + "/share/lightsource/lgo320.bmp");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(EffectInit(), 1);
  EffectRelease();
  WriteBitmap(folder_ + "/bin/lgo320.bmp", 320, 240, 24);
  EXPECT_EQ(EffectInit(), 0);
  WriteBitmap(folder_ + "/lgo320.bmp", 256, 240, 8);
  EXPECT_EQ(EffectInit(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "lightsource: " + folder_ +
                                                          "/bin/lgo320.bmp: not 8 bits per pixel\n"
                                                          "lightsource: lgo320.bmp: not 320 pixels wide\n");
}

INSTANTIATE_TEST_SUITE_P(Host, StartupFailure, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StartupCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

}  // namespace
