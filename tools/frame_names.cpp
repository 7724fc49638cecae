#include "tools/frame_names.h"

#include <cstddef>

#include "platform/printable_name.h"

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
      *error = "a time field is {ms} or {ms:0N} with N from 1 to 10: " + PrintableName(name);
      return -1;
    }
    ++count;
  }
  return count;
}

std::vector<NamePiece> SplitTimeFields(const std::string& name) {
  std::vector<NamePiece> pieces;
  size_t from = 0;
  for (size_t at = name.find(kFieldStart); at != std::string::npos; at = name.find(kFieldStart, at + 1)) {
    size_t length;
    int width;
    // Not a field only in a name that did not pass CountTimeFields: kept
    // as text.
    if (at < from || !ReadTimeField(name, at, &length, &width)) continue;
    if (at > from) pieces.push_back({name.substr(from, at - from), 0, 0});
    pieces.push_back({"", 1, width});
    from = at + length;
  }
  if (from < name.size()) pieces.push_back({name.substr(from), 0, 0});
  return pieces;
}

std::string NameForFrame(const std::string& name, uint32_t ms) {
  const std::string digits = std::to_string(ms);
  std::string out;
  for (const NamePiece& piece : SplitTimeFields(name)) {
    if (!piece.field) {
      out += piece.text;
      continue;
    }
    if (static_cast<size_t>(piece.width) > digits.size()) out.append(piece.width - digits.size(), '0');
    out += digits;
  }
  return out;
}
