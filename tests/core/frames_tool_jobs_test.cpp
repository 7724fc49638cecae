// The frames tool with worker processes (--jobs): the same files and the
// same stream as with one process, and with several workers in flight a
// failure, a stop or a worker that dies keeps exactly the frames before
// it, each whole, and leaves no worker behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tool_fixture.h"

namespace {

using namespace tool_fixture;

using FramesToolJobs = ToolTest;

const std::string kWithLogo = "--logo '" + kLogo + "' ";

// Every file below folder with its bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadWhole(entry.path().string());
  }
  return files;
}

// The files of a stopped or failed sequence: names "<prefix><ms>.<ext>" for
// the times 0, 1, 2, ... up to some frame and none after it, each of the
// given size (0: a whole PNG, ending in its IEND chunk). Returns how many.
size_t WholePrefix(const fs::path& folder, const std::string& prefix, const std::string& ext, size_t size) {
  std::vector<uint64_t> times;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file()) continue;
    EXPECT_TRUE(name.rfind(prefix, 0) == 0 && name.size() > prefix.size() + ext.size() &&
                name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        << "stray file " << name;
    times.push_back(std::stoull(name.substr(prefix.size())));
    const std::string bytes = ReadWhole(entry.path().string());
    if (size > 0) {
      EXPECT_EQ(bytes.size(), size) << name;
    } else {
      EXPECT_TRUE(bytes.size() > 12 && bytes.compare(bytes.size() - 8, 4, "IEND") == 0) << name << " is cut short";
    }
  }
  std::sort(times.begin(), times.end());
  for (size_t i = 0; i < times.size(); ++i) EXPECT_EQ(times[i], i) << "the frames kept are not the first ones";
  return times.size();
}

// The worker processes of the tool pid, from /proc.
std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::vector<pid_t> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadWhole(entry.path().string() + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    int parent = 0;
    char state = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) == 2 && parent == pid) {
      children.push_back(static_cast<pid_t>(std::stoi(name)));
    }
  }
  std::sort(children.begin(), children.end());
  return children;
}

