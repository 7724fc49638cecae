#include "host/display_choice.h"

namespace {

struct DisplaySearch {
  int wanted;
  int seen;
  RECT bounds;
};

BOOL CALLBACK NoteDisplay(HMONITOR, HDC, LPRECT bounds, LPARAM data) {
  DisplaySearch* search = reinterpret_cast<DisplaySearch*>(data);
  if (search->seen++ == search->wanted) search->bounds = *bounds;
  return TRUE;
}

}  // namespace

int FindDisplay(int n, RECT* bounds, int* count) {
  DisplaySearch search = {n, 0, {0, 0, 0, 0}};
  EnumDisplayMonitors(nullptr, nullptr, NoteDisplay, reinterpret_cast<LPARAM>(&search));
  *count = search.seen;
  if (n < 0 || n >= search.seen) return 0;
  *bounds = search.bounds;
  return 1;
}
