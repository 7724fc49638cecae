#include "tools/output_files.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

#if defined(_WIN32)

namespace {

// The system's sentence for code, without its full stop and line break.
std::string Reason(DWORD code) {
  char text[256];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.')) {
    --length;
  }
  if (length == 0) return "system error " + std::to_string(code);
  return std::string(text, length);
}

// 1 when nothing is at name or a file on disk is (links followed by the
// open); else 0 with *error.
int ResolveOutput(const std::string& name, std::string* error) {
  HANDLE file = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return 1;
    *error = "cannot be looked up: " + Reason(code);
    return 0;
  }
  BY_HANDLE_FILE_INFORMATION info;
  bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                 !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(file);
  if (!regular) {
    *error = "not a regular file";
    return 0;
  }
  return 1;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\:");
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash + 1);
}

}  // namespace

int CheckOutputName(const std::string& name, std::string* error) { return ResolveOutput(name, error); }

int StageOutput(OutputGroup* group, const std::string& name, const std::vector<uint8_t>& bytes,
                std::string* error) {
  if (!ResolveOutput(name, error)) return 0;
  for (const StagedOutput& other : group->files) {
    if (other.target == name) {
      *error = "is the same file as " + other.name;
      return 0;
    }
  }
  char temp[MAX_PATH];
  if (GetTempFileNameA(FolderOf(name).c_str(), "lsf", 0, temp) == 0) {
    *error = "cannot be created: " + Reason(GetLastError());
    return 0;
  }
  group->files.push_back({name, name, temp});
  HANDLE file = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    *error = "cannot be created: " + Reason(GetLastError());
    return 0;
  }
  size_t done = 0;
  DWORD code = 0;
  while (done < bytes.size() && code == 0) {
    DWORD want = static_cast<DWORD>(bytes.size() - done > 0x40000000u ? 0x40000000u : bytes.size() - done);
    DWORD wrote = 0;
    if (!WriteFile(file, bytes.data() + done, want, &wrote, nullptr)) code = GetLastError();
    done += wrote;
  }
  if (!CloseHandle(file) && code == 0) code = GetLastError();
  if (code != 0) {
    *error = "cannot be written: " + Reason(code);
    return 0;
  }
  return 1;
}

namespace {

// Puts the finished file in place of the target; 1, or 0 with *reason.
int MoveIntoPlace(const StagedOutput& staged, std::string* reason) {
  if (MoveFileExA(staged.temp.c_str(), staged.target.c_str(), MOVEFILE_REPLACE_EXISTING)) return 1;
  *reason = Reason(GetLastError());
  return 0;
}

void RemoveStaged(const StagedOutput& staged) { DeleteFileA(staged.temp.c_str()); }

}  // namespace

#else

namespace {

std::string Reason(int code) { return std::strerror(code); }

// Where name leads, with the state of what is there: 1 with *exists false
// when nothing is, 1 with *exists true and *info filled for a regular
// file, else 0 with *error.
int ResolveOutput(const std::string& name, std::string* target, bool* exists, struct stat* info,
                  std::string* error) {
  *target = name;
  *exists = false;
  if (lstat(name.c_str(), info) != 0) {
    if (errno == ENOENT) return 1;
    *error = "cannot be looked up: " + Reason(errno);
    return 0;
  }
  if (S_ISLNK(info->st_mode)) {
    // A link that leads nowhere is refused rather than guessed at.
    char* real = realpath(name.c_str(), nullptr);
    if (real == nullptr) {
      *error = "is a symbolic link that cannot be followed: " + Reason(errno);
      return 0;
    }
    *target = real;
    std::free(real);
    if (stat(target->c_str(), info) != 0) {
      *error = "cannot be looked up: " + Reason(errno);
      return 0;
    }
  }
  if (!S_ISREG(info->st_mode)) {
    *error = "not a regular file";
    return 0;
  }
  *exists = true;
  return 1;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t want = bytes.size() - done;
    if (want > static_cast<size_t>(SSIZE_MAX)) want = SSIZE_MAX;
    ssize_t wrote = write(fd, bytes.data() + done, want);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    done += static_cast<size_t>(wrote);
  }
  return 1;
}

}  // namespace

int CheckOutputName(const std::string& name, std::string* error) {
  std::string target;
  bool exists;
  struct stat info;
  return ResolveOutput(name, &target, &exists, &info, error);
}

int StageOutput(OutputGroup* group, const std::string& name, const std::vector<uint8_t>& bytes,
                std::string* error) {
  StagedOutput staged;
  staged.name = name;
  bool exists;
  struct stat info;
  if (!ResolveOutput(name, &staged.target, &exists, &info, error)) return 0;
  for (const StagedOutput& other : group->files) {
    if (other.target == staged.target) {
      *error = "is the same file as " + other.name;
      return 0;
    }
  }
  // A short fixed name, so that even the longest output name leaves room.
  std::string pattern = FolderOf(staged.target) + "/.lightsource-frames-XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot be created: " + Reason(errno);
    return 0;
  }
  staged.temp = temp.data();
  // Listed before anything can fail, so that it never stays behind.
  group->files.push_back(staged);

  // A replaced file keeps its owner and permissions; a new one gets those
  // any new file would.
  if (exists) {
    if (fchown(fd, info.st_uid, info.st_gid) != 0) {
      // Only root may give a file away; the file is then the caller's own.
    }
  }
  int ok = fchmod(fd, exists ? info.st_mode & 07777 : NewFileMode()) == 0 && WriteAll(fd, bytes);
  int code = errno;
  if (close(fd) != 0 && ok) {
    ok = 0;
    code = errno;
  }
  if (!ok) {
    *error = "cannot be written: " + Reason(code);
    return 0;
  }
  return 1;
}

namespace {

int MoveIntoPlace(const StagedOutput& staged, std::string* reason) {
  if (rename(staged.temp.c_str(), staged.target.c_str()) == 0) return 1;
  *reason = Reason(errno);
  return 0;
}

void RemoveStaged(const StagedOutput& staged) { unlink(staged.temp.c_str()); }

}  // namespace

#endif

// Shared by both systems: the finished files go into place in order; after
// a failure the rest are only removed.
int CommitOutputs(OutputGroup* group, std::string* failedName, std::string* error) {
  int ok = 1;
  for (const StagedOutput& staged : group->files) {
    std::string reason;
    if (ok && !MoveIntoPlace(staged, &reason)) {
      *failedName = staged.name;
      *error = "cannot be put in place: " + reason;
      ok = 0;
    }
    if (!ok) RemoveStaged(staged);
  }
  group->files.clear();
  return ok;
}

void DiscardOutputs(OutputGroup* group) {
  for (const StagedOutput& staged : group->files) RemoveStaged(staged);
  group->files.clear();
}
