// The modal dialog behind DialogBoxParamA: its record, and the user's
// actions as the backends deliver them to the dialog procedure.
#pragma once

#include "platform/list_box.h"
#include "platform/win32_decls.h"
#include "resources/dialog_103.h"

// List box notifications in the high word of WM_COMMAND's wParam.
constexpr WORD kListSelectionChanged = 1;  // LBN_SELCHANGE
constexpr WORD kListDoubleClicked = 2;     // LBN_DBLCLK

struct DialogRecord {
  HWND handle = nullptr;
  DLGPROC proc = nullptr;
  LPARAM initParam = 0;
  const DialogTemplate* layout = nullptr;
  int listId = 0;  // the template's list box
  ListBox list;
  int started = 0;  // WM_INITDIALOG was sent
  int ended = 0;
  INT_PTR result = 0;
  void* backend = nullptr;
};

// Sends WM_INITDIALOG, once the backend's window exists.
void StartDialog(DialogRecord* dialog);
// WM_COMMAND for a control, with a notification code in the high word.
void DialogCommand(DialogRecord* dialog, int id, WORD notification);
// The user clicks a row (selects it), or double-clicks it (selects it and
// tells the procedure so; the procedure decides what it means).
void DialogClickRow(DialogRecord* dialog, int row);
void DialogDoubleClickRow(DialogRecord* dialog, int row);
// Enter presses the default button; Escape and the close box mean IDCANCEL.
void DialogPressEnter(DialogRecord* dialog);
void DialogPressEscape(DialogRecord* dialog);
