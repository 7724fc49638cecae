// What the layer's object handles stand for: stock brushes, and icons and
// cursors loaded from the program's resources.
#pragma once
#include <cstdint>

#include "platform/win32_decls.h"
#include "resources/resources.h"

// 0x00RRGGBB of a brush handle from GetStockObject; black for anything else.
uint32_t BrushColour(HBRUSH brush);
// The resource behind a handle from LoadIconA / LoadCursorA, else null.
const IconResource* IconFromHandle(HICON icon);
const CursorResource* CursorFromHandle(HCURSOR cursor);
