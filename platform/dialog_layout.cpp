/*
 * Scales a template's size and control rectangles from dialog units to pixels, horizontally by a
 * quarter and vertically by an eighth of the font's base units.
 */
#include "platform/dialog_layout.h"

// Halves are rounded up: 338 / 26 is 13, and (13 + 1) / 2 gives 7.
int DialogBaseWidth(int widthOfTheLetters) { return (widthOfTheLetters / 26 + 1) / 2; }

int DialogUnitsToPixels(int units, int base, int divisor) {
  long long product = static_cast<long long>(units) * base;
  long long half = divisor / 2;
  // Division truncates towards zero, so a negative product is negated first: 5 x 6 / 4 gives 8,
  // and -5 gives -8.
  return int(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

int LayoutDialog(const DialogTemplate& dialog, int baseWidth, int baseHeight, DialogPixels* out) {
  if (dialog.controlCount > kMaxDialogControls || dialog.controlCount < 0) return 0;
  *out = DialogPixels();
  out->clientWidth = DialogUnitsToPixels(dialog.width, baseWidth, 4);
  out->clientHeight = DialogUnitsToPixels(dialog.height, baseHeight, 8);
  out->controlCount = dialog.controlCount;
  for (int i = 0; i < dialog.controlCount; ++i) {
    const DialogControl& c = dialog.controls[i];
    out->controls[i] = {DialogUnitsToPixels(c.x, baseWidth, 4), DialogUnitsToPixels(c.y, baseHeight, 8),
                        DialogUnitsToPixels(c.width, baseWidth, 4),
                        DialogUnitsToPixels(c.height, baseHeight, 8)};
  }
  return 1;
}
