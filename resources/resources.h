// The program's two resources, as data every backend can use: icon 101 and
// cursor 102. Pictures are written as text rows, one character a pixel.
#pragma once
#include <cstdint>

constexpr int kIconId = 101;
constexpr int kCursorId = 102;

// 16 colours: '0'..'9', 'A'..'F' index the palette, '.' is transparent.
struct IconResource {
  int id;
  int width;
  int height;
  const uint32_t* palette;  // 16 entries 0x00RRGGBB
  const char* const* rows;  // height rows of width characters
};

// Monochrome: '.' transparent, '#' black, 'o' white, '~' inverts the screen.
struct CursorResource {
  int id;
  int width;
  int height;
  int hotX;
  int hotY;
  const char* const* rows;
};

// null when there is no resource of that id.
const IconResource* FindIconResource(int id);
const CursorResource* FindCursorResource(int id);

// The pixel as 0xAARRGGBB, alpha 0 where transparent.
uint32_t IconPixel(const IconResource& icon, int x, int y);

// The pixel as the two masks of a monochrome cursor: andBit 1 keeps the
// screen, xorBit 1 then inverts it (1,0 transparent; 0,0 black; 0,1 white).
void CursorPixel(const CursorResource& cursor, int x, int y, int* andBit, int* xorBit);
