// The folders the demo looks in and writes to, named in UTF-8 on every
// system: on Windows read through the wide calls, so that a folder the ANSI
// code page cannot spell is named exactly.
#pragma once
#include <string>

// The working folder's full name, without a final separator (unless it is
// a root); "" when the system does not say.
std::string WorkingFolder();

// The folder of the program's file, with its final separator; "" when the
// system does not say.
std::string ProgramFolder();

// 1 when anything (a file, a folder, a device) is there by that name.
int NameIsTaken(const std::string& path);
