/*
 * Takes each output through checking, staging and commit by way of the file replacement calls,
 * with the OutputGroup as the only state carried between the steps. StageOutput adds an entry only
 * once its temporary is written and closed, so CommitOutputs meets only complete files.
 * CommitOutputs and DiscardOutputs both leave the group empty.
 */
#include "tools/output_files.h"

#include "platform/printable_name.h"
#include "platform/temporary_names.h"

const char kFramesProgram[] = "lightsource-frames";

int CheckOutputName(const std::string& name, std::string* error) {
  std::string target;
  int replacing = 0;
  return CheckReplaceable(name, kFollowLinks, &target, &replacing, error);
}

int StageOutput(OutputGroup* group, const std::string& name, const std::vector<uint8_t>& bytes,
                std::string* error) {
  StagedOutput staged;
  staged.name = name;
  if (!BeginReplacement(kFramesProgram, name, kFollowLinks, &staged.file, error)) return 0;
  for (const StagedOutput& other : group->files) {
    // Two names the command line could not tell apart: one through a link.
    if (other.file.target == staged.file.target) {
      ReleaseReplacement(&staged.file);
      *error = "is the same file as " + PrintableName(other.name);
      return 0;
    }
  }
  // Closing can fail too, and it happens before any rename of the group, so such a failure leaves
  // the output names untouched.
  if (!WriteReplacement(&staged.file, bytes.data(), bytes.size(), error) ||
      !CloseReplacement(&staged.file, error)) {
    ReleaseReplacement(&staged.file);
    return 0;
  }
  group->files.push_back(std::move(staged));
  return 1;
}

int CommitOutputs(OutputGroup* group, std::string* failedName, std::string* error) {
  // Only a file that others follow needs what it replaced kept, to give it
  // back should a later rename fail.
  const int keep = group->files.size() > 1 ? 1 : 0;
  int ok = 1;
  for (size_t i = 0; ok && i < group->files.size(); ++i) {
    if (CommitReplacement(&group->files[i].file, keep, error)) continue;
    ok = 0;
    *failedName = group->files[i].name;
    // Goes backwards from the entry before i, skipping i itself: a failure at index 2 restores 1,
    // then 0, and one at index 0 restores nothing.
    for (size_t back = i; back-- > 0;) {
      std::string undone;
      if (!RestoreReplaced(&group->files[back].file, &undone)) {
        *error += "; " + PrintableName(group->files[back].name) + ": " + undone;
      }
    }
  }
  // Runs after success and failure alike, so the caller has nothing to discard.
  DiscardOutputs(group);
  return ok;
}

void DiscardOutputs(OutputGroup* group) {
  for (StagedOutput& staged : group->files) ReleaseReplacement(&staged.file);
  group->files.clear();
}

void RemoveStaleOutputTemporaries(const std::string& name) {
  std::string target;
  int replacing = 0;
  std::string error;
  // A refused name may have no target, so the name itself then picks the folder.
  if (!CheckReplaceable(name, kFollowLinks, &target, &replacing, &error)) target = name;
  RemoveStaleTemporaries(kFramesProgram, FolderOfPath(target));
}
