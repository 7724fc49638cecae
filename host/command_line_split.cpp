#include "host/command_line_split.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<std::string> SplitCommandLine(const char* commandLine) {
  std::vector<std::string> out;
  if (commandLine == nullptr) return out;
  const char* p = commandLine;
  for (;;) {
    while (IsSpace(*p)) ++p;
    if (*p == 0) break;
    std::string argument;
    bool quoted = false;
    while (*p != 0 && (quoted || !IsSpace(*p))) {
      if (*p == '\\') {
        size_t backslashes = 0;
        while (*p == '\\') {
          ++backslashes;
          ++p;
        }
        if (*p == '"') {
          argument.append(backslashes / 2, '\\');
          if (backslashes % 2 == 1) {
            argument += '"';
            ++p;
          }
          // An even count leaves the quote to the code below.
        } else {
          argument.append(backslashes, '\\');
        }
      } else if (*p == '"') {
        if (quoted && p[1] == '"') {
          argument += '"';
          p += 2;
        } else {
          quoted = !quoted;
          ++p;
        }
      } else {
        argument += *p++;
      }
    }
    out.push_back(argument);
  }
  return out;
}
