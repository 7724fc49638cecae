// Windows of other programs. A screensaver is handed a window to draw in by
// the program that hosts it, named by the display server's own number for
// it (an X window). The layer stands such a window for an HWND: a record
// whose procedure is the layer's own, whose client size is the window's,
// and which takes one child (CreateWindowExA with WS_CHILD and that
// parent). The child covers its foreign parent wholly: it is drawn in the
// foreign window itself, so it has that window's size whatever size it was
// created with, and follows it when it changes. When the owner destroys
// the foreign window, the record is destroyed from the message loop as
// DestroyWindow destroys a window, and its child with it.
#pragma once
#include <cstdint>

#include "platform/win32_decls.h"

struct WindowRecord;

// The window of another program with this number: its record (the same one
// for the same number while it lives), or null with the last error set when
// there is no display or no such window on it.
HWND AdoptForeignWindow(uint64_t id);

// Called by a backend, from any thread, once the owner has destroyed the
// foreign window of this record: the record's procedure destroys it from
// the message loop. Later calls for the same record do nothing.
void NoteForeignWindowGone(WindowRecord* window);

// The foreign window's record for the display server's number; null when
// no live record stands for it.
WindowRecord* FindForeignWindow(uint64_t id);

// The record of a foreign window's child drawn in it; null when it has none.
WindowRecord* ForeignChild(const WindowRecord* foreign);
