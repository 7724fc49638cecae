/*
 * Turns a screensaver's command line into one SaverArguments. The first word picks the form, a
 * window number may come from the same word or the next, and a word that does not fit ends early
 * in Refused, whose result carries the message and a zero window. An empty command line returns
 * the defaults, which ask for the settings.
 */
#include "host/saver_arguments.h"

#include <cstdint>
#include <vector>

#include "host/command_line_split.h"
#include "host/option_values.h"
#include "platform/printable_name.h"

namespace {

SaverArguments Refused(const std::string& problem) {
  SaverArguments arguments;
  arguments.form = kSaverRefused;
  arguments.problem = problem;
  return arguments;
}

}  // namespace

SaverArguments ReadSaverArguments(const char* commandLine) {
  const std::vector<std::string> words = SplitCommandLine(commandLine);
  SaverArguments arguments;
  if (words.empty()) return arguments;
  const std::string& first = words[0];
  const char letter = first.size() >= 2 && (first[0] == '/' || first[0] == '-')
                          ? char(std::tolower(static_cast<unsigned char>(first[1])))
                          : 0;
  if (letter == 's') {
    arguments.form = kSaverFullScreen;
  } else if (letter == 'p') {
    arguments.form = kSaverPreview;
  } else if (letter == 'c') {
    arguments.form = kSaverSettings;
  } else {
    return Refused("unknown argument " + PrintableName(first) + " (/s, /p HWND or /c)");
  }
  // The window's number: after a colon in the same word, or the next word.
  std::string number;
  // Counts the words consumed, so the check below catches leftovers: "/p 77 x" uses two and
  // refuses x, while "/c: 77" uses one and refuses 77.
  size_t used = 1;
  if (first.size() > 2) {
    if (first[2] != ':') return Refused("unknown argument " + PrintableName(first) + " (/s, /p HWND or /c)");
    number = first.substr(3);
  } else if (words.size() > 1) {
    number = words[1];
    used = 2;
  }
  if (words.size() > used) return Refused("unexpected argument " + PrintableName(words[used]));
  if (number.empty()) {
    if (arguments.form == kSaverPreview) return Refused("/p needs the preview window's number");
    return arguments;
  }
  if (arguments.form == kSaverFullScreen) return Refused("/s takes no window");
  // A handle has at most as many bits as a pointer.
  uint64_t window = 0;
  // A failed parse leaves window at 0, which is never a valid result, so the zero test below
  // covers every failure.
  if (ParseWindowNumber(number, UINTPTR_MAX, &window)) arguments.window = uintptr_t(window);
  if (window == 0) {
    const char* option = arguments.form == kSaverPreview ? "/p" : "/c";
    return Refused(std::string(option) + " takes a window's number, not " + PrintableName(number));
  }
  return arguments;
}
