// The layer's DirectDraw: one driver per display, COM-style objects with
// real reference counts, a primary surface with one back buffer as a
// flipping chain over plain memory, shown through the window's drawing
// hand-over at each flip. Shared by both backends; the display itself (how
// many, their names, taking one over, the surfaces' layout) is each
// backend's (platform/backend.h).
#pragma once
#include <cstdint>

#include "platform/win32_decls.h"

// Failure codes, the platform's own values.
constexpr HRESULT kDdErrGeneric = HRESULT(0x80004005);
constexpr HRESULT kDdErrNoInterface = HRESULT(0x80004002);
constexpr HRESULT kDdErrInvalidParams = HRESULT(0x80070057);
constexpr HRESULT kDdErrSurfaceLost = HRESULT(0x887601C2);
constexpr HRESULT kDdErrSurfaceBusy = HRESULT(0x887601AE);
constexpr HRESULT kDdErrNotLocked = HRESULT(0x887602E6);
constexpr HRESULT kDdErrNotFound = HRESULT(0x887600FF);
constexpr HRESULT kDdErrNoExclusiveMode = HRESULT(0x887600E1);
constexpr HRESULT kDdErrInvalidMode = HRESULT(0x88760078);
constexpr HRESULT kDdErrWrongMode = HRESULT(0x8876024B);
constexpr HRESULT kDdErrNotFlippable = HRESULT(0x8876014A);
constexpr HRESULT kDdErrPrimaryExists = HRESULT(0x88760234);

// The layout of the surfaces a display gives: bytes per row (at least two
// per pixel) and the three colour masks.
struct SurfaceLayout {
  int32_t pitch;
  uint32_t redMask, greenMask, blueMask;
};

// The identifier DirectDrawEnumerateA reports for a display other than the
// primary one (index 0, reported with a null GUID); stable as long as the
// displays keep their order.
const GUID* DisplayGuid(int display);

// The window of the exclusive level lost the focus or was minimised
// (active 0): every surface is lost, and Restore fails until the window is
// active again (active 1). Called from the backend's event handling.
void SetDirectDrawWindowActive(int active);
// Every live surface is lost, as when the display was taken away.
void LoseDirectDrawSurfaces();

// How many DirectDraw objects and surfaces are alive, and the reference
// count of a live one by any of its interfaces (0 for none alive).
int LiveDirectDrawObjects();
ULONG DirectDrawReferenceCount(const void* anyInterface);

// The drawing that shows a 5-6-5 surface of width x height on a client
// area: enlarged by the largest whole number that fits (at least 1),
// centred; the rest of the client area is left as it is (the window's black
// background). 0 when the surface is not 5-6-5 or the client area is empty.
struct DibDraw;
int SurfaceDrawForClient(const uint8_t* memory, int width, int height, const SurfaceLayout& layout,
                         int clientWidth, int clientHeight, DibDraw* draw);

// Forgets every object (the scripted backend's reset); the window is active.
void ResetDirectDraw();
