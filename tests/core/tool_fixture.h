// The command-line tools as their users run them: a fresh folder per test,
// a run through the shell with what it wrote to standard error and output,
// and a snapshot of everything in the folder to hold a failed run to.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

extern "C" char** environ;

namespace tool_fixture {

namespace fs = std::filesystem;

const std::string kFramesTool = LIGHTSOURCE_BINARY_DIR "/lightsource-frames";
const std::string kMakeLogo = LIGHTSOURCE_BINARY_DIR "/lightsource-make-logo";
const std::string kLogo = LIGHTSOURCE_SOURCE_DIR "/assets/lgo320.bmp";

// Before a tool on the command line, to run it as nobody: root passes
// every permission check. Empty where that cannot be done.
inline std::string AsNobody() {
  static const bool can = geteuid() == 0 && std::system("command -v setpriv >/dev/null") == 0;
  return can ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

// A 200 KiB file system at folder, holding one file of the given size
// (which leaves no room for a frame); false where it cannot be mounted.
inline bool MountFullDisk(const fs::path& folder, const char* file, size_t bytes) {
  fs::create_directory(folder);
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=200k") != 0) return false;
  std::ofstream(folder / file) << std::string(bytes, 'k');
  return true;
}

// The frames tool, started with standard output into pipeWrite (or
// closed, for -1) and standard error into errPath; signals to ignore are
// ignored in the tool from its start. It leads a process group of its
// own, which its worker processes join, so that WaitEnd can tell whether
// any of them outlived it.
inline pid_t StartTool(std::vector<std::string> args, int pipeWrite, const std::string& errPath,
                       std::vector<int> ignored = {}) {
  args.insert(args.begin(), kFramesTool);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pipeWrite >= 0) {
    posix_spawn_file_actions_adddup2(&actions, pipeWrite, 1);
  } else {
    posix_spawn_file_actions_addclose(&actions, 1);
  }
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  // An ignored signal stays ignored across the start of a program.
  std::vector<struct sigaction> saved(ignored.size());
  for (size_t i = 0; i < ignored.size(); ++i) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(ignored[i], &ignore, &saved[i]);
  }
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, kFramesTool.c_str(), &actions, &attributes, argv.data(), environ), 0);
  for (size_t i = 0; i < ignored.size(); ++i) sigaction(ignored[i], &saved[i], nullptr);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for a tool StartTool started; a run still going after limit is
// killed and reported, and so is any process of its group left behind
// once it has ended.
inline int WaitEnd(pid_t pid, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the tool did not end";
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (kill(-pid, 0) == 0 || errno != ESRCH) {
    kill(-pid, SIGKILL);
    ADD_FAILURE() << "a process of the tool's group outlived it";
  }
  return status;
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("tool-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
            std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool (kFramesTool unless tool_ says otherwise) in the test's
  // folder; returns its exit code and keeps what it wrote to stderr and to
  // stdout. limitSeconds > 0 kills a run that takes longer; prefix goes
  // before the tool on the command line.
  int Run(const std::string& args, int limitSeconds = 0, const std::string& prefix = "") {
    const std::string base = (dir_.parent_path() / dir_.filename()).string();
    const std::string errPath = base + ".stderr";
    const std::string outPath = base + ".stdout";
    std::string limit = limitSeconds > 0 ? "timeout -s KILL " + std::to_string(limitSeconds) + " " : "";
    std::string cmd = "cd '" + dir_.string() + "' && " + limit + prefix + "'" + tool_ + "' " + args + " 2> '" +
                      errPath + "' > '" + outPath + "'";
    int status = std::system(cmd.c_str());
    stderr_ = ReadWhole(errPath);
    stdout_ = ReadWhole(outPath);
    fs::remove(errPath);
    fs::remove(outPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<uint8_t> Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  size_t FileCount() {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  // Everything below the test folder as it stands: for each path its kind
  // and what identifies its state (a file's bytes and mode, a link's
  // target, a device's number).
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> out;
    AddToSnapshot(dir_, &out);
    return out;
  }

  void AddToSnapshot(const fs::path& folder, std::map<std::string, std::string>* out) {
    // Not the recursive iterator: it follows what it meets, loops of links too.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      struct stat info;
      const std::string path = entry.path().string();
      if (lstat(path.c_str(), &info) != 0) {
        ADD_FAILURE() << "cannot look at " << path;
        continue;
      }
      std::string state = std::to_string(info.st_mode) + " " + std::to_string(info.st_ino) + " " +
                          std::to_string(info.st_uid) + " ";
      if (S_ISREG(info.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        state.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      } else if (S_ISLNK(info.st_mode)) {
        state += fs::read_symlink(path).string();
      } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        state += std::to_string(info.st_rdev);
      }
      // Named below dir_ by hand: fs::relative would follow the links.
      (*out)[path.substr(dir_.string().size())] = state;
      if (S_ISDIR(info.st_mode)) AddToSnapshot(entry.path(), out);
    }
  }

  std::string Bytes(const std::string& name) { return ReadWhole((dir_ / name).string()); }

  // A run that must fail with exit code 1 and one message, leaving every
  // path in the folder as it was.
  struct RefusedRun {
    const char* name;
    // Makes what the run meets in a fresh folder; false when this system
    // cannot (the row is skipped). A file system it mounts at "t" goes after.
    std::function<bool(const fs::path& dir)> prepare;
    std::string args;
    std::string message;  // all of standard error
    std::string prefix;   // before the tool on the command line
  };

  void ExpectRefusedLeavingAllAsItWas(const std::vector<RefusedRun>& runs) {
    for (const RefusedRun& run : runs) {
      SCOPED_TRACE(run.name);
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      if (run.prepare(dir_)) {
        const std::map<std::string, std::string> before = Snapshot();
        EXPECT_EQ(Run(run.args, 20, run.prefix), 1);
        EXPECT_EQ(stderr_, run.message);
        EXPECT_EQ(Snapshot(), before);
      } else {
        std::printf("skipped (this system cannot make it): %s\n", run.name);
      }
      umount2((dir_ / "t").c_str(), MNT_DETACH);
    }
  }

  fs::path dir_;
  std::string tool_ = kFramesTool;
  std::string stderr_;
  std::string stdout_;
};

}  // namespace tool_fixture
