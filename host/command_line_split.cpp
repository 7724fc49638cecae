/*
 * Cuts a command line into the program's name and its arguments. The name has simpler quoting,
 * without backslash escapes, so it is found by its own scan. On Windows the argument text is taken
 * from the whole line as UTF-8; elsewhere it is the text passed in. Splitting that text is a
 * separate step.
 */
#include "host/command_line_split.h"

#if defined(_WIN32)
#include "platform/utf16_text.h"
#include "platform/win32.h"
#endif

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the program's name ends: past its closing quote, or at the first
// blank or control character.
const char* EndOfProgramName(const char* p) {
  if (*p == '"') {
    ++p;
    while (*p != 0 && *p != '"') ++p;
    return *p == '"' ? p + 1 : p;
  }
  while (static_cast<unsigned char>(*p) > ' ') ++p;
  return p;
}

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
          // Backslashes halve only before a quote: three and a quote give one backslash and a
          // literal quote.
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
        // Within quotes a doubled quote is one literal quote and the quoting goes on.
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
    // Pushed even when empty, so a bare pair of quotes yields an empty argument.
    out.push_back(argument);
  }
  return out;
}

const char* ArgumentsAfterProgramName(const char* wholeCommandLine) {
  if (wholeCommandLine == nullptr) return "";
  const char* p = EndOfProgramName(wholeCommandLine);
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

std::string ProgramNameOfCommandLine(const char* wholeCommandLine) {
  if (wholeCommandLine == nullptr) return "";
  const char* end = EndOfProgramName(wholeCommandLine);
  if (*wholeCommandLine != '"') return std::string(wholeCommandLine, end);
  // Between the quotes, the closing one (when there is one) left out.
  if (end[-1] == '"' && end - 1 > wholeCommandLine) --end;
  // For a lone quote end stays just past it, giving an empty name, not a reversed range.
  return std::string(wholeCommandLine + 1, end);
}

std::string ProgramArguments(const char* lpCmdLine) {
#if defined(_WIN32)
  (void)lpCmdLine;
  // Held in a local because the returned pointer points into it until the result is copied.
  const std::string whole = Utf8FromWide(GetCommandLineW());
  return ArgumentsAfterProgramName(whole.c_str());
#else
  return lpCmdLine == nullptr ? "" : lpCmdLine;
#endif
}
