// The system's words for why the last call failed.
#pragma once
#include <string>

// FormatMessageA's text for GetLastError(), without a final full stop or
// line break; empty when the system has none. Call straight after the
// failed call.
std::string LastSystemReason();
