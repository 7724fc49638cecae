// The system's words for why the last call failed.
#pragma once
#include <string>

// The system's text for GetLastError() in UTF-8 (FormatMessageW's on
// Windows, FormatMessageA's elsewhere), without a final full stop or line
// break; empty when the system has none. Call straight after the failed
// call.
std::string LastSystemReason();
