#include "platform/system_message_win32.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/utf16_text.h"

std::string SystemSentence(unsigned long code) {
  // Asked for in UTF-16: in the ANSI code page a sentence in the user's
  // language may not be spelt at all.
  wchar_t text[512];
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                text, sizeof text / sizeof text[0], nullptr);
  while (length > 0 && (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' ' ||
                        text[length - 1] == L'.')) {
    --length;
  }
  return Utf8FromWide(std::wstring_view(text, length));
}

std::string SystemMessage(unsigned long code) {
  std::string sentence = SystemSentence(code);
  if (sentence.empty()) return "system error " + std::to_string(code);
  return sentence;
}
