// The layer's main hands its arguments to WinMain as one command line,
// each quoted so that the rules Windows programs split by (see
// host/command_line_split.h) give back exactly the arguments it had.
#pragma once
#include <string>

// Appends one argument, quoted where it needs to be, after a space unless
// the line is empty.
void AppendQuotedArgument(std::string* line, const std::string& argument);
