// Files replaced whole, through the platform's own calls: what stands at
// the name after each step, and that no temporary stays behind. The folder
// is named in scripts no ANSI code page spells together, as the names the
// programs hold are UTF-8 on every system.
#include "platform/file_replace.h"
#include "platform/temporary_names.h"

#include <gtest/gtest.h>

#include "tests/core/utf8_paths.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#if defined(_WIN32)
#include <process.h>
#define getpid _getpid
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

const char kProgram[] = "lightsource-test";

class FileReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           PathOf("replace-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(getpid()) + " " + kFolderInManyScripts);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    name_ = NameOf(dir_ / "f.bin");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Contents() {
    std::ifstream in(PathOf(name_), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Put(const std::string& text) { std::ofstream(PathOf(name_)) << text; }
  std::set<std::string> Names() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(NameOf(entry.path().filename()));
    return names;
  }
  // Begins, writes and closes text for name_; the temporary is beside it.
  void Stage(FileReplacement* file, const std::string& text) {
    std::string error;
    ASSERT_EQ(BeginReplacement(kProgram, name_, kFollowLinks, file, &error), 1) << error;
    EXPECT_EQ(FolderOfPath(file->temporary), FolderOfPath(name_));
    ASSERT_EQ(WriteReplacement(file, text.data(), text.size(), &error), 1) << error;
    ASSERT_EQ(CloseReplacement(file, &error), 1) << error;
    // Only the temporary is new; the name is untouched.
    EXPECT_EQ(Names().size(), fs::exists(PathOf(name_)) ? 2u : 1u);
  }

  fs::path dir_;
  std::string name_;
};

TEST_F(FileReplace, ANewFileAppearsWholeAtTheCommit) {
  FileReplacement file;
  Stage(&file, "new");
  EXPECT_FALSE(fs::exists(PathOf(name_)));
  std::string error;
  ASSERT_EQ(CommitReplacement(&file, 0, &error), 1) << error;
  ReleaseReplacement(&file);
  EXPECT_EQ(Contents(), "new");
  EXPECT_EQ(Names(), std::set<std::string>{"f.bin"});
}

// A commit that keeps the old file can be taken back; released, the new
// file stays. Either way nothing else is left.
TEST_F(FileReplace, AKeptFileCanBePutBack) {
  for (bool putBack : {true, false}) {
    SCOPED_TRACE(putBack ? "put back" : "kept");
    Put("old");
    FileReplacement file;
    Stage(&file, "new");
    std::string error;
    ASSERT_EQ(CommitReplacement(&file, 1, &error), 1) << error;
    EXPECT_EQ(Contents(), "new");
    if (putBack) {
      EXPECT_EQ(RestoreReplaced(&file, &error), 1) << error;
    }
    ReleaseReplacement(&file);
    EXPECT_EQ(Contents(), putBack ? "old" : "new");
    EXPECT_EQ(Names(), std::set<std::string>{"f.bin"});
  }
  // Where nothing was, putting back removes the new file.
  fs::remove(PathOf(name_));
  FileReplacement file;
  Stage(&file, "new");
  std::string error;
  ASSERT_EQ(CommitReplacement(&file, 1, &error), 1) << error;
  EXPECT_EQ(RestoreReplaced(&file, &error), 1) << error;
  ReleaseReplacement(&file);
  EXPECT_TRUE(Names().empty());
}

// A name relative to the working folder, the usual case of an output named
// on the command line, replaces what is there as an absolute one does.
TEST_F(FileReplace, AnExistingFileIsReplacedByItsRelativeName) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  name_ = "f.bin";
  for (int keep : {0, 1}) {
    SCOPED_TRACE(keep ? "the old file kept" : "nothing kept");
    Put("old");
    FileReplacement file;
    Stage(&file, "new");
    std::string error;
    EXPECT_EQ(CommitReplacement(&file, keep, &error), 1) << error;
    ReleaseReplacement(&file);
    EXPECT_EQ(Contents(), "new");
    EXPECT_EQ(Names(), std::set<std::string>{"f.bin"});
  }
  fs::current_path(before);
}

