// Text between the program and the system's wide calls. The programs hold
// every name and message as UTF-8 on every system; on Windows the file
// system, the console and message boxes are reached through the wide (W)
// calls, which take UTF-16, so no name depends on the ANSI code page.
//
// Nothing a Windows name can hold is lost either way. Windows allows a lone
// surrogate in a file name; it becomes the three bytes that would encode
// its value (which PrintableName shows as escapes) and goes back to the same
// unit. Bytes that are no UTF-8 at all become U+FFFD, one for each byte.
#pragma once
#include <string>
#include <string_view>

std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

#if defined(_WIN32)
// The same for the system's wchar_t, which is UTF-16 there.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
#endif
