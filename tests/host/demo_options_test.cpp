// The demo's command line, through WinMain as the program gets it: options
// that start it, and ones that end it at once (help, version, faults).
#include <atomic>
#include <functional>

#include "host/command_line_split.h"
#include "host/demo_options.h"
#include "host/frame_fit.h"
#include "host/host_state.h"
#include "host_test_support.h"
#include "platform/command_line_quote.h"

namespace {

class DemoCommandLine : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    g_options = DemoOptions();
  }
  void TearDown() override {
    g_options = DemoOptions();
    HostTest::TearDown();
  }

  // Runs WinMain; keeps what it wrote to both streams.
  int Run(const char* commandLine) {
    return RunWinMain(commandLine, &err_, &out_);
  }

  std::string out_;
  std::string err_;
};

// Each ends the program before anything else is done: no window, no logo
// read, one line naming the fault, exit code 2.
TEST_F(DemoCommandLine, BadCommandLinesEndWithTwoAndOneLine) {
  struct Case {
    const char* commandLine;
    const char* message;
  };
  const Case cases[] = {
      {"--bogus", "unknown option --bogus"},
      {"-x", "unknown option -x"},
      {"-xy", "unknown option -x"},
      {"--mode 0 --frobnicate", "unknown option --frobnicate"},
      {"--mode", "missing value after --mode"},
      {"--mode 4", "--mode takes 0, 1, 2 or 3, not 4"},
      {"--mode -1", "--mode takes 0, 1, 2 or 3, not -1"},
      {"--mode 1x", "--mode takes 0, 1, 2 or 3, not 1x"},
      {"--mode ''", "--mode takes 0, 1, 2 or 3, not ''"},
      {"--mode \"\"", "--mode takes 0, 1, 2 or 3, not "},
      {"--fps 1001", "--fps takes a whole number from 0 to 1000, not 1001"},
      {"--fps 60.5", "--fps takes a whole number from 0 to 1000, not 60.5"},
      {"--fps", "missing value after --fps"},
      {"--logo \"\"", "--logo needs a file name"},
      {"--display -1 --mode 2", "--display takes a display number from 0, not -1"},
      {"--display x --mode 2", "--display takes a display number from 0, not x"},
      {"--display 64 --mode 2", "--display takes a display number from 0, not 64"},
      {"--scale 0", "--scale takes a whole number from 1 to 16 or auto, not 0"},
      {"--scale 17", "--scale takes a whole number from 1 to 16 or auto, not 17"},
      {"--scale Auto", "--scale takes a whole number from 1 to 16 or auto, not Auto"},
      // Options of another mode than the one chosen (mode 0 without --mode).
      {"--fit aspect", "--fit is for modes 1 and 2, not mode 0"},
      {"--mode 3 --fit stretch", "--fit is for modes 1 and 2, not mode 3"},
      {"--scale 2 --mode 2", "--scale is for modes 0 and 1, not mode 2"},
      {"--mode 3 --scale auto", "--scale is for modes 0 and 1, not mode 3"},
      {"--fit", "missing value after --fit"},
      {"--fit wide", "--fit takes stretch, aspect or integer, not wide"},
      {"--fit Aspect", "--fit takes stretch, aspect or integer, not Aspect"},
      {"--help=yes", "unknown option --help=yes"},
      {"stray", "unexpected argument stray"},
      {"--mode 1 \"two words\"", "unexpected argument two words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    WriteLogo(folder_ + "/lgo320.bmp");
    ScriptReset();
    EXPECT_EQ(Run(c.commandLine), 2);
    EXPECT_EQ(err_, "lightsource: " + std::string(c.message) + " (lightsource --help lists the options)\n");
    EXPECT_EQ(out_, "");
    EXPECT_TRUE(CallsNamed(ScriptCalls(), "RegisterClassA").empty());
    EXPECT_TRUE(CallsNamed(ScriptCalls(), "CreateWindowExA").empty());
  }
}

TEST_F(DemoCommandLine, HelpAndVersionGoToStandardOutput) {
  const std::pair<const char*, const char*> cases[] = {
      {"--help", kDemoHelp},       {"-h", kDemoHelp},       {"--mode 1 --help", kDemoHelp},
      {"--version", kDemoVersion}, {"--help --bogus", kDemoHelp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ScriptReset();
    EXPECT_EQ(Run(c.first), 0);
    EXPECT_EQ(out_, c.second);
    EXPECT_EQ(err_, "");
    EXPECT_TRUE(CallsNamed(ScriptCalls(), "CreateWindowExA").empty());
  }
  for (const char* option : {"--mode", "--fps", "--logo", "--scale", "--fit", "stretch", "aspect", "integer",
                             "--display", "--help", "--version", "Escape", "Alt+Enter", "F11", "F12"}) {
    EXPECT_NE(std::string(kDemoHelp).find(option), std::string::npos) << option;
  }
}

// Options that start the program take effect: the window of the mode, the
// logo named, and the defaults with none.
TEST_F(DemoCommandLine, GoodOptionsTakeEffect) {
  struct Case {
    const char* commandLine;
    int displayMode;
    int fps;
    const char* logo;
    int scale = 0;
    int fit = kFitStretch;
    int display = -1;
  };
  const Case cases[] = {
      {"", -1, 0, ""},  // -1: the effect's own choice
      {"--mode 1", 1, 0, ""},
      {"--mode=2 --fps 60", 2, 60, ""},
      {"--fps 0 --mode 0", 0, 0, ""},
      {"--mod 3", 3, 0, ""},  // a long option may be cut short
      {"--logo \"my logo.bmp\"", -1, 0, "my logo.bmp"},
      {"--logo=a\\\"b.bmp", -1, 0, "a\"b.bmp"},
      {"--scale 3", -1, 0, "", 3},
      {"--scale 1", -1, 0, "", 1},
      {"--mode 1 --scale auto", 1, 0, "", kScaleAuto},
      {"--mode 1 --fit aspect --scale 16", 1, 0, "", 16, kFitAspect},
      {"--mode 2 --fit integer", 2, 0, "", 0, kFitInteger},
      {"--mode 1 --fit stretch", 1, 0, "", 0, kFitStretch},
      {"--mode 2 --display 1", 2, 0, "", 0, kFitStretch, 1},
      {"--display 1", -1, 0, "", 0, kFitStretch, 1},  // in mode 0, the display F11 covers
      {"--mode 3 --display 0", 3, 0, "", 0, kFitStretch, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    g_options = DemoOptions();
    EXPECT_EQ(ReadDemoOptions(c.commandLine, kDisplayWindowed), -1);
    EXPECT_EQ(g_options.displayMode, c.displayMode);
    EXPECT_EQ(g_options.fps, c.fps);
    EXPECT_EQ(g_options.logo, c.logo);
    EXPECT_EQ(g_options.scale, c.scale);
    EXPECT_EQ(g_options.fit, c.fit);
    EXPECT_EQ(g_options.display, c.display);
  }
}

// --mode 1 through the whole start: the resizable window; --logo reads
// that file and no other.
TEST_F(DemoCommandLine, ModeAndLogoReachTheWindowAndTheLoader) {
  WriteLogo(folder_ + "/other.bmp");
  ScriptSetCallHook([](const ScriptCall& call) {
    if (Named(call, "StretchDIBits")) PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(Run("--mode 1 --logo other.bmp"), 0) << err_;
  ScriptSetCallHook(nullptr);
  std::vector<ScriptCall> calls = ScriptCalls();
  std::vector<size_t> created = CallsNamed(calls, "CreateWindowExA");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(calls[created[0]].args[1], intptr_t(WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_EQ(g_displayMode, 1);
  // The logo named is the one: without it the start fails.
  ScriptReset();
  g_options = DemoOptions();
  EXPECT_EQ(Run("--logo missing.bmp"), 1);
  EXPECT_EQ(err_, "lightsource: missing.bmp: cannot be opened: No such file or directory\n");
}

// --display N: the user's choice of display. Mode 2 covers it and mode 3
// takes its driver, with no driver dialog; a display that is not there ends
// the start before anything is shown. Without it the dialog asks.
TEST_F(DemoCommandLine, DisplayPicksTheDisplayWithoutTheDialog) {
  WriteLogo(folder_ + "/lgo320.bmp");
  struct Case {
    const char* commandLine;
    int code;
    const char* message;
    int dialogs;
    int x = 0, y = 0, width = 0, height = 0;  // of the window created
    int taken = -1;                           // the display full-screen use took (mode 3)
  };
  const Case cases[] = {
      {"--mode 2", 0, "", 1, 0, 0, 1024, 768, -1},
      {"--mode 2 --display 0", 0, "", 0, 0, 0, 1024, 768, -1},
      {"--mode 2 --display 1", 0, "", 0, 1024, -200, 1920, 1080, -1},
      {"--mode 3 --display 1", 0, "", 0, 1024, -200, 1920, 1080, 1},
      {"--mode 3 --display 0", 0, "", 0, 0, 0, 1024, 768, 0},
      {"--mode 2 --display 2", 1, "lightsource: display 2: not there (this desktop has 2 displays)\n", 0},
      {"--display 5", 1, "lightsource: display 5: not there (this desktop has 2 displays)\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    ScriptReset();
    ScriptAddDisplay(1024, -200, 1920, 1080);
    ScriptSetDrivers({"Primary Display", "Second Display"});
    ScriptSetDialogSteps({{kDialogOk}});
    g_options = DemoOptions();
    std::atomic<int> taken{-1};
    ScriptSetCallHook([&taken](const ScriptCall& call) {
      if (Named(call, "Flip")) taken.store(ScriptTakenDisplay());
      if (Named(call, "StretchDIBits") || Named(call, "Flip")) PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(Run(c.commandLine), c.code);
    ScriptSetCallHook(nullptr);
    EXPECT_EQ(err_, c.message);
    EXPECT_EQ(ScriptDialogCount(), c.dialogs);
    std::vector<ScriptCall> calls = ScriptCalls();
    std::vector<size_t> created = CallsNamed(calls, "CreateWindowExA");
    if (c.code != 0) {
      EXPECT_TRUE(created.empty());
      EXPECT_TRUE(CallsNamed(calls, "DialogBoxParamA").empty());
      continue;
    }
    ASSERT_EQ(created.size(), 1u);
    const ScriptCall& call = calls[created[0]];
    EXPECT_EQ(call.args[2], c.x);
    EXPECT_EQ(call.args[3], c.y);
    EXPECT_EQ(call.args[4], c.width);
    EXPECT_EQ(call.args[5], c.height);
    if (c.taken >= 0) {
      EXPECT_EQ(taken.load(), c.taken);
    }
  }
}

// The split follows the rules Windows programs share, and the layer's
// quoting gives back exactly the arguments it was handed.
TEST(CommandLineSplit, RulesAndRoundTrip) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"\"a b\" c", {"a b", "c"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"\"", {""}},
      {"a\\\\b", {"a\\\\b"}},           // backslashes not before a quote
      {"a\\\"b", {"a\"b"}},             // 1 backslash + quote: a quote
      {"a\\\\\"b c\"", {"a\\b c"}},     // 2 + quote: one backslash, quoting
      {"a\\\\\\\"b", {"a\\\"b"}},       // 3 + quote: a backslash and a quote
      {"\"a\"\"b\"", {"a\"b"}},         // "" inside quotes
      {"\"unclosed tail", {"unclosed tail"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;

  const std::vector<std::vector<std::string>> argumentLists = {
      {"--logo", "my logo.bmp"},
      {"--logo", "C:\\folder with space\\"},
      {"a\"b", "\\\"", "", "tab\there", "trailing\\\\"},
      {"plain", "--mode", "1"},
  };
  for (const std::vector<std::string>& arguments : argumentLists) {
    std::string line;
    for (const std::string& argument : arguments) AppendQuotedArgument(&line, argument);
    EXPECT_EQ(SplitCommandLine(line.c_str()), arguments) << line;
  }
}

// A whole command line: the program's name is the first word, whole
// between quotes (a backslash no escape there), and what WinMain is given
// starts after the blanks that follow it.
TEST(CommandLineSplit, ProgramNameAndArguments) {
  struct Case {
    const char* whole;
    const char* name;
    const char* arguments;
  };
  const Case cases[] = {
      {"lightsource.exe --mode 1", "lightsource.exe", "--mode 1"},
      {"\"C:\\demo folder\\lightsource.exe\" \t --logo \"a b\"", "C:\\demo folder\\lightsource.exe",
       "--logo \"a b\""},
      {"\"C:\\end\\\"x --help", "C:\\end\\", "x --help"},  // the backslash before the quote is no escape
      {"\"unclosed name", "unclosed name", ""},
      {"\"\"  --version", "", "--version"},
      {"x.exe", "x.exe", ""},
      {"", "", ""},
      {"\xd0\xb4.exe \xd0\xb4.bmp", "\xd0\xb4.exe", "\xd0\xb4.bmp"},  // bytes of UTF-8 are no blanks
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(ArgumentsAfterProgramName(c.whole), c.arguments) << c.whole;
    EXPECT_EQ(ProgramNameOfCommandLine(c.whole), c.name) << c.whole;
  }
}

}  // namespace
