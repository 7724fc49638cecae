/*
 * Finds the two resources by id and decodes their text rows one pixel at a time, with coordinates
 * outside the picture read as transparent.
 */
#include "resources/resources.h"

extern const IconResource g_icon101;
extern const CursorResource g_cursor102;

const IconResource* FindIconResource(int id) {
  return id == g_icon101.id ? &g_icon101 : nullptr;
}

const CursorResource* FindCursorResource(int id) {
  return id == g_cursor102.id ? &g_cursor102 : nullptr;
}

uint32_t IconPixel(const IconResource& icon, int x, int y) {
  if (x < 0 || y < 0 || x >= icon.width || y >= icon.height) return 0;
  char c = icon.rows[y][x];
  int index = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
  if (index < 0) return 0;
  // The top byte keeps black apart from transparent: '0' gives 0xFF000000, '.' gives 0.
  return 0xFF000000u | icon.palette[index];
}

void CursorPixel(const CursorResource& cursor, int x, int y, int* andBit, int* xorBit) {
  // '~' sets both bits, 'o' only xorBit, '#' neither.
  char c = (x < 0 || y < 0 || x >= cursor.width || y >= cursor.height) ? '.' : cursor.rows[y][x];
  *andBit = (c == '.' || c == '~') ? 1 : 0;
  *xorBit = (c == 'o' || c == '~') ? 1 : 0;
}
