// Two display drivers for the driver dialog's test program, where the
// system itself would report one: the primary display's (no GUID) and a
// second board's. Reported in this order, the second board first, so that
// the list's head (the last reported) is not the row the dialog sorts first.
#pragma once

#include "platform/win32.h"

extern const GUID kSecondBoardGuid;
extern const char kSecondBoardDescription[];
extern const char kPrimaryDisplayDescription[];

// The description the enumeration gave with guid (null: the primary
// display's), or "unknown".
const char* DescriptionOfDriver(const GUID* guid);
