// Icon 101: a light burst. A white core with a yellow halo, eight long
// rays and eight short coloured ones between them.
#include "resources/resources.h"

namespace {

// The 16 colours of the standard VGA palette, the one 16-colour icons use, in its order.
const uint32_t kPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

const char* const kRows[32] = {
    "................................",
    "...............BB...............",
    "...............BB...............",
    "...............BB...............",
    "...............BB...............",
    "...............BB...............",
    "...........99..BB..DD...........",
    ".......B....9..BB..D....B.......",
    "........BB..99.FF.DD..BB........",
    "........BBB..9.FF.D..BBB........",
    ".........BFF.9.FF.D.FFB.........",
    "......E...FFF33FF33FFF...A......",
    "......EEE..FFFBBBBFFF..AAA......",
    "........EEE3FBBFFBBF3AAA........",
    "...........3BBFFFFBB3...........",
    ".BBBBBBBFFFFBFFFFFFBFFFFBBBBBBB.",
    ".BBBBBBBFFFFBFFFFFFBFFFFBBBBBBB.",
    "...........3BBFFFFBB3...........",
    "........AAA3FBBFFBBF3EEE........",
    "......AAA..FFFBBBBFFF..EEE......",
    "......A...FFF33FF33FFF...E......",
    ".........BFF.D.FF.9.FFB.........",
    "........BBB..D.FF.9..BBB........",
    "........BB..DD.FF.99..BB........",
    ".......B....D..BB..9....B.......",
    "...........DD..BB..99...........",
    "...............BB...............",
    "...............BB...............",
    "...............BB...............",
    "...............BB...............",
    "...............BB...............",
    "................................",
};

}  // namespace

extern const IconResource g_icon101 = {kIconId, 32, 32, kPalette, kRows};
