// What the frames tool promises about its files and streams: names that
// would meet anywhere in a run are refused before the first frame, a
// frame's outputs go into place together or not at all, a replaced file
// keeps what describes it, temporaries a killed run left go, and a reader
// that goes away or never reads ends the run in order.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tool_fixture.h"

extern char** environ;

namespace {

using namespace tool_fixture;

using FramesTool = ToolTest;

const std::string kWithLogo = "--logo '" + kLogo + "' ";

// ---- helpers -----------------------------------------------------------------

// Every extended attribute of path, its ACL among them.
std::map<std::string, std::string> Attributes(const std::string& path) {
  std::map<std::string, std::string> out;
  std::vector<char> names(65536);
  ssize_t size = llistxattr(path.c_str(), names.data(), names.size());
  for (ssize_t at = 0; at < size; at += ssize_t(std::strlen(names.data() + at)) + 1) {
    const char* name = names.data() + at;
    std::vector<char> value(65536);
    ssize_t length = lgetxattr(path.c_str(), name, value.data(), value.size());
    if (length >= 0) out[name] = std::string(value.data(), size_t(length));
  }
  return out;
}

// An access ACL in the form the system stores: entries of tag, permissions
// and id after a version word.
struct AclEntry {
  uint16_t tag;  // 1 owner, 2 a user, 4 owning group, 8 a group, 0x10 mask, 0x20 others
  uint16_t permissions;
  uint32_t id;
};

std::string AclBytes(const std::vector<AclEntry>& entries) {
  std::string bytes;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes += char(v >> (8 * i));
  };
  put(2, 4);
  for (const AclEntry& e : entries) put(e.tag, 2), put(e.permissions, 2), put(e.id, 4);
  return bytes;
}

const uint32_t kNobody = 65534;
const uint32_t kAnyId = 0xFFFFFFFF;

// The owner rw, the user daemon rw, the owning group r, the mask rw.
std::string SharedAcl() {
  return AclBytes({{1, 6, kAnyId}, {2, 6, 1}, {4, 4, kAnyId}, {0x10, 6, kAnyId}, {0x20, 0, kAnyId}});
}