TEST_F(FileReplace, ReleasedBeforeTheCommitLeavesTheNameAsItWas) {
  Put("old");
  FileReplacement file;
  Stage(&file, "new");
  ReleaseReplacement(&file);
  EXPECT_EQ(Contents(), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"f.bin"});
}

TEST_F(FileReplace, WhatIsNoRegularFileIsRefused) {
  fs::create_directory(PathOf(name_));
  FileReplacement file;
  std::string error;
  EXPECT_EQ(BeginReplacement(kProgram, name_, kFollowLinks, &file, &error), 0);
  EXPECT_EQ(error, "not a regular file");
  EXPECT_EQ(Names(), std::set<std::string>{"f.bin"});
#if !defined(_WIN32)
  fs::remove(PathOf(name_));
  std::ofstream(dir_ / "real") << "real";
  fs::create_symlink("real", PathOf(name_));
  EXPECT_EQ(BeginReplacement(kProgram, name_, kRefuseLinks, &file, &error), 0);
  EXPECT_EQ(error, "not a regular file");
  ASSERT_EQ(BeginReplacement(kProgram, name_, kFollowLinks, &file, &error), 1) << error;
  EXPECT_EQ(file.target, NameOf(fs::canonical(dir_ / "real")));
  ReleaseReplacement(&file);
#endif
}

// Fresh names, each the program's and telling its process; other names
// are not taken for one.
TEST(TemporaryNames, AreFreshAndTellTheirOwner) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string name = NewTemporaryName("folder", kProgram);
    EXPECT_TRUE(seen.insert(name).second) << name;
    ASSERT_EQ(FolderOfPath(name), "folder");
    unsigned long owner = 0;
    EXPECT_EQ(ReadTemporaryName(kProgram, name.substr(7), &owner), 1) << name;
    EXPECT_EQ(owner, static_cast<unsigned long>(getpid()));
    EXPECT_EQ(ReadTemporaryName("lightsource", name.substr(7), &owner), 0) << name;
  }
  unsigned long owner = 0;
  for (const char* other : {".lightsource-test-12-abcdefg", ".lightsource-test-12-abcdefghi", ".lightsource-test--abcdefgh",
                            ".lightsource-test-12-ABCDEFGH", "lightsource-test-12-abcdefgh",
                            ".lightsource-test-99999999999-abcdefgh", ".lightsource-test-12-abcd.fgh", ""}) {
    EXPECT_EQ(ReadTemporaryName(kProgram, other, &owner), 0) << other;
  }
  EXPECT_EQ(ReadTemporaryName(kProgram, ".lightsource-test-12-0a1b2c3d", &owner), 1);
  EXPECT_EQ(owner, 12u);
}

TEST(TemporaryNames, FolderOfPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"f.png", "."}, {"a/f.png", "a"}, {"a/b/f.png", "a/b"}, {"/f.png", "/"}, {"a//f.png", "a"}, {"/a/f", "/a"},
#if defined(_WIN32)
      {"a\\f.png", "a"}, {"C:\\f.png", "C:\\"}, {"C:f.png", "C:"}, {"C:\\a\\f", "C:\\a"},
#endif
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(FolderOfPath(path), folder) << path;
}

// A temporary whose process has ended goes; a live one's and every other
// name stay.
TEST_F(FileReplace, StaleTemporariesGo) {
#if defined(_WIN32)
  // No process has an id that is not a multiple of four.
  const std::string ended = "4294967293";
#else
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::string ended = std::to_string(child);
#endif
  auto temporary = [](const std::string& owner) {
    std::string name = ".";
    name += kProgram;
    name += "-" + owner + "-0a1b2c3d";
    return name;
  };
  const std::string gone = temporary(ended);
  const std::string live = temporary(std::to_string(getpid()));
  const std::string other = ".lightsource-" + ended + "-0a1b2c3d";
  for (const std::string& name : {gone, live, other}) std::ofstream(dir_ / name) << "left";
  RemoveStaleTemporaries(kProgram, NameOf(dir_));
  EXPECT_EQ(Names(), (std::set<std::string>{live, other}));
}

}  // namespace
