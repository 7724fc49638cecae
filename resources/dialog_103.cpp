/*
 * Holds the driver-choice dialog as constant tables and turns such a template into resource script
 * text. The template takes its control count from the array's size, so an added control is counted
 * without further edits. WriteDialogRc reads only the template it is given and appends header,
 * controls and END in turn to the caller's buffer.
 */
#include "resources/dialog_103.h"

#include <cstdio>

namespace {

// Window and control styles, the platform's values.
constexpr uint32_t kChild = 0x40000000;
constexpr uint32_t kVisible = 0x10000000;
constexpr uint32_t kBorder = 0x00800000;
constexpr uint32_t kVerticalScroll = 0x00200000;
constexpr uint32_t kTabStop = 0x00010000;
// The low style bits are read per window class: 0x1 means default push button on a BUTTON but
// notify on a LISTBOX, so these values fit only their own class.
constexpr uint32_t kGroupBoxStyle = 0x7;
constexpr uint32_t kDefaultPushStyle = 0x1;
constexpr uint32_t kListNotify = 0x1;
constexpr uint32_t kListSort = 0x2;
constexpr uint32_t kListHasStrings = 0x40;
constexpr uint32_t kEnhancedMetafile = 0xF;

const DialogControl kControls[] = {
    {kGroupBox, -1, "BUTTON", "Vorhandene Treiber: ", 8, 10, 124, 91, kChild | kVisible | kGroupBoxStyle},
    {kListBox, 102, "LISTBOX", nullptr, 14, 22, 111, 77,
     kChild | kVisible | kBorder | kVerticalScroll | kTabStop | kListNotify | kListSort | kListHasStrings},
    {kDefaultButton, 1, "BUTTON", "&Ok", 140, 69, 40, 14, kChild | kVisible | kTabStop | kDefaultPushStyle},
    {kButton, 2, "BUTTON", "Abbruch", 140, 86, 40, 14, kChild | kVisible | kTabStop},
    {kPicture, 101, "STATIC", "101", 150, 32, 20, 18, kChild | kVisible | kEnhancedMetafile},
};

}  // namespace

// Popup, visible, caption, system menu, modal frame, set-font, 3-D look.
const DialogTemplate g_dialog103 = {
    kDialogId, 7, 1, 25, 32, 190, 110, 0x90C800C4u, "Direct Draw Display Auswahl", 8, "Helv",
    int(sizeof(kControls) / sizeof(kControls[0])), kControls};

int WriteDialogRc(const DialogTemplate& dialog, char* out, int size) {
  int used = std::snprintf(out, size_t(size),
                           "LANGUAGE %d, %d\n%d DIALOG %d, %d, %d, %d\nSTYLE 0x%08X\nCAPTION \"%s\"\n"
                           "FONT %d, \"%s\"\nBEGIN\n",
                           dialog.languagePrimary, dialog.languageSub, dialog.id, dialog.x, dialog.y,
                           dialog.width, dialog.height, unsigned(dialog.style), dialog.caption,
                           dialog.fontPoints, dialog.fontName);
  // snprintf returns the length the text needed even when it was cut, so used reaches size once a
  // piece does not fit, and the loop ends before size - used could hit zero.
  for (int i = 0; i < dialog.controlCount && used >= 0 && used < size; ++i) {
    const DialogControl& c = dialog.controls[i];
    used += std::snprintf(out + used, size_t(size - used),
                          "    CONTROL \"%s\", %d, \"%s\", 0x%08X, %d, %d, %d, %d\n",
                          c.text != nullptr ? c.text : "", c.id, c.className, unsigned(c.style), c.x,
                          c.y, c.width, c.height);
  }
  if (used >= 0 && used < size) used += std::snprintf(out + used, size_t(size - used), "END\n");
  // The terminating null needs a byte too: with size 500, 499 characters return 499, but 500
  // return -1.
  return used >= 0 && used < size ? used : -1;
}
