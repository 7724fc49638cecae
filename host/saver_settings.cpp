/*
 * Shows the modal settings dialog and turns its outcome into an exit code. The dialog procedure
 * fills in the version text and closes on OK or Cancel.
 */
#include "host/saver_settings.h"

#include "host/system_reason.h"
#include "lightsource_version.h"
#include "platform/utf16_text.h"

namespace {

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemTextW(dialog, kSettingsVersionText, WideFromUtf8("Version " LIGHTSOURCE_VERSION).c_str());
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

int ShowSaverSettings(HINSTANCE instance, HWND owner) {
  // EndDialog passes back IDOK (1) or IDCANCEL (2), so zero or less means the dialog could not be
  // shown.
  if (DialogBoxParamW(instance, MAKEINTRESOURCEW(kSettingsDialog), owner, SettingsDialogProc, 0) <= 0) {
    ReportSystemFailure("the settings dialog", "cannot be shown");
    return 1;
  }
  return 0;
}
