// Replacing files whole with the system's calls: an exclusive create beside
// the target, then ReplaceFile, which also gives the new file the replaced
// one's security descriptor and attributes, or a move where nothing was.
// Names are UTF-8 and reach the system through the wide calls.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/file_replace.h"
#include "platform/system_message_win32.h"
#include "platform/temporary_names.h"
#include "platform/utf16_text.h"

namespace {

constexpr int kNameDraws = 100;

HANDLE HandleOf(const FileReplacement* replacement) { return reinterpret_cast<HANDLE>(replacement->handle); }

std::wstring Wide(const std::string& name) { return WideFromUtf8(name); }

// The name made absolute against the working folder. ReplaceFileW is given
// whole paths: with relative ones Wine's fails ("The directory name is
// invalid") where a move of the same names succeeds.
std::wstring WholePath(const std::wstring& name) {
  const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::wstring whole(size, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), size, &whole[0], nullptr);
  if (length == 0 || length >= size) return name;
  whole.resize(length);
  return whole;
}

int Fail(std::string* error, const char* what, DWORD code) {
  *error = std::string(what) + SystemMessage(code);
  return 0;
}

}  // namespace

int CheckReplaceable(const std::string& name, int links, std::string* target, int* replacing,
                     std::string* error) {
  *target = name;
  *replacing = 0;
  // Opened for nothing but a look: whatever is there, it is not read.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (links == kFollowLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE file = CreateFileW(Wide(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return 1;
    return Fail(error, "cannot be looked up: ", code);
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                       !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
  CloseHandle(file);
  if (!regular) {
    *error = "not a regular file";
    return 0;
  }
  *replacing = 1;
  return 1;
}

int BeginReplacement(const char* program, const std::string& name, int links,
                     FileReplacement* replacement, std::string* error) {
  ReleaseReplacement(replacement);
  replacement->program = program;
  if (!CheckReplaceable(name, links, &replacement->target, &replacement->replacing, error)) return 0;
  const std::string folder = FolderOfPath(replacement->target);
  HANDLE file = INVALID_HANDLE_VALUE;
  std::string temporary;
  for (int draw = 0; draw < kNameDraws && file == INVALID_HANDLE_VALUE; ++draw) {
    temporary = NewTemporaryName(folder, program);
    // CREATE_NEW never opens what is already there, a link included.
    file = CreateFileW(Wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD code = GetLastError();
      if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) return Fail(error, "cannot be created: ", code);
    }
  }
  if (file == INVALID_HANDLE_VALUE) return Fail(error, "cannot be created: ", ERROR_FILE_EXISTS);
  replacement->temporary = temporary;
  replacement->handle = reinterpret_cast<intptr_t>(file);
  return 1;
}

int WriteReplacement(FileReplacement* replacement, const void* bytes, size_t size, std::string* error) {
  const char* data = static_cast<const char*>(bytes);
  size_t done = 0;
  while (done < size) {
    const DWORD want = DWORD(size - done > 0x40000000u ? 0x40000000u : size - done);
    DWORD wrote = 0;
    if (!WriteFile(HandleOf(replacement), data + done, want, &wrote, nullptr)) {
      return Fail(error, "cannot be written: ", GetLastError());
    }
    done += wrote;
  }
  return 1;
}

int CloseReplacement(FileReplacement* replacement, std::string* error) {
  if (replacement->handle == -1) return 1;
  HANDLE file = HandleOf(replacement);
  replacement->handle = -1;
  if (!CloseHandle(file)) return Fail(error, "cannot be written: ", GetLastError());
  return 1;
}

int CommitReplacement(FileReplacement* replacement, int keepReplaced, std::string* error) {
  const std::wstring temporary = Wide(replacement->temporary);
  const std::wstring target = Wide(replacement->target);
  if (replacement->replacing) {
    std::string kept;
    if (keepReplaced) kept = NewTemporaryName(FolderOfPath(replacement->target), replacement->program);
    // No backup name for the call is a null pointer, not "".
    const std::wstring keptWhole = kept.empty() ? std::wstring() : WholePath(Wide(kept));
    const wchar_t* keptName = kept.empty() ? nullptr : keptWhole.c_str();
    if (ReplaceFileW(WholePath(target).c_str(), WholePath(temporary).c_str(), keptName, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr)) {
      replacement->temporary.clear();
      replacement->kept = kept;
      return 1;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 && !kept.empty()) {
      // The old file went to the backup name and the new one stayed where
      // it was: the old one goes back.
      MoveFileExW(keptName, target.c_str(), MOVEFILE_REPLACE_EXISTING);
    }
    if (code != ERROR_FILE_NOT_FOUND) return Fail(error, "cannot be put in place: ", code);
    // The file went meanwhile: nothing is left to replace.
    replacement->replacing = 0;
  }
  if (!MoveFileExW(temporary.c_str(), target.c_str(), 0)) return Fail(error, "cannot be put in place: ", GetLastError());
  replacement->temporary.clear();
  return 1;
}

int RestoreReplaced(FileReplacement* replacement, std::string* error) {
  if (!replacement->kept.empty()) {
    if (!MoveFileExW(Wide(replacement->kept).c_str(), Wide(replacement->target).c_str(), MOVEFILE_REPLACE_EXISTING)) {
      return Fail(error, "cannot be put back: ", GetLastError());
    }
    replacement->kept.clear();
    return 1;
  }
  if (replacement->replacing) {
    *error = "cannot be put back: the file replaced was not kept";
    return 0;
  }
  if (!DeleteFileW(Wide(replacement->target).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
    return Fail(error, "cannot be removed: ", GetLastError());
  }
  return 1;
}

void ReleaseReplacement(FileReplacement* replacement) {
  if (replacement->handle != -1) CloseHandle(HandleOf(replacement));
  if (!replacement->temporary.empty()) DeleteFileW(Wide(replacement->temporary).c_str());
  if (!replacement->kept.empty()) DeleteFileW(Wide(replacement->kept).c_str());
  *replacement = FileReplacement{};
}

void RemoveStaleTemporaries(const char* program, const std::string& folder) {
  std::string pattern = folder.empty() ? std::string(".") : folder;
  if (pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':') pattern += '\\';
  const std::string prefix = pattern;
  pattern += ".";
  pattern += program;
  pattern += "-*";
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Wide(pattern).c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  const DWORD self = GetCurrentProcessId();
  do {
    unsigned long owner = 0;
    const std::string name = Utf8FromWide(found.cFileName);
    if (!ReadTemporaryName(program, name, &owner) || owner == self) continue;
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    // No such process: the call fails with an invalid parameter. A process
    // that has ended but is still held by a handle answers the wait at once.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, owner);
    bool gone;
    if (process == nullptr) {
      gone = GetLastError() == ERROR_INVALID_PARAMETER;
    } else {
      gone = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
      CloseHandle(process);
    }
    if (gone) DeleteFileW(Wide(prefix + name).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}
