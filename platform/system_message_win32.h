// The system's own sentence for an error code, as the one-line messages
// quote it: without its full stop and line break.
#pragma once
#include <string>

std::string SystemMessage(unsigned long code);
