// The system's words for why the last call failed.
#pragma once
#include <string>

// The system's text for GetLastError() in UTF-8 (FormatMessageW's on
// Windows, FormatMessageA's elsewhere), without a final full stop or line
// break; empty when the system has none. Call straight after the failed
// call.
std::string LastSystemReason();

// The start-up failure of a system call that `what` needed, as one line:
// "<what>: <failed>: <reason>", or "<what>: <failed>" without a reason. A
// display that cannot be reached at all is the reason itself, and its
// account names it ("display :129: cannot be opened (...)"): that account
// is then the whole line. Call straight after the failed call.
void ReportSystemFailure(const char* what, const char* failed);
