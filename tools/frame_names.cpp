#include "tools/frame_names.h"

#include <cstddef>

namespace {

const char kFieldStart[] = "{ms";
const int kMaxWidth = 10;  // digits of the largest 32-bit time

// Reads the field that starts at `at`: 1 with its length and its width (0:
// no padding), or 0 when the text there is not a field.
int ReadTimeField(const std::string& name, size_t at, size_t* length, int* width) {
  size_t i = at + sizeof kFieldStart - 1;
  if (i < name.size() && name[i] == '}') {
    *length = i + 1 - at;
    *width = 0;
    return 1;
  }
  // ":0" then one or two digits then "}".
  if (i + 2 >= name.size() || name[i] != ':' || name[i + 1] != '0') return 0;
  i += 2;
  int value = 0;
  size_t digits = 0;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9' && digits < 2) {
    value = value * 10 + (name[i] - '0');
    ++i;
    ++digits;
  }
  if (digits == 0 || i >= name.size() || name[i] != '}' || value < 1 || value > kMaxWidth) return 0;
  *length = i + 1 - at;
  *width = value;
  return 1;
}

}  // namespace

int CountTimeFields(const std::string& name, std::string* error) {
  int count = 0;
  for (size_t at = name.find(kFieldStart); at != std::string::npos; at = name.find(kFieldStart, at + 1)) {
    size_t length;
    int width;
    if (!ReadTimeField(name, at, &length, &width)) {
      *error = "a time field is {ms} or {ms:0N} with N from 1 to 10: " + name;
      return -1;
    }
    ++count;
  }
  return count;
}

std::string NameForFrame(const std::string& name, uint32_t ms) {
  const std::string digits = std::to_string(ms);
  std::string out;
  size_t from = 0;
  for (size_t at = name.find(kFieldStart); at != std::string::npos; at = name.find(kFieldStart, from)) {
    size_t length;
    int width;
    if (!ReadTimeField(name, at, &length, &width)) {
      // Not reached for a checked name; kept as text otherwise.
      out.append(name, from, at + 1 - from);
      from = at + 1;
      continue;
    }
    out.append(name, from, at - from);
    if (static_cast<size_t>(width) > digits.size()) out.append(width - digits.size(), '0');
    out += digits;
    from = at + length;
  }
  out.append(name, from, std::string::npos);
  return out;
}