// A process id that was in use a moment ago and is free now.
pid_t EndedProcess() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// Waits until nobody has read what the pipe holds and it takes no more.
void WaitPipeFull(int readEnd) {
  const int capacity = fcntl(readEnd, F_GETPIPE_SZ);
  for (int i = 0; i < 4000; ++i) {
    int queued = 0;
    ioctl(readEnd, FIONREAD, &queued);
    if (queued >= capacity) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ADD_FAILURE() << "the pipe never filled";
}

// ---- names --------------------------------------------------------------------

// Names that would give one file twice anywhere in the run, at one frame or
// at two: exit code 2 and both names, before anything is drawn or written.
// Names that never meet pass (the missing logo then ends the run).
TEST_F(FramesTool, NamesThatMeetAnywhereInTheRunAreRefusedFirst) {
  const std::string absolute = dir_.string() + "/f{ms}";
  struct Case {
    std::string args;
    std::string message;  // "": the names pass
  };
  const Case cases[] = {
      {"--ms 0:20:5 --png 'o/x{ms:02}' --rgb565 'o/x{ms:01}'",
       "--rgb565 o/x{ms:01} at 10 ms and --png o/x{ms:02} at 10 ms name the same file: o/x10"},
      {"--ms 0:20:5 --png 'x{ms}' --rgb565 'x1{ms}'",
       "--rgb565 x1{ms} at 0 ms and --png x{ms} at 10 ms name the same file: x10"},
      {"--ms 0:1000 --fps 60 --png 'f{ms}' --rgb565 'f1{ms}'",
       "--rgb565 f1{ms} at 16 ms and --png f{ms} at 116 ms name the same file: f116"},
      {"--ms 0:4294967295:1 --png 'f{ms}' --accum '" + absolute + "'",
       "--accum " + absolute + " at 0 ms and --png f{ms} at 0 ms name the same file: " + dir_.string() + "/f0"},
      {"--ms 0:10:5 --png 'd{ms}/../f.png'", "--png d{ms}/../f.png at 0 ms and at 5 ms name the same file: d0/../f.png"},
      {"--ms 7 --png 'a{ms}' --rgb565 a7", "--rgb565 a7 and --png a{ms} name the same file: a7"},
      {"--ms 0:4294967295:1 --png 'a{ms}.png' --rgb565 'b{ms}.raw' --accum 'a{ms}.raw'", ""},
      {"--ms 0:20:5 --png 'x{ms:03}' --rgb565 'x{ms:02}'", ""},
      {"--ms 0:4294967295:7 --png 'x{ms}0' --rgb565 'x{ms}1'", ""},
      {"--ms 5:100:10 --png 'x{ms}' --rgb565 'x{ms}0'", ""},  // x50 at 5 against x and 50, never a frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const int code = Run("--logo missing.bmp " + c.args, 60);
    if (c.message.empty()) {
      EXPECT_EQ(code, 1);
      EXPECT_EQ(stderr_, "lightsource-frames: missing.bmp: cannot be opened: No such file or directory\n");
    } else {
      EXPECT_EQ(code, 2);
      EXPECT_EQ(stderr_.find("lightsource-frames: " + c.message + "; usage:"), 0u) << stderr_;
    }
    EXPECT_EQ(FileCount(), 0u);
  }
}

// ---- all or nothing ---------------------------------------------------------

// The first output is in place when the second cannot be renamed into its
// place: the first is taken back, and every name holds what it held.
TEST_F(FramesTool, AFailedRenameTakesBackTheOutputsAlreadyInPlace) {
  struct Case {
    const char* name;
    // Makes b.raw a file that cannot be replaced; false where this system
    // cannot (the row is skipped).
    std::function<bool(const fs::path& folder)> prepare;
    std::string prefix;
    const char* reason;
  };
  const Case cases[] = {
      {"a mount point",
       [](const fs::path& folder) {
         std::ofstream(folder / "b.raw") << "old b";
         std::ofstream(folder / "mounted") << "mounted over b";
         return geteuid() == 0 && mount((folder / "mounted").c_str(), (folder / "b.raw").c_str(), nullptr,
                                        MS_BIND, nullptr) == 0;
       },
       "", "Device or resource busy"},
      {"another user's file in a shared folder",
       [](const fs::path& folder) {
         if (AsNobody().empty()) return false;
         std::ofstream(folder / "b.raw") << "old b, root's";
         // Anyone may add files, only their owner replace them.
         return chmod(folder.c_str(), 01777) == 0 && chown((folder / "a.raw").c_str(), kNobody, kNobody) == 0;
       },
       AsNobody(), "Operation not permitted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    const fs::path folder = dir_ / "out";
    fs::create_directories(folder);
    std::ofstream(folder / "a.raw") << "old a";
    if (!c.prepare(folder)) {
      std::printf("skipped (this system cannot make it): %s\n", c.name);
      continue;
    }
    const std::map<std::string, std::string> before = Snapshot();
    EXPECT_EQ(Run(kWithLogo + "--ms 0 --accum out/a.raw --rgb565 out/b.raw --png out/c.png", 20, c.prefix), 1);
    EXPECT_EQ(stderr_, std::string("lightsource-frames: out/b.raw: cannot be put in place: ") + c.reason + "\n");
    EXPECT_EQ(Snapshot(), before);
    umount2((folder / "b.raw").c_str(), MNT_DETACH);
  }
}

// ---- what a replaced file keeps ---------------------------------------------

// A file the tool replaces keeps its owner, group, mode, ACL and extended
// attributes where the user may set them; where not (another user's file),
// the new owner gets no set-ID bit and the group it could not keep nothing.
TEST_F(FramesTool, AReplacedFileKeepsWhatDescribesIt) {
  struct Case {
    const char* name;
    uint32_t owner;
    mode_t mode;
    std::string acl;  // "" for none
    bool asNobody;
    // What the new file must have: its owner and group, its mode, its ACL
    // ("" for none), and the attribute user.note, which only a user who may
    // read the file can read.
    uint32_t newOwner;
    mode_t newMode;
    std::string newAcl;
    bool note;
  };
  const std::string noGroupAcl =
      AclBytes({{1, 6, kAnyId}, {2, 6, 1}, {4, 0, kAnyId}, {0x10, 6, kAnyId}, {0x20, 0, kAnyId}});
  const Case cases[] = {
      {"nobody's file with an ACL, replaced by root", kNobody, 0660, SharedAcl(), false, kNobody, 0660, SharedAcl(),
       true},
      {"set-ID bits, replaced by root", kNobody, 06750, "", false, kNobody, 06750, "", true},
      {"the user's own file with an ACL", kNobody, 0660, SharedAcl(), true, kNobody, 0660, SharedAcl(), true},
      // The ACL's mask stays; the owning group's entry is another group's now.
      {"another user's file with an ACL", 0, 0660, SharedAcl(), true, kNobody, 0660, noGroupAcl, false},
      {"another user's set-ID file", 0, 06775, "", true, kNobody, 0705, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (geteuid() != 0 || (c.asNobody && AsNobody().empty())) {
      std::printf("skipped (needs root, and setpriv to act as nobody): %s\n", c.name);
      continue;
    }
    fs::remove_all(dir_);
    const fs::path folder = dir_ / "out";
    fs::create_directories(folder);
    chmod(folder.c_str(), 0777);
    const std::string file = (folder / "f.raw").string();
    std::ofstream(file) << "old";
    ASSERT_EQ(chown(file.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    if (!c.acl.empty() && setxattr(file.c_str(), "system.posix_acl_access", c.acl.data(), c.acl.size(), 0) != 0) {
      std::printf("skipped (no ACLs on this file system): %s\n", c.name);
      continue;
    }
    if (setxattr(file.c_str(), "user.note", "kept", 4, 0) != 0) {
      std::printf("skipped (no extended attributes on this file system): %s\n", c.name);
      continue;
    }
    std::map<std::string, std::string> expected = Attributes(file);
    if (!c.note) expected.erase("user.note");
    if (c.newAcl.empty()) {
      expected.erase("system.posix_acl_access");
    } else {
      expected["system.posix_acl_access"] = c.newAcl;
    }
    ASSERT_EQ(Run(kWithLogo + "--ms 0 --rgb565 out/f.raw", 20, c.asNobody ? AsNobody() : ""), 0) << stderr_;
    struct stat info;
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 153600);
    EXPECT_EQ(info.st_uid, c.newOwner);
    EXPECT_EQ(info.st_gid, c.newOwner);
    EXPECT_EQ(info.st_mode & 07777, c.newMode) << std::oct << (info.st_mode & 07777);
    EXPECT_EQ(Attributes(file), expected);
  }
}

// A new file gets what any new file there gets: the umask's mode, and the
// folder's default ACL where it has one.
TEST_F(FramesTool, ANewFileGetsWhatTheSystemGivesNewFiles) {
  ASSERT_EQ(Run(kWithLogo + "--ms 0 --rgb565 f.raw", 0, "umask 027; "), 0) << stderr_;
  struct stat info;
  ASSERT_EQ(stat((dir_ / "f.raw").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  const std::string defaults = AclBytes({{1, 6, kAnyId}, {2, 6, 1}, {4, 4, kAnyId}, {0x10, 6, kAnyId}, {0x20, 4, kAnyId}});
  fs::create_directory(dir_ / "shared");
  if (setxattr((dir_ / "shared").c_str(), "system.posix_acl_default", defaults.data(), defaults.size(), 0) != 0) {
    GTEST_SKIP() << "no ACLs on this file system";
  }
  ASSERT_EQ(Run(kWithLogo + "--ms 0 --rgb565 shared/f.raw", 0, "umask 022; "), 0) << stderr_;
  EXPECT_EQ(Attributes((dir_ / "shared" / "f.raw").string()).count("system.posix_acl_access"), 1u);
}

// ---- temporaries --------------------------------------------------------------

// A run removes the temporaries a killed run of the tool left where it
// writes: only the tool's own, of a process that has ended, of the same
// user; never a live run's, another program's or a look-alike.
TEST_F(FramesTool, TemporariesOfAKilledRunGo) {
  const std::string ended = std::to_string(EndedProcess());
  const std::string live = std::to_string(getpid());
  struct Case {
    std::string name;
    bool removed;
  };
  const std::vector<Case> cases = {
      {".lightsource-frames-" + ended + "-0a1b2c3d", true},
      {".lightsource-frames-" + live + "-0a1b2c3d", false},   // a run still going
      {".lightsource-make-logo-" + ended + "-0a1b2c3d", false},  // another program's
      {".lightsource-" + ended + "-0a1b2c3d", false},            // the demo's
      {".lightsource-frames-" + ended + "-0a1b2c3", false},      // not the shape
      {".lightsource-frames-" + ended + "-0a1b2c3d.png", false},
      {".lightsource-frames-0-0a1b2c3d", false},
      {"lightsource-frames-" + ended + "-0a1b2c3d", false},
  };
  for (const Case& c : cases) std::ofstream(dir_ / c.name) << "left";
  // Another user's, where there is another user.
  const std::string others = ".lightsource-frames-" + ended + "-zzzzzzzz";
  const bool otherUser = geteuid() == 0;
  if (otherUser) {
    std::ofstream(dir_ / others) << "theirs";
    chown((dir_ / others).c_str(), kNobody, kNobody);
  }
  ASSERT_EQ(Run(kWithLogo + "--ms 0 --rgb565 f.raw"), 0) << stderr_;
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir_ / c.name), !c.removed) << c.name;
  if (otherUser) {
    EXPECT_TRUE(fs::exists(dir_ / others));
  }
}

// ---- a working folder that was removed --------------------------------------

// Removed under the tool: names that lead somewhere work, the others are
// refused in one line; the tools never end by an exception.
TEST_F(FramesTool, RunsInAWorkingFolderThatWasRemoved) {
  const std::string gone = "mkdir gone && cd gone && rmdir ../gone && ";
  const std::string out = dir_.string() + "/f.png";
  struct Case {
    std::string tool;
    std::string args;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {kFramesTool, kWithLogo + "--ms 0 --png '" + out + "'", 0, ""},
      {kFramesTool, kWithLogo + "--ms 0 --png '" + out + "' --rgb565 -", 0, ""},
      {kFramesTool, kWithLogo + "--ms 0 --png f.png", 1,
       "lightsource-frames: f.png: cannot be created: No such file or directory\n"},
      {kFramesTool, "--logo lgo320.bmp --ms 0 --png '" + out + "'", 1,
       "lightsource-frames: lgo320.bmp: cannot be opened: No such file or directory\n"},
      {kFramesTool, "--ms 0 --png f.png --rgb565 ./f.png", 2, "lightsource-frames: --rgb565 ./f.png and --png f.png"},
      {kMakeLogo, "'" + out + "'", 0, ""},
      {kMakeLogo, "f.bmp", 1, "lightsource-make-logo: f.bmp: cannot be created: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    tool_ = c.tool;
    EXPECT_EQ(Run(c.args, 20, gone), c.code);
    EXPECT_EQ(stderr_.substr(0, c.message.size()), c.message);
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), c.message.empty() ? 0 : 1) << stderr_;
    if (c.code == 0) {
      EXPECT_TRUE(fs::exists(out));
    }
    fs::remove(out);
  }
}

// ---- standard output --------------------------------------------------------

// Nobody reads: a stop signal still ends the run, by that signal, after one
// line; one the tool was started to ignore stays ignored.
TEST_F(FramesTool, StopSignalsEndAWriteNobodyReads) {
  const std::string errPath = dir_.string() + "/err";
  const std::vector<std::string> args = {"--logo", kLogo, "--ms", "0:100:1", "--rgb565", "-"};
  const std::pair<int, const char*> signals[] = {
      {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}};
  for (const auto& [signalNumber, name] : signals) {
    SCOPED_TRACE(name);
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    pid_t pid = StartTool(args, pipeEnds[1], errPath);
    close(pipeEnds[1]);
    WaitPipeFull(pipeEnds[0]);
    kill(pid, signalNumber);
    const int status = WaitEnd(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
    EXPECT_EQ(ReadWhole(errPath), std::string("lightsource-frames: stopped by ") + name +
                                      " while writing the frame at 0 ms to standard output\n");
    close(pipeEnds[0]);
  }
  // Started as nohup starts a program: SIGHUP passes it by.
  int pipeEnds[2];
  ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
  pid_t pid = StartTool(args, pipeEnds[1], errPath, {SIGHUP});
  close(pipeEnds[1]);
  WaitPipeFull(pipeEnds[0]);
  kill(pid, SIGHUP);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "SIGHUP ended a tool started to ignore it";
  kill(pid, SIGTERM);
  const int status = WaitEnd(pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  close(pipeEnds[0]);
}

// The reader goes away: the run ends with one line and exit code 1, not by
// SIGPIPE, with its worker processes too.
TEST_F(FramesTool, AReaderThatGoesEndsTheRunWithOneLine) {
  const std::string errPath = dir_.string() + "/err";
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    pid_t pid = StartTool({"--logo", kLogo, "--ms", "0:100:1", "--rgb565", "-", "--jobs", jobs}, pipeEnds[1], errPath);
    close(pipeEnds[1]);
    char some[1000];
    ASSERT_GT(read(pipeEnds[0], some, sizeof some), 0);
    close(pipeEnds[0]);
    const int status = WaitEnd(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(ReadWhole(errPath), "lightsource-frames: standard output: cannot be written: the reader has gone\n");
  }
}

// Started without a standard output: the stream goes to the null device,
// and no file the tool opens takes the stream's place.
TEST_F(FramesTool, AClosedStandardOutputIsTheNullDevice) {
  const std::string errPath = dir_.string() + "/err";
  const std::string png = dir_.string() + "/f.png";
  pid_t pid = StartTool({"--logo", kLogo, "--ms", "23000", "--rgb565", "-", "--png", png}, -1, errPath);
  const int status = WaitEnd(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadWhole(errPath), "");
  ASSERT_EQ(Run(kWithLogo + "--ms 23000 --png again.png"), 0) << stderr_;
  EXPECT_TRUE(ReadWhole(png) == Bytes("again.png"));
}

}  // namespace
