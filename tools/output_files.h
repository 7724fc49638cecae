// The outputs of one frame, put in place together or not at all.
//
// Each output is written to a fresh temporary beside its place
// (platform/file_replace.h) and only when every one of them is complete
// are they renamed into place, one after the other. When a rename fails,
// those already made are taken back: every file they replaced returns,
// every file they added goes. On any failure whatever was at the output
// names is as it was. A name that leads (itself or through symbolic links)
// to anything but a regular file - a device, a FIFO, a folder - is refused
// before anything is written; a link to a regular file is followed, so the
// link stays and its target is replaced. One group serves one frame; the
// group holds everything, so several frames may each have their own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_replace.h"

// The frames tool's temporaries are named after it.
extern const char kFramesProgram[];

struct StagedOutput {
  std::string name;  // as the user gave it, for messages
  FileReplacement file;
};

struct OutputGroup {
  std::vector<StagedOutput> files;
};

// 1 when name may receive an output: nothing is there yet, or (through any
// links) a regular file; otherwise 0 with *error set to the reason.
int CheckOutputName(const std::string& name, std::string* error);

// Writes bytes to a temporary file for name and adds it to the group; 1, or
// 0 with *error set (nothing of this output then stays behind).
int StageOutput(OutputGroup* group, const std::string& name, const std::vector<uint8_t>& bytes,
                std::string* error);

// Renames every staged file into place; 1, or 0 with *failedName and
// *error set and every name as it was before. Empties the group.
int CommitOutputs(OutputGroup* group, std::string* failedName, std::string* error);

// Removes every staged file and empties the group.
void DiscardOutputs(OutputGroup* group);

// Removes the temporaries a killed run of the tool left in the folder that
// name goes to.
void RemoveStaleOutputTemporaries(const std::string& name);
