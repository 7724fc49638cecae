// Files written whole: every program that writes a file (the frames tool,
// the logo tool, the demo's screenshots) writes it to a fresh temporary
// beside its place and renames it into place only once it is complete, so
// that the name holds either what was there before or the whole new file,
// never a part.
//
//   BeginReplacement   checks the name and creates the temporary
//   WriteReplacement   adds bytes to it
//   CloseReplacement   closes it; a write error the system reports late
//                      shows here
//   CommitReplacement  renames it into place
//   RestoreReplaced    after a commit: puts back what was there before
//   ReleaseReplacement removes whatever temporary is left
//   ReplaceFileWith    all of them at once, for bytes that are all at hand
//
// The temporary is created exclusively under a fresh unpredictable name
// (platform/temporary_names.h), opened without waiting and never through a
// link, so a name planted in the folder can neither redirect the write nor
// make it wait. A file that is replaced passes its owner, group, mode, ACL
// and extended attributes to the new one as far as the system lets the
// caller set them; what cannot be kept is given up, never widened: a new
// owner drops the set-user-ID bit, a new group the set-group-ID bit and the
// group's permissions. Each call works on its own record, so several
// replacements may be under way at once.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct FileReplacement {
  const char* program = "";  // whose temporaries these are (platform/temporary_names.h)
  std::string target;     // where the file goes (with its links followed, when asked)
  std::string temporary;  // the new file while it is written; "" once renamed or removed
  std::string kept;       // after a commit that keeps it: the file replaced, until released
  int replacing = 0;      // 1 when a regular file was at target
  intptr_t handle = -1;   // the open temporary (a descriptor, or a HANDLE on Windows); -1 closed
};

// How a name that is a symbolic link is taken: followed to the regular file
// it leads to (which is then replaced, the link staying as it is), or
// refused like any other thing that is not a regular file.
constexpr int kFollowLinks = 1;
constexpr int kRefuseLinks = 0;

// 1 when name may be replaced: nothing is there yet, or a regular file is
// (through links with kFollowLinks); *target is where the file goes and
// *replacing says whether one is there. Otherwise 0 with *error set: "not a
// regular file", or the system's reason why the name cannot be looked up.
int CheckReplaceable(const std::string& name, int links, std::string* target, int* replacing,
                     std::string* error);

// Checks name as above and creates program's temporary beside the target;
// 1, or 0 with *error set ("cannot be created: " and the system's reason).
// On failure nothing is left behind.
int BeginReplacement(const char* program, const std::string& name, int links,
                     FileReplacement* replacement, std::string* error);

// 1 once all size bytes are written; 0 with *error ("cannot be written: "
// and the system's reason).
int WriteReplacement(FileReplacement* replacement, const void* bytes, size_t size,
                     std::string* error);

// Closes the temporary; 1, or 0 with *error as for a write.
int CloseReplacement(FileReplacement* replacement, std::string* error);

// Renames the closed temporary into place; 1, or 0 with *error ("cannot be
// put in place: " and the system's reason), the target then as it was.
// keepReplaced: the file replaced stays under a temporary name, for
// RestoreReplaced, until ReleaseReplacement.
int CommitReplacement(FileReplacement* replacement, int keepReplaced, std::string* error);

// After a commit: the file that was replaced goes back into place (kept by
// the commit), or, where there was none, the new file is removed. 1, or 0
// with *error set.
int RestoreReplaced(FileReplacement* replacement, std::string* error);

// Closes and removes the temporary and the kept file, whichever remain, and
// empties the record.
void ReleaseReplacement(FileReplacement* replacement);

// The whole sequence for bytes that are all at hand: begin, write, close,
// commit, release. 1 once the file is in place; 0 with *error set by the
// step that failed, and nothing left behind.
int ReplaceFileWith(const char* program, const std::string& name, int links, const void* bytes, size_t size,
                    std::string* error);

// Removes program's temporaries in folder that a run killed in the middle
// of writing left behind: only regular files of the calling user whose
// process has ended.
void RemoveStaleTemporaries(const char* program, const std::string& folder);
