/*
 * Answers list box messages on a list kept sorted by text, ignoring ASCII case. Rows are addressed
 * by position, so an insertion renumbers those after it.
 */
#include "platform/list_box.h"

namespace {

int Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// WPARAM is unsigned, so -1 arrives as a huge number and fails this one test too.
int RowExists(const ListBox& list, WPARAM row) { return row < list.rows.size(); }

}  // namespace

// The ending zero sorts below every other byte, so "ab" comes before "ABC".
int CompareRowTexts(const char* a, const char* b) {
  for (;; ++a, ++b) {
    int ca = Fold(static_cast<unsigned char>(*a));
    int cb = Fold(static_cast<unsigned char>(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

LRESULT ListBoxMessage(ListBox& list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_ADDSTRING: {
      const char* text = reinterpret_cast<const char*>(lParam);
      if (text == nullptr) text = "";
      // Passing equal texts puts a duplicate after the earlier ones: "B" added to "a", "b" lands
      // at 2.
      size_t at = 0;
      while (at < list.rows.size() && CompareRowTexts(list.rows[at].text.c_str(), text) <= 0) ++at;
      ListRow row;
      row.text = text;
      // With nothing selected the index is -1, below any insertion position, so it stays -1.
      list.rows.insert(list.rows.begin() + ptrdiff_t(at), row);
      // The selection stays on its row.
      if (list.selected >= int(at)) ++list.selected;
      return LRESULT(at);
    }
    case LB_SETITEMDATA:
      if (!RowExists(list, wParam)) return LB_ERR;
      list.rows[wParam].data = lParam;
      return 0;
    case LB_GETITEMDATA:
      return RowExists(list, wParam) ? list.rows[wParam].data : LB_ERR;
    case LB_SETCURSEL:
      // -1 clears the selection, and so does a row that does not exist (LB_ERR).
      if (!RowExists(list, wParam)) {
        list.selected = -1;
        return WPARAM(wParam) == WPARAM(-1) ? 0 : LB_ERR;
      }
      list.selected = int(wParam);
      return LRESULT(wParam);
    case LB_GETCURSEL:
      return list.selected;
    default:
      return LB_ERR;
  }
}
