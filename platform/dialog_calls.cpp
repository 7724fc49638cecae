// DialogBoxParamA, EndDialog and SendDlgItemMessageA over the dialog data
// of resources/: one modal dialog at a time, on the user-interface thread,
// run by the backend until the procedure ends it.
#include "platform/dialog_calls.h"

#include "platform/backend.h"
#include "platform/window_registry.h"

namespace {

DialogRecord* g_dialog = nullptr;  // the dialog being shown

intptr_t Value(const void* p) { return reinterpret_cast<intptr_t>(p); }

// A numbered resource arrives as its number inside the pointer, so the pointer value itself is
// compared and never read as text. A real string pointer finds no template.
const DialogTemplate* FindTemplate(LPCSTR name) {
  // Only numbered resources; 103 is the one there is.
  uintptr_t id = reinterpret_cast<uintptr_t>(name);
  return id == uintptr_t(g_dialog103.id) ? &g_dialog103 : nullptr;
}

int ListIdOf(const DialogTemplate& layout) {
  for (int i = 0; i < layout.controlCount; ++i) {
    if (layout.controls[i].kind == kListBox) return layout.controls[i].id;
  }
  return 0;
}

int DefaultButtonOf(const DialogTemplate& layout) {
  for (int i = 0; i < layout.controlCount; ++i) {
    if (layout.controls[i].kind == kDefaultButton) return layout.controls[i].id;
  }
  return IDOK;
}

}  // namespace

void StartDialog(DialogRecord* dialog) {
  if (dialog->started) return;
  // Set before the procedure runs, so a second StartDialog from inside WM_INITDIALOG sends
  // nothing.
  dialog->started = 1;
  dialog->proc(dialog->handle, WM_INITDIALOG, 0, dialog->initParam);
}

void DialogCommand(DialogRecord* dialog, int id, WORD notification) {
  // Once EndDialog has accepted a result, the procedure gets no more commands.
  if (dialog->ended) return;
  // Control id in the low word, notification in the high one: id 5 with notification 2 gives
  // 0x00020005.
  WPARAM wParam = WPARAM(WORD(id)) | (WPARAM(notification) << 16);
  dialog->proc(dialog->handle, WM_COMMAND, wParam, 0);
}

void DialogClickRow(DialogRecord* dialog, int row) {
  if (row < 0 || row >= int(dialog->list.rows.size())) return;
  // Selected before the procedure is told, so that it finds the new row when it asks the list.
  dialog->list.selected = row;
  DialogCommand(dialog, dialog->listId, kListSelectionChanged);
}

void DialogDoubleClickRow(DialogRecord* dialog, int row) {
  DialogClickRow(dialog, row);
  // Checked again because the procedure may have changed the rows while handling the click. If it
  // ended the dialog there, DialogCommand drops this second notification.
  if (row >= 0 && row < int(dialog->list.rows.size())) {
    DialogCommand(dialog, dialog->listId, kListDoubleClicked);
  }
}

void DialogPressEnter(DialogRecord* dialog) {
  DialogCommand(dialog, DefaultButtonOf(*dialog->layout), 0);
}

void DialogPressEscape(DialogRecord* dialog) { DialogCommand(dialog, IDCANCEL, 0); }

INT_PTR WINAPI DialogBoxParamA(HINSTANCE, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  NoteCall("DialogBoxParamA", {Value(lpTemplateName), Value(hWndParent)});
  const DialogTemplate* layout = FindTemplate(lpTemplateName);
  if (layout == nullptr || lpDialogFunc == nullptr || g_dialog != nullptr) return -1;
  DialogRecord dialog;
  dialog.handle = reinterpret_cast<HWND>(NewHandleValue());
  dialog.proc = lpDialogFunc;
  dialog.initParam = dwInitParam;
  dialog.layout = layout;
  dialog.listId = ListIdOf(*layout);
  // The procedure's calls find the record through g_dialog, so it must be set before the backend
  // starts. The record lives on this stack frame and the pointer is cleared as soon as the backend
  // returns.
  g_dialog = &dialog;
  int shown = BackendRunDialog(&dialog);
  g_dialog = nullptr;
  NoteCall("DialogEnded", {shown, dialog.ended ? dialog.result : -1});
  if (!shown) return -1;
  return dialog.ended ? dialog.result : -1;
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  NoteCall("EndDialog", {Value(hDlg), nResult});
  // The first result stands: a second call, or one with another handle, returns FALSE and changes
  // nothing.
  if (g_dialog == nullptr || g_dialog->handle != hDlg || g_dialog->ended) return FALSE;
  g_dialog->ended = 1;
  g_dialog->result = nResult;
  return TRUE;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                   LPARAM lParam) {
  LRESULT result = 0;
  if (g_dialog != nullptr && g_dialog->handle == hDlg && nIDDlgItem == g_dialog->listId) {
    result = ListBoxMessage(g_dialog->list, Msg, wParam, lParam);
  }
  // Noted after the work, since the result is part of the note. Another control or handle gives 0.
  NoteCall("SendDlgItemMessageA", {Value(hDlg), nIDDlgItem, intptr_t(Msg), intptr_t(wParam), result});
  return result;
}
