// Names from the command line or the file system as they appear in the
// programs' one-line messages. A name of ordinary characters is shown as it
// is; one holding a control character (a line break, an escape that would
// steer the terminal), or bytes that are no valid UTF-8 (names are UTF-8 on
// every system; on Windows a lone surrogate's bytes are such), is shown in
// double quotes with those bytes written as escapes (\n, \t, \x1b, ...),
// and a quote or backslash inside escaped too, so that the message stays
// one line that says exactly what the name holds.
#pragma once
#include <string>

std::string PrintableName(const std::string& name);