// Waits until path exists; false after a few seconds.
bool WaitFor(const fs::path& path) {
  for (int i = 0; i < 2000; ++i) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Each run gives the same files, byte for byte, and the same standard
// output with any number of workers: more workers than frames, a rate, a
// run to the end of the clock, two readings, a compression level.
TEST_F(FramesToolJobs, EveryNumberOfJobsWritesTheSameFilesAndStream) {
  struct Case {
    std::string args;
    std::vector<std::string> jobs;  // compared with --jobs 1; "" for the default
  };
  const Case cases[] = {
      {"--ms 0:590:10 --png 'f{ms:04}.png' --rgb565 -", {"3", "8", ""}},
      {"--ms 0:100 --fps 29.97 --accum 'a{ms}.raw' --rgb565 'r{ms}.raw' --png -", {"4"}},
      {"--ms 4294967200:4294967295:7 --rgb565 'w{ms}.raw'", {"5"}},
      {"--ms 23000:23016:16 --png 'p{ms}.png' --accum -", {"8"}},
      {"--ms 40000,17000 --png one.png --rgb565 -", {"6"}},
      {"--ms 0:10:5 --png-compression 9 --png 'c{ms}.png'", {"2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    fs::create_directory(dir_ / "j1");
    ASSERT_EQ(Run(kWithLogo + c.args + " --jobs 1", 0, "cd j1 && "), 0) << stderr_;
    const std::string stream = stdout_;
    const std::map<std::string, std::string> files = FilesIn(dir_ / "j1");
    for (const std::string& jobs : c.jobs) {
      SCOPED_TRACE("--jobs " + jobs);
      fs::remove_all(dir_ / "jn");
      fs::create_directory(dir_ / "jn");
      ASSERT_EQ(Run(kWithLogo + c.args + (jobs.empty() ? "" : " --jobs " + jobs), 0, "cd jn && "), 0) << stderr_;
      EXPECT_EQ(stderr_, "");
      EXPECT_TRUE(stdout_ == stream) << "standard output differs";
      EXPECT_TRUE(FilesIn(dir_ / "jn") == files) << "the files differ";
    }
    fs::remove_all(dir_ / "j1");
  }
}

// An output that cannot be written at frame 37: the frames before it are in
// place, each whole, in the files and on standard output; nothing of it or
// of the frames the workers had drawn beyond it appears; every worker ends.
TEST_F(FramesToolJobs, AFailureKeepsTheFramesBeforeItAndEndsEveryWorker) {
  fs::create_directory(dir_ / "f37.raw");
  const std::string errPath = dir_.string() + "/err";
  const std::string outPath = dir_.string() + "/out";
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(out, 0);
  const pid_t pid = StartTool({"--logo", kLogo, "--ms", "0:199:1", "--rgb565", (dir_ / "f{ms}.raw").string(), "--png",
                               "-", "--jobs", "4"},
                              out, errPath);
  close(out);
  const int status = WaitEnd(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(ReadWhole(errPath), "lightsource-frames: " + dir_.string() + "/f37.raw: not a regular file\n");
  const std::string stream = ReadWhole(outPath);
  fs::remove(errPath);
  fs::remove(outPath);
  fs::remove(dir_ / "f37.raw");
  EXPECT_EQ(WholePrefix(dir_, "f", ".raw", 153600), 37u);
  ASSERT_EQ(Run(kWithLogo + "--ms 0:36:1 --png - --jobs 1"), 0) << stderr_;
  EXPECT_TRUE(stream == stdout_) << "standard output is not the 37 frames before the failure";
}

// A stop signal to the tool, or to its whole group as a terminal's Ctrl+C
// sends it: the tool ends by that signal within a second, with every
// frame before the one it names whole and in place and nothing after.
TEST_F(FramesToolJobs, AStopKeepsAWholePrefixAndEndsEveryWorker) {
  struct Case {
    int signalNumber;
    const char* name;
    bool toGroup;
  };
  const Case cases[] = {{SIGTERM, "SIGTERM", false}, {SIGINT, "SIGINT", true}, {SIGHUP, "SIGHUP", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
    const std::string errPath = dir_.string() + "/err";
    const pid_t pid = StartTool(
        {"--logo", kLogo, "--ms", "0:100000:1", "--png", (dir_ / "out" / "k{ms}.png").string(), "--jobs", "4"}, -1,
        errPath);
    ASSERT_TRUE(WaitFor(dir_ / "out" / "k20.png"));
    const auto signalled = std::chrono::steady_clock::now();
    kill(c.toGroup ? -pid : pid, c.signalNumber);
    const int status = WaitEnd(pid);
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(1));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signalNumber) << status;
    const size_t kept = WholePrefix(dir_ / "out", "k", ".png", 0);
    EXPECT_GE(kept, 21u);
    EXPECT_EQ(ReadWhole(errPath), std::string("lightsource-frames: stopped by ") + c.name + " before the frame at " +
                                      std::to_string(kept) + " ms\n");
  }
}

// A worker that dies ends the run as a failure: one line naming the frame
// it was to draw and how it ended, exit code 1, the frames before it kept.
TEST_F(FramesToolJobs, AWorkerThatDiesEndsTheRun) {
  const std::string errPath = dir_.string() + "/err";
  fs::create_directory(dir_ / "out");
  const pid_t pid = StartTool(
      {"--logo", kLogo, "--ms", "0:100000:1", "--rgb565", (dir_ / "out" / "k{ms}.raw").string(), "--jobs", "3"}, -1,
      errPath);
  ASSERT_TRUE(WaitFor(dir_ / "out" / "k5.raw"));
  const std::vector<pid_t> workers = ChildrenOf(pid);
  ASSERT_EQ(workers.size(), 3u);
  kill(workers[1], SIGKILL);
  const int status = WaitEnd(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  // What the worker had sent before it died is kept; its next frame is the
  // first one missing.
  const size_t kept = WholePrefix(dir_ / "out", "k", ".raw", 153600);
  EXPECT_EQ(ReadWhole(errPath), "lightsource-frames: the worker process drawing the frame at " + std::to_string(kept) +
                                    " ms was killed by signal 9 (" + strsignal(SIGKILL) + ")\n");
}

}  // namespace
