/*
 * Turns command-line text into checked values. The three parsers return false on bad input and
 * leave the caller's output as it was, so a value set beforehand survives; SplitForGetopt instead
 * rebuilds its output on each call.
 */
#include "host/option_values.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "host/command_line_split.h"
#include "host/frame_fit.h"

bool ParseWholeNumber(const char* text, long low, long high, int* value) {
  // strtol itself would skip leading white space and take a sign, so the first character must
  // already be a digit; this also refuses empty text.
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || *end != 0 || v < low || v > high) return false;
  *value = int(v);
  return true;
}

bool ParseFitName(const std::string& name, int* fit) {
  if (name == "integer") {
    *fit = kFitInteger;
  } else if (name == "aspect") {
    *fit = kFitAspect;
  } else if (name == "stretch") {
    *fit = kFitStretch;
  } else {
    return false;
  }
  return true;
}

bool ParseWindowNumber(const std::string& text, uint64_t highest, uint64_t* number) {
  size_t at = 0;
  int base = 10;
  // A bare "0x" stays decimal and fails at the x; "0x1F" is read from index 2 in base 16 as 31.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    at = 2;
  }
  if (at >= text.size()) return false;
  for (size_t i = at; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (base == 16 ? !std::isxdigit(c) : !std::isdigit(c)) return false;
  }
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str() + at, nullptr, base);
  if (errno != 0 || value == 0 || value > highest) return false;
  *number = value;
  return true;
}

void SplitForGetopt(const char* programName, const char* commandLine, GetoptWords* out) {
  out->words = SplitCommandLine(commandLine);
  out->words.insert(out->words.begin(), programName);
  // The words stay where they are from here on: argv points into them.
  out->argv.clear();
  // An empty word still gives a valid pointer, to its terminating zero.
  for (std::string& word : out->words) out->argv.push_back(&word[0]);
  out->argv.push_back(nullptr);
  out->argc = int(out->words.size());
}
