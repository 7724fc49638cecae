#include "host/display_driver.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/startup_failure.h"
#include "host/system_reason.h"

DriverEntry* g_driverList = nullptr;
uint32_t g_driverCount = 0;
const GUID* g_selectedDriverGuid = nullptr;
int g_driverChoiceCancelled = 0;

namespace {

// Set when an entry or its text could not be allocated; the enumeration
// is then stopped.
int g_driverListShort = 0;

void FreeDriverList() {
  while (g_driverList != nullptr) {
    DriverEntry* entry = g_driverList;
    g_driverList = entry->next;
    std::free(entry->description);
    std::free(entry);
  }
  g_driverCount = 0;
}

char* CopyText(const char* text) {
  if (text == nullptr) text = "";
  size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(size));
  if (copy != nullptr) std::memcpy(copy, text, size);
  return copy;
}

// The choice is made; the list is freed whatever the outcome.
int EndChoice(int result) {
  FreeDriverList();
  return result;
}

}  // namespace

BOOL WINAPI EnumDriverCallback(GUID* guid, LPSTR description, LPSTR, LPVOID) {
  DriverEntry* entry = static_cast<DriverEntry*>(std::malloc(sizeof(DriverEntry)));
  char* copy = entry != nullptr ? CopyText(description) : nullptr;
  if (copy == nullptr) {
    std::free(entry);
    g_driverListShort = 1;
    return FALSE;
  }
  entry->guid = guid;
  entry->description = copy;
  entry->next = g_driverList;
  g_driverList = entry;
  ++g_driverCount;
  return TRUE;
}

INT_PTR CALLBACK DriverDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    for (DriverEntry* entry = g_driverList; entry != nullptr; entry = entry->next) {
      LRESULT row = SendDlgItemMessageA(dialog, kDriverListBox, LB_ADDSTRING, 0,
                                        reinterpret_cast<LPARAM>(entry->description));
      SendDlgItemMessageA(dialog, kDriverListBox, LB_SETITEMDATA, WPARAM(row),
                          reinterpret_cast<LPARAM>(entry));
    }
    SendDlgItemMessageA(dialog, kDriverListBox, LB_SETCURSEL, 0, 0);
    return TRUE;  // the system sets the focus
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK: {
      LRESULT row = SendDlgItemMessageA(dialog, kDriverListBox, LB_GETCURSEL, 0, 0);
      LRESULT data = SendDlgItemMessageA(dialog, kDriverListBox, LB_GETITEMDATA, WPARAM(row), 0);
      // Every row carries its entry; without a selected row the choice stays.
      if (row != LB_ERR && data != LB_ERR && data != 0) {
        g_selectedDriverGuid = reinterpret_cast<const DriverEntry*>(data)->guid;
      }
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      // The list box's own notifications among them: a double click only selects.
      return FALSE;
  }
}

int SelectDisplayDriver(HINSTANCE hInstance) {
  g_driverList = nullptr;
  g_driverCount = 0;
  g_selectedDriverGuid = nullptr;
  g_driverChoiceCancelled = 0;
  g_driverListShort = 0;
  SetLastError(0);
  if (DirectDrawEnumerateA(EnumDriverCallback, nullptr) != DD_OK) {
    // With the system's reason where it gave one: where there is no
    // display, that says so.
    ReportSystemFailure("the display drivers", "cannot be listed");
    return EndChoice(0);
  }
  if (g_driverListShort) {
    ReportStartupFailure("the display drivers", "out of memory");
    return EndChoice(0);
  }
  if (g_driverCount == 0) {
    ReportStartupFailure("the display drivers", "none found");
    return EndChoice(0);
  }
  g_selectedDriverGuid = g_driverList->guid;
  if (g_driverCount > 1) {
    INT_PTR answer = DialogBoxParamA(hInstance, MAKEINTRESOURCEA(kDriverDialogResource), nullptr,
                                     DriverDialogProc, 0);
    if (answer == IDCANCEL) {
      // The user's own choice to stop: no failure.
      g_driverChoiceCancelled = 1;
      return EndChoice(0);
    }
    if (answer != IDOK) {
      ReportStartupFailure("the driver dialog", "cannot be shown");
      return EndChoice(0);
    }
  }
  return EndChoice(1);
}
