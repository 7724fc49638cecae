// WinMain's command line as separate arguments, by the rules Windows
// programs share: white space separates arguments outside double quotes;
// 2n backslashes before a quote are n backslashes and the quote opens or
// closes a quoted part; 2n + 1 backslashes before a quote are n backslashes
// and a literal quote; other backslashes are themselves; "" inside a quoted
// part is a literal quote.
#pragma once
#include <string>
#include <vector>

std::vector<std::string> SplitCommandLine(const char* commandLine);

// The part of a whole command line (as GetCommandLine gives it) after the
// program's name, which is what WinMain's lpCmdLine holds: the name is the
// first word, up to the next quote when it begins with one (a backslash is
// no escape there), else up to white space; the blanks after it go too.
const char* ArgumentsAfterProgramName(const char* wholeCommandLine);

// The program's own name from a whole command line, as the system reads it.
std::string ProgramNameOfCommandLine(const char* wholeCommandLine);

// WinMain's command line in UTF-8. On Windows it is read from the wide
// command line: lpCmdLine is in the ANSI code page, which may not spell
// every name given. Elsewhere it is lpCmdLine itself.
std::string ProgramArguments(const char* lpCmdLine);
