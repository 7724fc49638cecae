// Replacing files whole over POSIX: an exclusive create beside the target,
// then rename; on Linux the file replaced can be kept by exchanging the two
// names in one step.
#include "platform/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/temporary_names.h"

namespace {

// Fresh names drawn before creating the temporary is given up: each draw
// fails only when the name is taken, which a random name never is unless
// the folder is full of planted ones.
constexpr int kNameDraws = 100;

std::string Reason(int code) { return std::strerror(code); }

// As CheckReplaceable, and *info describes the regular file found.
int ResolveTarget(const std::string& name, int links, std::string* target, int* replacing,
                  struct stat* info, std::string* error) {
  *target = name;
  *replacing = 0;
  if (lstat(name.c_str(), info) != 0) {
    if (errno == ENOENT) return 1;
    *error = "cannot be looked up: " + Reason(errno);
    return 0;
  }
  if (S_ISLNK(info->st_mode)) {
    if (links != kFollowLinks) {
      *error = "not a regular file";
      return 0;
    }
    // A link that leads nowhere is refused rather than guessed at.
    char* real = realpath(name.c_str(), nullptr);
    if (real == nullptr) {
      *error = "is a symbolic link that cannot be followed: " + Reason(errno);
      return 0;
    }
    *target = real;
    std::free(real);
    if (lstat(target->c_str(), info) != 0) {
      *error = "cannot be looked up: " + Reason(errno);
      return 0;
    }
  }
  if (!S_ISREG(info->st_mode)) {
    *error = "not a regular file";
    return 0;
  }
  *replacing = 1;
  return 1;
}

#if defined(__linux__)

const char kAccessAcl[] = "system.posix_acl_access";

// An access ACL as stored: a 4-byte version, then entries of a 2-byte tag,
// a 2-byte permission set and a 4-byte id, all little-endian.
constexpr size_t kAclHeaderBytes = 4;
constexpr size_t kAclEntryBytes = 8;
constexpr uint16_t kAclGroupObject = 0x04;

// The owning group's entry gets no permissions: the group is another now.
void ClearGroupObjectEntry(std::vector<char>* acl) {
  for (size_t at = kAclHeaderBytes; at + kAclEntryBytes <= acl->size(); at += kAclEntryBytes) {
    const uint16_t tag = uint16_t(uint8_t((*acl)[at]) | uint8_t((*acl)[at + 1]) << 8);
    if (tag == kAclGroupObject) (*acl)[at + 2] = (*acl)[at + 3] = 0;
  }
}

// A path attribute's value; false when it cannot be read.
bool ReadAttribute(const std::string& path, const char* name, std::vector<char>* value) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    ssize_t size = lgetxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return false;
    value->resize(size_t(size));
    size = lgetxattr(path.c_str(), name, value->data(), value->size());
    if (size >= 0) {
      value->resize(size_t(size));
      return true;
    }
    if (errno != ERANGE) return false;  // ERANGE: it grew meanwhile
  }
  return false;
}

// Copies every extended attribute of the file at path that the caller may
// set, its ACL among them, onto fd; an ACL fd got from its folder's default
// goes when the file had none. *hasAcl: the file had an ACL.
void CopyAttributes(const std::string& path, int fd, bool groupKept, bool* hasAcl) {
  *hasAcl = false;
  std::vector<char> names;
  for (int attempt = 0; attempt < 3; ++attempt) {
    ssize_t size = llistxattr(path.c_str(), nullptr, 0);
    if (size <= 0) {
      names.clear();
      break;
    }
    names.resize(size_t(size));
    size = llistxattr(path.c_str(), names.data(), names.size());
    if (size >= 0) {
      names.resize(size_t(size));
      break;
    }
    names.clear();
    if (errno != ERANGE) break;
  }
  std::vector<char> value;
  for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    if (!ReadAttribute(path, name, &value)) continue;
    const bool acl = std::strcmp(name, kAccessAcl) == 0;
    if (acl) {
      *hasAcl = true;
      if (!groupKept) ClearGroupObjectEntry(&value);
    }
    // What only a privileged caller may set (a security label, trusted
    // attributes) is left as the system made it.
    fsetxattr(fd, name, value.data(), value.size(), 0);
  }
  if (!*hasAcl) fremovexattr(fd, kAccessAcl);
}

#endif

// Gives fd the owner, group, mode and attributes of the file at path,
// described by original, as far as the caller may set them.
void CopyFileState(int fd, const std::string& path, const struct stat& original) {
  // Only root may give a file away; a group the caller belongs to may
  // still be kept.
  if (fchown(fd, original.st_uid, original.st_gid) != 0) fchown(fd, uid_t(-1), original.st_gid);
  struct stat now;
  const bool known = fstat(fd, &now) == 0;
  const bool ownerKept = known && now.st_uid == original.st_uid;
  const bool groupKept = known && now.st_gid == original.st_gid;
  bool hasAcl = false;
#if defined(__linux__)
  CopyAttributes(path, fd, groupKept, &hasAcl);
#else
  (void)path;
#endif
  mode_t mode = original.st_mode & 07777;
  if (!ownerKept) mode &= ~mode_t(S_ISUID);
  if (!groupKept) {
    mode &= ~mode_t(S_ISGID);
    // With an ACL the group bits are its mask, which bounds the named
    // entries; the owning group's own entry was cleared above.
    if (!hasAcl) mode &= ~mode_t(S_IRWXG);
  }
  // Last: a change of owner clears the set-ID bits, and the mode sets the
  // ACL's mask.
  fchmod(fd, mode);
}

