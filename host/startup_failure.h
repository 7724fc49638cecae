// The one line a failed start-up leaves on standard error before the
// program ends with exit code 1: "lightsource: <what>: <why>".
#pragma once

void ReportStartupFailure(const char* what, const char* why);
