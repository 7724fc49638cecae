// Where the program's own texts go: --help and --version to standard
// output, a one-line error to standard error as "lightsource: <line>".
//
// On Windows the program belongs to the GUI subsystem, which starts with no
// standard handles unless it is given some (a redirect, a pipe). Started
// from cmd or PowerShell it then joins its parent's console, so the texts
// appear there; started from the desktop there is no console to join, and
// the texts appear in a message box captioned with the window title
// instead. Elsewhere the standard streams are always the program's own.
#pragma once

// At the very start: each standard stream that leads nowhere is opened on
// the console of the process that started the program, when it has one.
void AttachParentConsole();

// A text of several lines (help, version) on standard output, or in a
// message box with the information icon.
void ShowProgramText(const char* text);

// One line, without the program's name or a line end: on standard error
// after "lightsource: " (the name g_programName holds), or alone in a
// message box with the error icon.
void ShowProgramError(const char* line);

// The name error lines begin with; a start-up of its own may set another.
extern const char* g_programName;
