// lightsource-driver-dialog: the host's driver choice over two drivers, so
// that the real dialog 103 from the compiled resources is shown. Prints on
// standard output what the dialog holds once it is set up, then the
// outcome, one "key: value" per line:
//   dialog: <caption>
//   row N: <description>        each row of the list box, top first
//   row N at: X Y               the middle of that row on the screen
//   selected: N
//   result: 1|0                 what SelectDisplayDriver returned
//   cancelled: 1|0
//   driver: <description>       of g_selectedDriverGuid
// The exit code is the program's: 0 after a choice or a cancel, 1 after a
// failure (with the program's one line on standard error).
#include <cstdio>

#include "host/display_driver.h"
#include "tests/windows/two_drivers.h"

namespace {

HHOOK g_hook = nullptr;

void PrintDialog(HWND dialog) {
  char text[256];
  GetWindowTextA(dialog, text, sizeof text);
  std::printf("dialog: %s\n", text);
  const LRESULT rows = SendDlgItemMessageA(dialog, kDriverListBox, LB_GETCOUNT, 0, 0);
  for (LRESULT row = 0; row < rows; ++row) {
    const LRESULT length = SendDlgItemMessageA(dialog, kDriverListBox, LB_GETTEXTLEN, WPARAM(row), 0);
    if (length < 0 || length >= LRESULT(sizeof text)) {
      std::printf("row %ld: (unreadable)\n", long(row));
      continue;
    }
    SendDlgItemMessageA(dialog, kDriverListBox, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text));
    std::printf("row %ld: %s\n", long(row), text);
    RECT box = {};
    if (SendDlgItemMessageA(dialog, kDriverListBox, LB_GETITEMRECT, WPARAM(row),
                            reinterpret_cast<LPARAM>(&box)) != LB_ERR) {
      POINT middle = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
      ClientToScreen(GetDlgItem(dialog, kDriverListBox), &middle);
      std::printf("row %ld at: %ld %ld\n", long(row), long(middle.x), long(middle.y));
    }
  }
  std::printf("selected: %ld\n", long(SendDlgItemMessageA(dialog, kDriverListBox, LB_GETCURSEL, 0, 0)));
  std::fflush(stdout);
}

// Sees each message once the window procedure has returned: the dialog
// right after its own WM_INITDIALOG.
LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const CWPRETSTRUCT* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (message->message == WM_INITDIALOG) PrintDialog(message->hwnd);
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

int main() {
  g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
  if (g_hook == nullptr) {
    std::fprintf(stderr, "lightsource-driver-dialog: the message hook cannot be set\n");
    return 1;
  }
  const int result = SelectDisplayDriver(GetModuleHandleA(nullptr));
  UnhookWindowsHookEx(g_hook);
  std::printf("result: %d\ncancelled: %d\ndriver: %s\n", result, g_driverChoiceCancelled,
              DescriptionOfDriver(g_selectedDriverGuid));
  std::fflush(stdout);
  return result || g_driverChoiceCancelled ? 0 : 1;
}
