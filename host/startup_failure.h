// The one line a failed start-up leaves before the program ends with exit
// code 1: "lightsource: <what>: <why>" on standard error, or where the
// program has none, "<what>: <why>" in a message box (host/console_output.h).
#pragma once

void ReportStartupFailure(const char* what, const char* why);
