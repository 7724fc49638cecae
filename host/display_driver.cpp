#include "host/display_driver.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/display_choice.h"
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

namespace {

// The driver of one display, as the enumeration reports it. The GUID is
// kept as a copy: nothing promises that the reported one outlives the
// enumeration.
struct DriverOfDisplay {
  HMONITOR monitor;
  int found;
  int primaryDriver;  // the reported GUID was null
  GUID guid;
};

GUID g_displayDriverGuid;

BOOL WINAPI NoteDriverOfDisplay(GUID* guid, LPSTR, LPSTR, LPVOID context, HMONITOR monitor) {
  DriverOfDisplay* search = static_cast<DriverOfDisplay*>(context);
  if (search->found || monitor != search->monitor) return TRUE;
  search->found = 1;
  search->primaryDriver = guid == nullptr;
  if (guid != nullptr) search->guid = *guid;
  return FALSE;
}

}  // namespace

int SelectDriverOfDisplay(int display) {
  g_selectedDriverGuid = nullptr;
  g_driverChoiceCancelled = 0;
  DisplayFacts facts;
  int count = 0;
  const int found = FindDisplay(display, &facts, &count);
  if (found < 0) {
    ReportSystemFailure("the displays", "cannot be listed");
    return 0;
  }
  const std::string name = "display " + std::to_string(display);
  if (found == 0) {
    ReportStartupFailure(name.c_str(), "not there");
    return 0;
  }
  DriverOfDisplay search = {facts.monitor, 0, 0, {}};
  SetLastError(0);
  if (DirectDrawEnumerateExA(NoteDriverOfDisplay, &search, DDENUM_ATTACHEDSECONDARYDEVICES) != DD_OK) {
    ReportSystemFailure("the display drivers", "cannot be listed");
    return 0;
  }
  if (search.found) {
    g_displayDriverGuid = search.guid;
    g_selectedDriverGuid = search.primaryDriver ? nullptr : &g_displayDriverGuid;
    return 1;
  }
  // A system that lists only the primary display's driver (the one with
  // no GUID) still has one for the primary display.
  if (facts.primary) return 1;
  ReportStartupFailure(name.c_str(), "has no display driver");
  return 0;
}
