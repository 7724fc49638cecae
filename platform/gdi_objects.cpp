// GetStockObject, LoadIconA and LoadCursorA. A handle is the address of the
// record it stands for, checked against the known records before use.
#include "platform/gdi_objects.h"

#include "platform/backend.h"

namespace {

struct StockBrush {
  int index;
  uint32_t colour;
};

// WHITE_BRUSH .. NULL_BRUSH; the null brush paints nothing and reads as black.
const StockBrush kStockBrushes[] = {
    {WHITE_BRUSH, 0xFFFFFF}, {LTGRAY_BRUSH, 0xC0C0C0}, {GRAY_BRUSH, 0x808080},
    {DKGRAY_BRUSH, 0x404040}, {BLACK_BRUSH, 0x000000}, {NULL_BRUSH, 0x000000},
};

// A resource name is an integer id when its pointer value fits in 16 bits.
int ResourceId(LPCSTR name) {
  uintptr_t value = reinterpret_cast<uintptr_t>(name);
  return value != 0 && value <= 0xFFFF ? int(value) : -1;
}

}  // namespace

uint32_t BrushColour(HBRUSH brush) {
  for (const StockBrush& stock : kStockBrushes) {
    if (reinterpret_cast<const void*>(brush) == &stock) return stock.colour;
  }
  return 0;
}

const IconResource* IconFromHandle(HICON icon) {
  const IconResource* resource = FindIconResource(kIconId);
  return reinterpret_cast<const void*>(icon) == resource ? resource : nullptr;
}

const CursorResource* CursorFromHandle(HCURSOR cursor) {
  const CursorResource* resource = FindCursorResource(kCursorId);
  return reinterpret_cast<const void*>(cursor) == resource ? resource : nullptr;
}

HGDIOBJ WINAPI GetStockObject(int i) {
  HGDIOBJ result = nullptr;
  for (const StockBrush& stock : kStockBrushes) {
    if (stock.index == i) result = const_cast<StockBrush*>(&stock);
  }
  NoteCall("GetStockObject", {i});
  return result;
}

// Only the program's own resources exist: a null instance (the system's
// icons and cursors) finds nothing.
HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  int id = ResourceId(lpIconName);
  const IconResource* icon = hInstance != nullptr ? FindIconResource(id) : nullptr;
  NoteCall("LoadIconA", {id});
  return reinterpret_cast<HICON>(const_cast<IconResource*>(icon));
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  int id = ResourceId(lpCursorName);
  const CursorResource* cursor = hInstance != nullptr ? FindCursorResource(id) : nullptr;
  NoteCall("LoadCursorA", {id});
  return reinterpret_cast<HCURSOR>(const_cast<CursorResource*>(cursor));
}
