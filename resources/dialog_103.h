// Dialog 103, the driver choice, as data: the one source from which the
// .rc file's DIALOG block is written and the layer lays its dialog out.
// Positions and sizes are dialog units; styles are the platform's values.
#pragma once
#include <cstdint>

constexpr int kDialogId = 103;

enum DialogControlKind { kGroupBox, kListBox, kDefaultButton, kButton, kPicture };

struct DialogControl {
  DialogControlKind kind;
  int id;
  const char* className;  // the system's window class of the control
  const char* text;       // null: no text
  int x, y, width, height;
  uint32_t style;
};

struct DialogTemplate {
  int id;
  int languagePrimary;  // 7: German
  int languageSub;      // 1: Germany
  int x, y, width, height;
  uint32_t style;
  const char* caption;
  int fontPoints;
  const char* fontName;
  int controlCount;
  const DialogControl* controls;  // in tab order
};

extern const DialogTemplate g_dialog103;

// The DIALOG block of the .rc file for the template, with its LANGUAGE
// line; ends with a line break.
int WriteDialogRc(const DialogTemplate& dialog, char* out, int size);
