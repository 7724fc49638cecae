/*
 * Finds one display by walking the system's list: the callback numbers the displays in the order
 * reported and copies the facts of the wanted one into a DisplaySearch on the caller's stack.
 */
#include "host/display_choice.h"

namespace {

constexpr int kPrimary = -1;
// Stands in for a negative n, which would otherwise read as kPrimary; it matches no number, so the
// walk only counts.
constexpr int kNone = -2;

struct DisplaySearch {
  int wanted;  // the display's number, or kPrimary
  int seen;
  int found;
  DisplayFacts facts;
};

BOOL CALLBACK NoteDisplay(HMONITOR monitor, HDC, LPRECT bounds, LPARAM data) {
  DisplaySearch* search = reinterpret_cast<DisplaySearch*>(data);
  const int number = search->seen++;
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) {
    info.rcMonitor = *bounds;
    info.rcWork = *bounds;
    info.dwFlags = 0;
  }
  const int primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  // Without a primary display the first one stands for it.
  const bool wanted = search->wanted == kPrimary ? (primary || number == 0) : number == search->wanted;
  if (wanted && !(search->found && search->facts.primary)) {
    search->facts = {monitor, info.rcMonitor, info.rcWork, primary};
    search->found = 1;
  }
  // Going on after a match keeps seen a full count.
  return TRUE;
}

int Search(DisplaySearch* search) {
  return EnumDisplayMonitors(nullptr, nullptr, NoteDisplay, reinterpret_cast<LPARAM>(search)) ? 1 : -1;
}

}  // namespace

int FindDisplay(int n, DisplayFacts* display, int* count) {
  DisplaySearch search = {n >= 0 ? n : kNone, 0, 0, {}};
  if (Search(&search) < 0) return -1;
  *count = search.seen;
  if (!search.found) return 0;
  *display = search.facts;
  return 1;
}

int FindPrimaryDisplay(DisplayFacts* display) {
  DisplaySearch search = {kPrimary, 0, 0, {}};
  if (Search(&search) < 0 || !search.found) return -1;
  *display = search.facts;
  return 1;
}
