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

// Writes and flushes bytes; 1, or 0 with *error set to the system's reason.
int WriteStandardOutput(const std::vector<uint8_t>& bytes, std::string* error);
