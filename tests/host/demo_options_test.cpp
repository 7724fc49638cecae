// The demo's command line, through WinMain as the program gets it: options
// that start it, and ones that end it at once (help, version, faults).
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
      {"--display 1 --mode 0", "--display is for the full-screen modes 2 and 3"},
      {"--mode 1 --display 1", "--display is for the full-screen modes 2 and 3"},
      {"--scale 0", "--scale takes a whole number from 1 to 16, not 0"},
      {"--scale 17", "--scale takes a whole number from 1 to 16, not 17"},
      {"--scale two", "--scale takes a whole number from 1 to 16, not two"},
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
    int scale = 1;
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
      {"--mode 1 --fit aspect --scale 16", 1, 0, "", 16, kFitAspect},
      {"--fit integer", -1, 0, "", 1, kFitInteger},
      {"--fit stretch", -1, 0, "", 1, kFitStretch},
      {"--mode 2 --display 1", 2, 0, "", 1, kFitStretch, 1},
      {"--display 0", -1, 0, "", 1, kFitStretch, 0},  // the mode decides whether it matters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    g_options = DemoOptions();
    EXPECT_EQ(ReadDemoOptions(c.commandLine), -1);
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

// --display N in mode 2: the window covers that display; one that is not
// there ends the start with one line.
TEST_F(DemoCommandLine, DisplayPicksTheDisplayToCover) {
  WriteLogo(folder_ + "/lgo320.bmp");
  struct Case {
    const char* commandLine;
    int code;
    const char* message;
    int x, y, width, height;  // of the window created
  };
  const Case cases[] = {
      {"--mode 2", 0, "", 0, 0, 1024, 768},
      {"--mode 2 --display 0", 0, "", 0, 0, 1024, 768},
      {"--mode 2 --display 1", 0, "", 1024, -200, 1920, 1080},
      {"--mode 2 --display 2", 1, "lightsource: display 2: not there (this desktop has 2 displays)\n", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine);
    ScriptReset();
    ScriptAddDisplay(1024, -200, 1920, 1080);
    g_options = DemoOptions();
    ScriptSetCallHook([](const ScriptCall& call) {
      if (Named(call, "StretchDIBits")) PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(Run(c.commandLine), c.code);
    ScriptSetCallHook(nullptr);
    EXPECT_EQ(err_, c.message);
    std::vector<ScriptCall> calls = ScriptCalls();
    std::vector<size_t> created = CallsNamed(calls, "CreateWindowExA");
    if (c.code != 0) {
      EXPECT_TRUE(created.empty());
      continue;
    }
    ASSERT_EQ(created.size(), 1u);
    const ScriptCall& call = calls[created[0]];
    EXPECT_EQ(call.args[2], c.x);
    EXPECT_EQ(call.args[3], c.y);
    EXPECT_EQ(call.args[4], c.width);
    EXPECT_EQ(call.args[5], c.height);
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

}  // namespace
