// The output named "-": standard output, a stream. It cannot be staged and
// renamed like a file, so a frame's bytes go to it once that frame's files
// are in place; the frames of a sequence follow one another with nothing
// between them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The name that means standard output.
extern const char kStandardOutputName[];

// Puts standard output into binary mode where the system distinguishes.
void PrepareStandardOutput();

// What became of a write to standard output.
constexpr int kStreamWritten = 1;
constexpr int kStreamFailed = 0;    // *error says why; "the reader has gone" for a closed pipe
constexpr int kStreamStopped = -1;  // a stop signal came while the write waited

// Writes all the bytes. A write that waits for a slow or absent reader
// still ends when a stop signal comes (tools/stop_signals.h): what was
// written so far stays written.
int WriteStandardOutput(const std::vector<uint8_t>& bytes, std::string* error);
