// A dialog template laid out in pixels: dialog units turned into pixels
// from the dialog font's metrics, as the platform's dialog manager does.
// A horizontal unit is a quarter of the font's average character width,
// a vertical unit an eighth of its height.
#pragma once

#include "resources/dialog_103.h"

constexpr int kMaxDialogControls = 8;

struct PixelRect {
  int x, y, width, height;
};

struct DialogPixels {
  int clientWidth = 0;
  int clientHeight = 0;
  int controlCount = 0;
  PixelRect controls[kMaxDialogControls] = {};
};

// The font's base units: the average width from the width of the 52 letters
// "A".."Z", "a".."z" set in the font, rounded as the platform rounds it, and
// the font's height as it stands.
int DialogBaseWidth(int widthOfTheLetters);

// units x base / divisor, rounded half away from zero.
int DialogUnitsToPixels(int units, int base, int divisor);

// The client size and every control's rectangle (client coordinates); the
// dialog's own position is left to the caller. 0 when the template has more
// controls than a DialogPixels holds.
int LayoutDialog(const DialogTemplate& dialog, int baseWidth, int baseHeight, DialogPixels* out);