int Fail(std::string* error, const char* what, int code) {
  *error = std::string(what) + Reason(code);
  return 0;
}

}  // namespace

int CheckReplaceable(const std::string& name, int links, std::string* target, int* replacing,
                     std::string* error) {
  struct stat info;
  return ResolveTarget(name, links, target, replacing, &info, error);
}

int BeginReplacement(const char* program, const std::string& name, int links,
                     FileReplacement* replacement, std::string* error) {
  ReleaseReplacement(replacement);
  replacement->program = program;
  struct stat original;
  if (!ResolveTarget(name, links, &replacement->target, &replacement->replacing, &original, error)) {
    return 0;
  }
  const std::string folder = FolderOfPath(replacement->target);
  // Private until the file's own state is copied onto it; a new file gets
  // what the system gives any new file (the umask, the folder's default ACL).
  const mode_t createMode = replacement->replacing ? 0600 : 0666;
  int fd = -1;
  std::string temporary;
  for (int draw = 0; draw < kNameDraws && fd < 0; ++draw) {
    temporary = NewTemporaryName(folder, program);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
              createMode);
    if (fd < 0 && errno != EEXIST && errno != EINTR) return Fail(error, "cannot be created: ", errno);
  }
  if (fd < 0) return Fail(error, "cannot be created: ", EEXIST);
  replacement->temporary = temporary;
  replacement->handle = fd;
  if (replacement->replacing) CopyFileState(fd, replacement->target, original);
  return 1;
}

int WriteReplacement(FileReplacement* replacement, const void* bytes, size_t size, std::string* error) {
  const char* data = static_cast<const char*>(bytes);
  size_t done = 0;
  while (done < size) {
    size_t want = size - done;
    if (want > size_t(SSIZE_MAX)) want = SSIZE_MAX;
    ssize_t wrote = write(int(replacement->handle), data + done, want);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return Fail(error, "cannot be written: ", errno);
    }
    done += size_t(wrote);
  }
  return 1;
}

int CloseReplacement(FileReplacement* replacement, std::string* error) {
  if (replacement->handle < 0) return 1;
  const int fd = int(replacement->handle);
  replacement->handle = -1;
  // Some file systems report a failed write only here.
  if (close(fd) != 0 && errno != EINTR) return Fail(error, "cannot be written: ", errno);
  return 1;
}

int CommitReplacement(FileReplacement* replacement, int keepReplaced, std::string* error) {
  const char* temporary = replacement->temporary.c_str();
  const char* target = replacement->target.c_str();
  if (!replacement->replacing || !keepReplaced) {
    if (rename(temporary, target) != 0) return Fail(error, "cannot be put in place: ", errno);
    replacement->temporary.clear();
    return 1;
  }
#if defined(__linux__) && defined(RENAME_EXCHANGE)
  // One step: the new file takes the name and the old one the temporary's.
  if (renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_EXCHANGE) == 0) {
    replacement->kept.swap(replacement->temporary);
    return 1;
  }
  if (errno == ENOENT) {
    // The file went meanwhile: nothing is left to keep.
    replacement->replacing = 0;
    return CommitReplacement(replacement, 0, error);
  }
  // Only a file system that cannot exchange falls back to two steps.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return Fail(error, "cannot be put in place: ", errno);
#endif
  std::string kept = NewTemporaryName(FolderOfPath(replacement->target), replacement->program);
  if (rename(target, kept.c_str()) != 0) return Fail(error, "cannot be put in place: ", errno);
  if (rename(temporary, target) != 0) {
    const int code = errno;
    rename(kept.c_str(), target);
    return Fail(error, "cannot be put in place: ", code);
  }
  replacement->temporary.clear();
  replacement->kept = kept;
  return 1;
}

int RestoreReplaced(FileReplacement* replacement, std::string* error) {
  if (!replacement->kept.empty()) {
    if (rename(replacement->kept.c_str(), replacement->target.c_str()) != 0) {
      return Fail(error, "cannot be put back: ", errno);
    }
    replacement->kept.clear();
    return 1;
  }
  if (replacement->replacing) {
    *error = "cannot be put back: the file replaced was not kept";
    return 0;
  }
  if (unlink(replacement->target.c_str()) != 0 && errno != ENOENT) return Fail(error, "cannot be removed: ", errno);
  return 1;
}

void ReleaseReplacement(FileReplacement* replacement) {
  if (replacement->handle >= 0) close(int(replacement->handle));
  if (!replacement->temporary.empty()) unlink(replacement->temporary.c_str());
  if (!replacement->kept.empty()) unlink(replacement->kept.c_str());
  *replacement = FileReplacement{};
}

void RemoveStaleTemporaries(const char* program, const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = dirfd(dir);
  const unsigned long self = static_cast<unsigned long>(getpid());
  while (const struct dirent* entry = readdir(dir)) {
    unsigned long owner = 0;
    if (!ReadTemporaryName(program, entry->d_name, &owner)) continue;
    // Process 0 is none (and kill would reach the whole group).
    if (owner == 0 || owner == self || owner > static_cast<unsigned long>(INT_MAX)) continue;
    struct stat info;
    if (fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != geteuid()) continue;
    // A process of another user answers EPERM: it is alive.
    if (kill(pid_t(owner), 0) == 0 || errno != ESRCH) continue;
    unlinkat(dirFd, entry->d_name, 0);
  }
  closedir(dir);
}
