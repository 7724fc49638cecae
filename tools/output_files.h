// Output files that appear whole or not at all.
//
// The outputs of one step are staged together: each is written to a new
// temporary file in the folder it goes to, and only when every one of them
// is complete are they renamed into place. On any failure all the temporary
// files are removed and whatever was at the output names stays exactly as
// it was. A name that leads (itself or through symbolic links) to anything
// but a regular file - a device, a FIFO, a folder - is refused before
// anything is written; a link to a regular file is followed, so the link
// stays and its target is replaced.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct StagedOutput {
  std::string name;    // as the user gave it, for messages
  std::string target;  // where it goes: name with its links followed
  std::string temp;    // the finished bytes, waiting beside target
};

struct OutputGroup {
  std::vector<StagedOutput> files;
};

// 1 when name may receive an output: nothing is there yet, or (through any
// links) a regular file; otherwise 0 with *error set to the reason.
int CheckOutputName(const std::string& name, std::string* error);

// Writes bytes to a temporary file for name and adds it to the group; 1, or
// 0 with *error set (what was written stays in the group for
// DiscardOutputs).
int StageOutput(OutputGroup* group, const std::string& name, const std::vector<uint8_t>& bytes,
                std::string* error);

// Renames every staged file into place; 1, or 0 with *failedName and
// *error set, the files not yet in place then removed. Empties the group.
int CommitOutputs(OutputGroup* group, std::string* failedName, std::string* error);

// Removes every staged file and empties the group.
void DiscardOutputs(OutputGroup* group);
