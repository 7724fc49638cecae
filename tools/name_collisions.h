// Whether two outputs of a run would ever write one file: at one frame
// ("f.raw" and "./f.raw"; "x{ms:02}" and "x{ms:01}" from 10 ms on) or at two
// frames ("x{ms}" at 10 ms and "x1{ms}" at 0 ms). Found for the whole run
// before its first frame, however long the run: the names are compared as
// patterns of digits, not frame by frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/frame_times.h"

struct NameCollision {
  size_t first;      // index into the names given
  size_t second;     // the same index when one name meets itself at two frames
  uint32_t firstMs;  // the frame at which the first name gives the file
  uint32_t secondMs;
};

// names: file names that passed CountTimeFields (no "-"). 1 with *collision
// set when two of them, or one at two of the run's frames, give the same
// file; 0 when every file of the run is written once. Names are compared
// made absolute against the working folder (where it can be known) and
// with "." and ".." taken out.
int FindNameCollision(const std::vector<std::string>& names, const FrameTimes& times, NameCollision* collision);
