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
