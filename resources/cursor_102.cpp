// Cursor 102: every pixel transparent, so the pointer vanishes over the
// window. Hotspot at the top-left corner.
#include "resources/resources.h"

namespace {

#define BLANK_ROW "................................"
const char* const kRows[32] = {
    BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW,
    BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW,
    BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW,
    BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW,
};
#undef BLANK_ROW

}  // namespace

extern const CursorResource g_cursor102 = {kCursorId, 32, 32, 0, 0, kRows};
