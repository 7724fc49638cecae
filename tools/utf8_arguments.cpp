/*
 * Rebuilds the arguments from the process's wide command line and keeps them in static vectors
 * that argv then points into.
 */
#include "tools/utf8_arguments.h"

#if defined(_WIN32)
#include <string>
#include <vector>

#include "host/command_line_split.h"
#include "platform/utf16_text.h"
#include "platform/win32.h"

void UseUtf8Arguments(int* argc, char*** argv) {
  static std::vector<std::string> words;
  static std::vector<char*> pointers;
  const std::string whole = Utf8FromWide(GetCommandLineW());
  words = SplitCommandLine(ArgumentsAfterProgramName(whole.c_str()));
  words.insert(words.begin(), ProgramNameOfCommandLine(whole.c_str()));
  pointers.clear();
  // Pointers are taken only after the insert above, which may move the strings.
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  *argc = int(words.size());
  *argv = pointers.data();
}
#else
void UseUtf8Arguments(int*, char***) {}
#endif
