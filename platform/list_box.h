// A sorted list box with strings: the rows, one pointer-sized value each,
// and the selected row, driven by the LB_ messages the host sends.
#pragma once
#include <string>
#include <vector>

#include "platform/win32_decls.h"

struct ListRow {
  std::string text;
  LPARAM data = 0;
};

struct ListBox {
  std::vector<ListRow> rows;
  int selected = -1;  // LB_ERR: none
};

// Rows compare as the platform's sorted list box compares them: without
// regard to ASCII case. A new row goes after the rows it compares equal to.
int CompareRowTexts(const char* a, const char* b);

// LB_ADDSTRING, LB_SETITEMDATA, LB_GETITEMDATA, LB_SETCURSEL, LB_GETCURSEL;
// LB_ERR for anything else and for a row that does not exist.
LRESULT ListBoxMessage(ListBox& list, UINT message, WPARAM wParam, LPARAM lParam);
