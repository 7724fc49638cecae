// The logo tool as its users run it: its command line, and a file written
// whole through a temporary or not at all.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "tool_fixture.h"

namespace {

using namespace tool_fixture;

class MakeLogo : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    tool_ = kMakeLogo;
  }
};

// The file it writes is the logo the repository holds, byte for byte; "-"
// writes it to standard output, and a file it replaces keeps its mode.
TEST_F(MakeLogo, WritesTheLogoToAFileOrStandardOutput) {
  const std::string logo = ReadWhole(kLogo);
  ASSERT_EQ(Run("lgo320.bmp"), 0) << stderr_;
  EXPECT_TRUE(Bytes("lgo320.bmp") == logo);
  EXPECT_EQ(stderr_, "");
  ASSERT_EQ(Run("-"), 0) << stderr_;
  EXPECT_TRUE(stdout_ == logo);
  chmod((dir_ / "lgo320.bmp").c_str(), 0604);
  ASSERT_EQ(Run("-- lgo320.bmp"), 0) << stderr_;
  struct stat info;
  ASSERT_EQ(stat((dir_ / "lgo320.bmp").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(FileCount(), 1u);
}

// --help and -h: the help, exit code 0; a bad command line: one line with
// the usage, exit code 2; and no file either way.
TEST_F(MakeLogo, CommandLine) {
  struct Case {
    const char* args;
    int code;
    const char* message;  // the start of standard error; "" for none
  };
  const Case cases[] = {
      {"--help", 0, ""},
      {"-h", 0, ""},
      {"out.bmp --help", 0, ""},
      {"", 2, "lightsource-make-logo: no output file; usage: lightsource-make-logo [--help] OUT.bmp\n"},
      {"--bogus", 2, "lightsource-make-logo: unknown option --bogus; usage:"},
      {"-x out.bmp", 2, "lightsource-make-logo: unknown option -x; usage:"},
      {"a.bmp b.bmp", 2, "lightsource-make-logo: unexpected argument b.bmp (one output file only); usage:"},
      {"''", 2, "lightsource-make-logo: the output needs a file name; usage:"},
      {"'--x\ny'", 2, "lightsource-make-logo: unknown option \"--x\\ny\"; usage:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_EQ(stderr_.substr(0, std::string(c.message).size()), c.message);
    if (c.code == 0) {
      EXPECT_EQ(stderr_, "");
      EXPECT_EQ(stdout_.find("usage: lightsource-make-logo [--help] OUT.bmp\n"), 0u) << stdout_;
    } else {
      EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
      EXPECT_EQ(stdout_, "");
    }
    EXPECT_EQ(FileCount(), 0u);
  }
}

// A name that cannot take the logo: one line naming it and the system's
// reason, exit code 1, everything in the folder as it was (a full disk
// leaves the old file whole).
TEST_F(MakeLogo, RefusedOrFailedOutputsLeaveEverythingAsItWas) {
  ExpectRefusedLeavingAllAsItWas({
      {"a FIFO", [](const fs::path& dir) { return mkfifo((dir / "f.bmp").c_str(), 0600) == 0; }, "f.bmp",
       "lightsource-make-logo: f.bmp: not a regular file\n", ""},
      {"a folder", [](const fs::path& dir) { return fs::create_directory(dir / "f.bmp"); }, "f.bmp",
       "lightsource-make-logo: f.bmp: not a regular file\n", ""},
      {"a link to a device", [](const fs::path& dir) { return symlink("/dev/full", (dir / "f.bmp").c_str()) == 0; },
       "f.bmp", "lightsource-make-logo: f.bmp: not a regular file\n", ""},
      {"no folder", [](const fs::path&) { return true; }, "no/f.bmp",
       "lightsource-make-logo: no/f.bmp: cannot be created: No such file or directory\n", ""},
      {"a read-only folder",
       [](const fs::path& dir) {
         if (geteuid() == 0 && AsNobody().empty()) return false;
         fs::create_directory(dir / "ro");
         std::ofstream(dir / "ro" / "f.bmp") << "what was here before";
         return chmod((dir / "ro").c_str(), 0555) == 0;
       },
       "ro/f.bmp", "lightsource-make-logo: ro/f.bmp: cannot be created: Permission denied\n", AsNobody()},
      {"a full disk", [](const fs::path& dir) { return MountFullDisk(dir / "t", "f.bmp", 150000); }, "t/f.bmp",
       "lightsource-make-logo: t/f.bmp: cannot be written: No space left on device\n", ""},
  });
}

// A killed run's temporary goes with the next run in that folder.
TEST_F(MakeLogo, TemporariesOfAKilledRunGo) {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string left = ".lightsource-make-logo-" + std::to_string(child) + "-0a1b2c3d";
  std::ofstream(dir_ / left) << "left";
  ASSERT_EQ(Run("lgo320.bmp"), 0) << stderr_;
  EXPECT_FALSE(fs::exists(dir_ / left));
  EXPECT_EQ(FileCount(), 1u);
}

}  // namespace
