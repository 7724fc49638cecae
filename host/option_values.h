// The values the programs' command lines take, read the one way every
// start-up reads them: whole numbers in a range, a fit's name, a window's
// number, and the words getopt scans.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A whole decimal number from low to high, nothing before or after it.
bool ParseWholeNumber(const char* text, long low, long high, int* value);

// integer, aspect or stretch as the frame fit of host/frame_fit.h.
bool ParseFitName(const std::string& name, int* fit);

// A window's number, decimal or hexadecimal after 0x (or 0X), from 1 to
// highest; nothing before or after it.
bool ParseWindowNumber(const std::string& text, uint64_t highest, uint64_t* number);

// A command line's words behind the program's name, as getopt scans them;
// argv points into words and ends with a null.
struct GetoptWords {
  std::vector<std::string> words;
  std::vector<char*> argv;
  int argc = 0;
};
void SplitForGetopt(const char* programName, const char* commandLine, GetoptWords* out);
