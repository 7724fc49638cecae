// The choice of the display driver that full-screen mode uses: the only one
// without asking, or the one the user picks in dialog 103.
#pragma once
#include <cstdint>

#include "platform/win32.h"

// One reported driver. guid is the pointer the enumeration reported (null:
// the primary display's driver); description is an owned heap copy.
struct DriverEntry {
  const GUID* guid;
  char* description;
  DriverEntry* next;
};

// The drivers reported, the newest first; only while the choice is made.
extern DriverEntry* g_driverList;
extern uint32_t g_driverCount;
// The chosen driver's GUID (null: the primary display's); read by
// InitDirectDraw.
extern const GUID* g_selectedDriverGuid;
// 1 when the last SelectDisplayDriver stopped because the user cancelled
// the dialog (Abbruch, Escape, the close box): no failure, nothing reported.
extern int g_driverChoiceCancelled;

// The resource and control ids of the driver dialog.
constexpr int kDriverDialogResource = 103;
constexpr int kDriverListBox = 102;

// Lists the drivers and settles the choice, asking the user when there are
// several. 1 when g_selectedDriverGuid holds the choice; 0 when start-up
// is to stop: after one line on standard error for a failure, silently
// when the user cancelled (g_driverChoiceCancelled).
int SelectDisplayDriver(HINSTANCE hInstance);

// With --display N the user has chosen: display N's driver, found by the
// display it drives, and no dialog. 1 when g_selectedDriverGuid holds it
// (start-up has made sure display N is there); 0 after one line on
// standard error.
int SelectDriverOfDisplay(int display);

// The enumeration's callback: adds one entry at the head of the list.
BOOL WINAPI EnumDriverCallback(GUID* guid, LPSTR description, LPSTR name, LPVOID context);

// Dialog 103's procedure: fills the list box, takes the selected row's
// driver on Ok.
INT_PTR CALLBACK DriverDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
