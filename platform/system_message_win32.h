// The system's own sentence for an error code, as the one-line messages
// quote it: in UTF-8, without its full stop and line break.
#pragma once
#include <string>

// "" when the system has no sentence for the code.
std::string SystemSentence(unsigned long code);

// The sentence, or "system error N" where the system has none.
std::string SystemMessage(unsigned long code);
