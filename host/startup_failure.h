// The one line a failed start-up leaves on standard error before the
// program ends with exit code 1: "lightsource: <what>: <why>". On Windows a
// program started from the desktop has no standard error: there the line
// ("<what>: <why>") appears in a message box with the error icon, captioned
// with the window title.
#pragma once

void ReportStartupFailure(const char* what, const char* why);
// The same for a line that names its own subject: "lightsource: <line>".
void ReportStartupLine(const char* line);
