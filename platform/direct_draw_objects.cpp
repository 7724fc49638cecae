/*
 * Implements a small part of DirectDraw over the backend: display enumeration, the DirectDraw
 * object with its two interfaces, and a primary surface with one back buffer. A program creates
 * the object, takes the exclusive level, sets a mode and creates the chain, then locks the back
 * buffer, writes pixels, unlocks and flips; the object's state enforces that order. Surfaces are
 * plain memory, and a flip swaps two pointers and hands the new front to the backend. The tables
 * list live objects without holding references, so that surfaces can be marked lost, counted and
 * reset from outside.
 */
#include "platform/direct_draw_objects.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/dib_blit.h"
#include "platform/monitor_handles.h"
#include "platform/window_registry.h"

// The published identifiers.
const IID IID_IDirectDraw2 = {0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};

namespace {

const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kIidDirectDraw = {0x6C14DB80, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const IID kIidDirectDrawSurface = {0x6C14DB81, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

constexpr int kMaxDisplays = 16;
constexpr int kMaxObjects = 4;
// A chain takes two slots, so eight hold one full chain for each of the four objects.
constexpr int kMaxSurfaces = 8;

struct DirectDrawObject;

// One surface of a chain. The caller sees only the address of face, which has to stay the first
// member because SurfaceOf casts that address straight back.
struct SurfaceObject {
  IDirectDrawSurface face;
  // Starts with one reference: the caller's for a primary, the chain's for a back buffer.
  std::atomic<ULONG> references{1};
  DirectDrawObject* owner = nullptr;  // the primary's; it holds a reference
  SurfaceObject* backBuffer = nullptr;  // the primary's, held by the chain
  int primary = 0;
  int width = 0, height = 0;
  SurfaceLayout layout = {};
  uint8_t* memory = nullptr;
  // Raised from outside by LoseDirectDrawSurfaces and cleared by Restore; the pixels in memory are
  // left alone by both.
  std::atomic<int> lost{0};
  std::atomic<int> locked{0};
};

// One object behind two interfaces, which share its state and its reference count. first must stay
// at offset 0, since ObjectOf casts its address without adjustment.
struct DirectDrawObject {
  IDirectDraw first;
  IDirectDraw2 second;
  std::atomic<ULONG> references{1};
  int display = 0;
  HWND window = nullptr;  // of the exclusive level
  int exclusive = 0;
  // 1 from a successful SetMode until LeaveDisplay; creating a chain needs it.
  int modeSet = 0;
  int width = 0, height = 0;
  SurfaceObject* primary = nullptr;  // not a reference: the chain's front while it lives
};

// Guards the tables; never held while a backend shows or waits.
std::mutex g_lock;
DirectDrawObject* g_objects[kMaxObjects] = {};
SurfaceObject* g_surfaces[kMaxSurfaces] = {};
std::atomic<int> g_windowActive{1};
// Static storage, so that a pointer from DisplayGuid stays valid after the call.
GUID g_displayGuids[kMaxDisplays];

bool SameIid(const IID& a, const IID& b) { return std::memcmp(&a, &b, sizeof(IID)) == 0; }

DirectDrawObject* ObjectOf(IDirectDraw* face) { return reinterpret_cast<DirectDrawObject*>(face); }
DirectDrawObject* ObjectOf(IDirectDraw2* face) {
  // The second interface lies inside the object, so its offset is taken off to reach the start.
  return reinterpret_cast<DirectDrawObject*>(reinterpret_cast<char*>(face) -
                                             offsetof(DirectDrawObject, second));
}
SurfaceObject* SurfaceOf(IDirectDrawSurface* face) { return reinterpret_cast<SurfaceObject*>(face); }

intptr_t Value(const void* p) { return reinterpret_cast<intptr_t>(p); }

// ---- object lifetime ------------------------------------------------------

void ReleaseObject(DirectDrawObject* object);

// Runs when the last reference has gone. The slot is emptied first, under the lock, so that a walk
// over the table cannot meet a deleted surface. The lock is dropped before the rest because
// ReleaseObject and the nested FreeSurface take it again, and std::mutex is not recursive.
void FreeSurface(SurfaceObject* surface) {
  {
    std::lock_guard<std::mutex> lock(g_lock);
    for (SurfaceObject*& slot : g_surfaces) {
      if (slot == surface) slot = nullptr;
    }
  }
  if (surface->backBuffer != nullptr) {
    SurfaceObject* back = surface->backBuffer;
    surface->backBuffer = nullptr;
    // Drops the chain's reference. A back buffer the caller still holds from GetAttachedSurface
    // outlives the primary.
    if (back->references.fetch_sub(1) == 1) FreeSurface(back);
  }
  if (surface->owner != nullptr) {
    // Cleared before the reference is returned: the object may be deleted by that release, and if
    // it lives on it can then make a new chain.
    if (surface->owner->primary == surface) surface->owner->primary = nullptr;
    ReleaseObject(surface->owner);
  }
  delete[] surface->memory;
  delete surface;
}

void LeaveDisplay(DirectDrawObject* object) {
  if (!object->modeSet) return;
  // Cleared first, so the display is given back once for each time it was taken, however many
  // paths lead here.
  object->modeSet = 0;
  // The window may be gone already; then the display went with it.
  BackendReleaseDisplay(FindWindowRecord(object->window));
}

void ReleaseObject(DirectDrawObject* object) {
  if (object->references.fetch_sub(1) != 1) return;
  // Done before taking the lock, which must not be held while the backend works.
  LeaveDisplay(object);
  std::lock_guard<std::mutex> lock(g_lock);
  for (DirectDrawObject*& slot : g_objects) {
    if (slot == object) slot = nullptr;
  }
  delete object;
}

// ---- IDirectDraw and IDirectDraw2 ------------------------------------------

HRESULT QueryObject(DirectDrawObject* object, REFIID riid, LPVOID* out) {
  NoteCall("QueryInterface", {Value(object)});
  if (out == nullptr) return kDdErrInvalidParams;
  *out = nullptr;
  if (BackendRefuseCall("QueryInterface")) return kDdErrGeneric;
  if (SameIid(riid, IID_IDirectDraw2)) {
    *out = &object->second;
  } else if (SameIid(riid, kIidDirectDraw) || SameIid(riid, kIidUnknown)) {
    *out = &object->first;
  } else {
    return kDdErrNoInterface;
  }
  // Both interfaces count on the same object, so a pointer obtained here needs its own Release
  // through either of them.
  object->references.fetch_add(1);
  return DD_OK;
}

ULONG AddRefObject(DirectDrawObject* object) { return object->references.fetch_add(1) + 1; }

ULONG ReleaseObjectCall(DirectDrawObject* object) {
  // Worked out before the release, which may delete the object.
  ULONG left = object->references.load() - 1;
  NoteCall("Release", {Value(object), intptr_t(left)});
  ReleaseObject(object);
  return left;
}

HRESULT SetLevel(DirectDrawObject* object, HWND window, DWORD flags) {
  NoteCall("SetCooperativeLevel", {Value(object), Value(window), intptr_t(flags)});
  if (BackendRefuseCall("SetCooperativeLevel")) return kDdErrGeneric;
  const DWORD fullScreen = DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE;
  // Both flags are needed; full screen without exclusive does not count as this level.
  if ((flags & fullScreen) == fullScreen) {
    // The window must be registered, as SetMode and Flip look it up again by its handle.
    if (FindWindowRecord(window) == nullptr) return kDdErrInvalidParams;
    object->window = window;
    object->exclusive = 1;
    return DD_OK;
  }
  if (flags & DDSCL_NORMAL) {
    // Going back to the normal level also gives up a mode that was set.
    LeaveDisplay(object);
    object->exclusive = 0;
    return DD_OK;
  }
  return kDdErrInvalidParams;
}

HRESULT RestoreMode(DirectDrawObject* object) {
  NoteCall("RestoreDisplayMode", {Value(object)});
  LeaveDisplay(object);
  return DD_OK;
}

HRESULT SetMode(DirectDrawObject* object, DWORD width, DWORD height, DWORD bits) {
  NoteCall("SetDisplayMode", {Value(object), intptr_t(width), intptr_t(height), intptr_t(bits)});
  if (BackendRefuseCall("SetDisplayMode")) return kDdErrGeneric;
  if (!object->exclusive) return kDdErrNoExclusiveMode;
  // Only 16-bit modes with sides from 1 to 4096 and a width divisible by 4: 640 x 480 passes, 642
  // x 480 does not.
  if (bits != 16 || width == 0 || height == 0 || width > 4096 || height > 4096 || width % 4 != 0) {
    return kDdErrInvalidMode;
  }
  // Looked up afresh, since the window may have gone after SetLevel accepted it.
  WindowRecord* window = FindWindowRecord(object->window);
  if (window == nullptr || !BackendTakeDisplay(window, object->display, int(width), int(height))) {
    return kDdErrGeneric;
  }
  // The mode is recorded only once the backend has taken the display, so a failed call leaves the
  // recorded mode as it was.
  object->modeSet = 1;
  object->width = int(width);
  object->height = int(height);
  return DD_OK;
}

// Declared ahead because NewSurface needs the table's address, while the table needs the functions
// defined further down.
extern const IDirectDrawSurfaceVtbl kSurfaceTable;

SurfaceObject* NewSurface(int width, int height, const SurfaceLayout& layout) {
  SurfaceObject* surface = new SurfaceObject;
  surface->face.lpVtbl = &kSurfaceTable;
  surface->width = width;
  surface->height = height;
  surface->layout = layout;
  // The trailing parentheses zero the memory, so a new surface starts black.
  surface->memory = new uint8_t[size_t(layout.pitch) * size_t(height)]();
  return surface;
}

// Makes the primary and its back buffer together and returns the primary; the caller reaches the
// back buffer through GetAttachedSurface. Every check comes before the first allocation, so a
// refused call has nothing to undo.
HRESULT CreateChain(DirectDrawObject* object, LPDDSURFACEDESC description,
                    LPDIRECTDRAWSURFACE* out, IUnknown* outer) {
  NoteCall("CreateSurface", {Value(object), description != nullptr ? intptr_t(description->dwSize) : 0});
  if (out == nullptr || description == nullptr) return kDdErrInvalidParams;
  *out = nullptr;
  if (BackendRefuseCall("CreateSurface")) return kDdErrGeneric;
  const DWORD flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  const DWORD caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  // The one chain made here: a primary surface with one back buffer.
  if (outer != nullptr || description->dwSize != sizeof(DDSURFACEDESC) ||
      (description->dwFlags & flags) != flags || description->dwBackBufferCount != 1 ||
      description->ddsCaps.dwCaps != caps) {
    return kDdErrInvalidParams;
  }
  if (!object->modeSet) return kDdErrNoExclusiveMode;
  // One chain per object at a time; FreeSurface clears primary when the chain goes.
  if (object->primary != nullptr) return kDdErrPrimaryExists;
  SurfaceLayout layout = {};
  BackendSurfaceLayout(object->width, &layout);
  // A row needs two bytes for each pixel: 640 pixels need a pitch of at least 1280.
  if (layout.pitch < 2 * object->width) return kDdErrGeneric;
  // Held from the search to the filling of the slots, so the two found are still free when they
  // are written.
  std::lock_guard<std::mutex> lock(g_lock);
  int free[2], found = 0;
  for (int i = 0; i < kMaxSurfaces && found < 2; ++i) {
    if (g_surfaces[i] == nullptr) free[found++] = i;
  }
  if (found < 2) return kDdErrGeneric;
  SurfaceObject* primary = NewSurface(object->width, object->height, layout);
  SurfaceObject* back = NewSurface(object->width, object->height, layout);
  primary->primary = 1;
  primary->backBuffer = back;
  primary->owner = object;
  // The chain keeps its object alive: a caller may release the object first, and it goes with the
  // primary. The back buffer gets no owner and takes no such reference.
  object->references.fetch_add(1);
  object->primary = primary;
  g_surfaces[free[0]] = primary;
  g_surfaces[free[1]] = back;
  *out = &primary->face;
  return DD_OK;
}

// These functions only turn the interface pointer back into its object, so that both interfaces
// run the same code.
HRESULT WINAPI DdQueryInterface(IDirectDraw* self, REFIID riid, LPVOID* out) {
  return QueryObject(ObjectOf(self), riid, out);
}
ULONG WINAPI DdAddRef(IDirectDraw* self) { return AddRefObject(ObjectOf(self)); }
ULONG WINAPI DdRelease(IDirectDraw* self) { return ReleaseObjectCall(ObjectOf(self)); }
HRESULT WINAPI DdRestoreDisplayMode(IDirectDraw* self) { return RestoreMode(ObjectOf(self)); }
HRESULT WINAPI DdSetCooperativeLevel(IDirectDraw* self, HWND window, DWORD flags) {
  return SetLevel(ObjectOf(self), window, flags);
}

HRESULT WINAPI Dd2QueryInterface(IDirectDraw2* self, REFIID riid, LPVOID* out) {
  return QueryObject(ObjectOf(self), riid, out);
}
ULONG WINAPI Dd2AddRef(IDirectDraw2* self) { return AddRefObject(ObjectOf(self)); }
ULONG WINAPI Dd2Release(IDirectDraw2* self) { return ReleaseObjectCall(ObjectOf(self)); }
HRESULT WINAPI Dd2CreateSurface(IDirectDraw2* self, LPDDSURFACEDESC description,
                                LPDIRECTDRAWSURFACE* out, IUnknown* outer) {
  return CreateChain(ObjectOf(self), description, out, outer);
}
HRESULT WINAPI Dd2RestoreDisplayMode(IDirectDraw2* self) { return RestoreMode(ObjectOf(self)); }
HRESULT WINAPI Dd2SetCooperativeLevel(IDirectDraw2* self, HWND window, DWORD flags) {
  return SetLevel(ObjectOf(self), window, flags);
}
// The last two arguments, refresh rate and flags, are ignored.
HRESULT WINAPI Dd2SetDisplayMode(IDirectDraw2* self, DWORD width, DWORD height, DWORD bits,
                                 DWORD, DWORD) {
  return SetMode(ObjectOf(self), width, height, bits);
}

// Entries must keep the order of the interface's declaration, because callers reach them by
// position. The empty braces stand for methods not provided; surfaces and modes are offered by the
// second interface alone.
const IDirectDrawVtbl kFirstTable = {
    DdQueryInterface, DdAddRef, DdRelease, {}, DdRestoreDisplayMode, DdSetCooperativeLevel, {}};
const IDirectDraw2Vtbl kSecondTable = {
    Dd2QueryInterface, Dd2AddRef, Dd2Release, {}, Dd2CreateSurface, {}, Dd2RestoreDisplayMode,
    Dd2SetCooperativeLevel, Dd2SetDisplayMode, {}};

// ---- IDirectDrawSurface -------------------------------------------------------

HRESULT WINAPI SfQueryInterface(IDirectDrawSurface* self, REFIID riid, LPVOID* out) {
  if (out == nullptr) return kDdErrInvalidParams;
  *out = nullptr;
  if (!SameIid(riid, kIidDirectDrawSurface) && !SameIid(riid, kIidUnknown)) return kDdErrNoInterface;
  SurfaceOf(self)->references.fetch_add(1);
  *out = self;
  return DD_OK;
}

ULONG WINAPI SfAddRef(IDirectDrawSurface* self) { return SurfaceOf(self)->references.fetch_add(1) + 1; }

ULONG WINAPI SfRelease(IDirectDrawSurface* self) {
  SurfaceObject* surface = SurfaceOf(self);
  // The value before the subtraction decides, so exactly one caller sees 1 and frees the surface.
  ULONG before = surface->references.fetch_sub(1);
  NoteCall("Release", {Value(surface), intptr_t(before - 1)});
  if (before == 1) FreeSurface(surface);
  return before - 1;
}

HRESULT WINAPI SfIsLost(IDirectDrawSurface* self) {
  SurfaceObject* surface = SurfaceOf(self);
  HRESULT result = surface->lost.load() ? kDdErrSurfaceLost : DD_OK;
  NoteCall("IsLost", {Value(surface), result});
  return result;
}

HRESULT WINAPI SfRestore(IDirectDrawSurface* self) {
  SurfaceObject* surface = SurfaceOf(self);
  NoteCall("Restore", {Value(surface)});
  // Restoring a surface that is not lost succeeds even while the window is inactive.
  if (!surface->lost.load()) return DD_OK;
  // While the window is not active the display is not ours to give back.
  if (!g_windowActive.load() || BackendRefuseCall("Restore")) return kDdErrWrongMode;
  // Clears this surface's flag only. The back buffer has its own, and Flip checks both.
  surface->lost.store(0);
  return DD_OK;
}

HRESULT WINAPI SfGetAttachedSurface(IDirectDrawSurface* self, LPDDSCAPS caps,
                                    LPDIRECTDRAWSURFACE* out) {
  SurfaceObject* surface = SurfaceOf(self);
  NoteCall("GetAttachedSurface", {Value(surface), caps != nullptr ? intptr_t(caps->dwCaps) : 0});
  if (caps == nullptr || out == nullptr) return kDdErrInvalidParams;
  *out = nullptr;
  if (BackendRefuseCall("GetAttachedSurface")) return kDdErrGeneric;
  // Only a primary has a back buffer, so asking the back buffer itself ends here as well.
  if (surface->backBuffer == nullptr || (caps->dwCaps & DDSCAPS_BACKBUFFER) == 0) return kDdErrNotFound;
  // The caller gets a reference of its own, apart from the chain's, and has to release it.
  surface->backBuffer->references.fetch_add(1);
  *out = &surface->backBuffer->face;
  return DD_OK;
}

HRESULT WINAPI SfLock(IDirectDrawSurface* self, LPRECT rect, LPDDSURFACEDESC description,
                      DWORD flags, HANDLE) {
  SurfaceObject* surface = SurfaceOf(self);
  NoteCall("Lock", {Value(surface), Value(rect), intptr_t(flags)});
  // Only the whole surface can be locked; a rectangle is refused.
  if (description == nullptr || description->dwSize != sizeof(DDSURFACEDESC) || rect != nullptr) {
    return kDdErrInvalidParams;
  }
  if (BackendRefuseCall("Lock")) return kDdErrGeneric;
  if (surface->lost.load()) return kDdErrSurfaceLost;
  int expected = 0;
  // Tests and sets in one step, so of two simultaneous locks one gets the memory and the other is
  // told the surface is busy. Locks do not nest.
  if (!surface->locked.compare_exchange_strong(expected, 1)) return kDdErrSurfaceBusy;
  description->dwFlags = 0x0000100F;  // caps, height, width, pitch, pixel format
  description->dwHeight = DWORD(surface->height);
  description->dwWidth = DWORD(surface->width);
  description->lPitch = surface->layout.pitch;
  // The address holds until Unlock, because Flip refuses to swap while either surface is locked.
  // After a flip the surface has other memory, so the address must be fetched by a new Lock.
  description->lpSurface = surface->memory;
  DDPIXELFORMAT& format = description->ddpfPixelFormat;
  std::memset(&format, 0, sizeof(format));
  format.dwSize = sizeof(format);
  format.dwFlags = 0x40;  // RGB
  format.dwRGBBitCount = 16;
  // The masks come from the backend's layout, so the program learns the pixel format here.
  format.dwRBitMask = surface->layout.redMask;
  format.dwGBitMask = surface->layout.greenMask;
  format.dwBBitMask = surface->layout.blueMask;
  description->ddsCaps.dwCaps = surface->primary ? DWORD(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX)
                                                 : DWORD(DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
  return DD_OK;
}

HRESULT WINAPI SfUnlock(IDirectDrawSurface* self, LPVOID address) {
  SurfaceObject* surface = SurfaceOf(self);
  NoteCall("Unlock", {Value(surface), Value(address)});
  if (!surface->locked.load()) return kDdErrNotLocked;
  // Must be the very address Lock gave; null or another address leaves the surface locked.
  if (address != surface->memory) return kDdErrInvalidParams;
  // Unlocked before the backend may refuse, so a refused call still leaves the surface unlocked.
  // Being lost is not checked: a surface lost while locked can still be unlocked.
  surface->locked.store(0);
  if (BackendRefuseCall("Unlock")) return kDdErrGeneric;
  return DD_OK;
}

// Swaps the two surfaces' memory and asks the backend to show the new front. The surface objects
// keep their roles, so the caller's back buffer pointer remains the back buffer, now holding the
// previous front's pixels.
HRESULT WINAPI SfFlip(IDirectDrawSurface* self, LPDIRECTDRAWSURFACE target, DWORD flags) {
  SurfaceObject* surface = SurfaceOf(self);
  NoteCall("Flip", {Value(surface), Value(target), intptr_t(flags)});
  if (target != nullptr) return kDdErrInvalidParams;
  if (BackendRefuseCall("Flip")) return kDdErrGeneric;
  SurfaceObject* back = surface->backBuffer;
  // Only the primary can be flipped; a back buffer has neither the mark nor an owner.
  if (!surface->primary || back == nullptr || surface->owner == nullptr) return kDdErrNotFlippable;
  if (surface->lost.load() || back->lost.load()) return kDdErrSurfaceLost;
  if (surface->locked.load() || back->locked.load()) return kDdErrSurfaceBusy;
  // The back buffer's memory comes to the front, and the former front
  // becomes the back buffer.
  uint8_t* shown = back->memory;
  // Pointers are exchanged and no pixels copied. Each surface later frees whichever memory it
  // holds by then, so nothing is freed twice.
  back->memory = surface->memory;
  surface->memory = shown;
  // Shown at the next refresh; the call never waits for the window's thread.
  if (WindowRecord* window = FindWindowRecord(surface->owner->window)) {
    BackendShowSurface(window, shown, surface->width, surface->height, surface->layout);
  }
  return DD_OK;
}

// Same rule as the tables above: position decides which method is called.
const IDirectDrawSurfaceVtbl kSurfaceTable = {
    SfQueryInterface, SfAddRef, SfRelease, {}, SfFlip, SfGetAttachedSurface, {},
    SfIsLost,         SfLock,   {},        SfRestore, {}, SfUnlock, {}};

}  // namespace

// ---- entry points ---------------------------------------------------------------

const GUID* DisplayGuid(int display) {
  // Display 0 has no identifier: it is named by a null pointer, which DirectDrawCreate also takes
  // as display 0. Identifiers exist for 1 to 15.
  if (display <= 0 || display >= kMaxDisplays) return nullptr;
  GUID& guid = g_displayGuids[display];
  // A fixed stem with the display's index in its last byte.
  guid = {0x5A1B0D15, 0x7C3E, 0x4F20, {0x9A, 0x61, 0x4C, 0x53, 0x44, 0x44, 0x00, BYTE(display)}};
  return &guid;
}

namespace {

// Both enumerations: each display's driver in order, with the display's
// monitor where the callback takes one.
template <class Report>
HRESULT EnumerateDrivers(const char* name, Report report) {
  int count = BackendDisplayCount();
  NoteCall(name, {count});
  if (count < 0 || BackendRefuseCall(name)) return kDdErrGeneric;
  // DisplayGuid has nothing beyond this limit and would return null, which means the primary
  // display.
  if (count > kMaxDisplays) count = kMaxDisplays;
  static char driverName[] = "display";
  for (int display = 0; display < count; ++display) {
    // The callback takes writable texts; it gets a copy of the name.
    char description[256];
    std::strncpy(description, BackendDisplayName(display), sizeof(description) - 1);
    // strncpy writes no terminator when the name fills the space, so a long name is cut at 255
    // characters here.
    description[sizeof(description) - 1] = 0;
    GUID* guid = const_cast<GUID*>(DisplayGuid(display));
    // A callback returning zero stops the enumeration, which still counts as a success.
    if (!report(guid, description, driverName, display)) break;
  }
  return DD_OK;
}

}  // namespace

HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context) {
  if (callback == nullptr) return kDdErrInvalidParams;
  return EnumerateDrivers("DirectDrawEnumerateA", [&](GUID* guid, LPSTR description, LPSTR driver, int) {
    return callback(guid, description, driver, context);
  });
}

HRESULT WINAPI DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA callback, LPVOID context, DWORD flags) {
  // An unknown flag is refused instead of being ignored.
  if (callback == nullptr || (flags & ~DWORD(DDENUM_ATTACHEDSECONDARYDEVICES)) != 0) return kDdErrInvalidParams;
  return EnumerateDrivers("DirectDrawEnumerateExA", [&](GUID* guid, LPSTR description, LPSTR driver, int display) {
    // Without the flag only the primary display's driver is listed.
    if (display > 0 && !(flags & DDENUM_ATTACHEDSECONDARYDEVICES)) return FALSE;
    return callback(guid, description, driver, context, MonitorForDisplay(display));
  });
}

HRESULT WINAPI DirectDrawCreate(GUID* guid, LPDIRECTDRAW* directDraw, IUnknown* outer) {
  NoteCall("DirectDrawCreate", {Value(guid)});
  if (directDraw == nullptr) return kDdErrInvalidParams;
  *directDraw = nullptr;
  if (outer != nullptr || BackendRefuseCall("DirectDrawCreate")) return kDdErrGeneric;
  int count = BackendDisplayCount();
  int display = -1;
  if (guid == nullptr) {
    display = count > 0 ? 0 : -1;
  } else {
    // Starts at 1, because DisplayGuid(0) is null and must not be dereferenced. An identifier
    // matching no present display leaves -1 and is refused.
    for (int i = 1; i < count && i < kMaxDisplays; ++i) {
      if (SameIid(*guid, *DisplayGuid(i))) display = i;
    }
  }
  if (display < 0) return kDdErrInvalidParams;
  std::lock_guard<std::mutex> lock(g_lock);
  // Takes the first free slot; with all four in use the call fails and *directDraw stays null.
  for (DirectDrawObject*& slot : g_objects) {
    if (slot != nullptr) continue;
    DirectDrawObject* object = new DirectDrawObject;
    object->first.lpVtbl = &kFirstTable;
    object->second.lpVtbl = &kSecondTable;
    object->display = display;
    slot = object;
    *directDraw = &object->first;
    return DD_OK;
  }
  return kDdErrGeneric;
}

// ---- the backends' and the tests' side ---------------------------------------------

void SetDirectDrawWindowActive(int active) {
  // The flag goes first, so a Restore that begins once the surfaces are marked lost is refused.
  // Becoming active again restores nothing by itself; the program has to call Restore.
  g_windowActive.store(active ? 1 : 0);
  if (!active) LoseDirectDrawSurfaces();
}

void LoseDirectDrawSurfaces() {
  std::lock_guard<std::mutex> lock(g_lock);
  for (SurfaceObject* surface : g_surfaces) {
    if (surface != nullptr) surface->lost.store(1);
  }
}

int LiveDirectDrawObjects() {
  std::lock_guard<std::mutex> lock(g_lock);
  int live = 0;
  // Each comparison adds 0 or 1. An object with its chain counts as 3: itself, the primary and the
  // back buffer.
  for (DirectDrawObject* object : g_objects) live += object != nullptr;
  for (SurfaceObject* surface : g_surfaces) live += surface != nullptr;
  return live;
}

// Compares addresses without following the pointer given, so one that matches no live object just
// yields 0.
ULONG DirectDrawReferenceCount(const void* anyInterface) {
  std::lock_guard<std::mutex> lock(g_lock);
  for (DirectDrawObject* object : g_objects) {
    if (object != nullptr && (anyInterface == &object->first || anyInterface == &object->second)) {
      return object->references.load();
    }
  }
  for (SurfaceObject* surface : g_surfaces) {
    if (surface != nullptr && anyInterface == &surface->face) return surface->references.load();
  }
  return 0;
}

// Deletes everything whatever its reference count, so interface pointers still held become
// invalid. The backend is not told to release a display. Back buffers have slots of their own and
// are deleted through them, not through the primary.
void ResetDirectDraw() {
  std::lock_guard<std::mutex> lock(g_lock);
  for (SurfaceObject*& surface : g_surfaces) {
    if (surface == nullptr) continue;
    delete[] surface->memory;
    delete surface;
    surface = nullptr;
  }
  for (DirectDrawObject*& object : g_objects) {
    delete object;
    object = nullptr;
  }
  g_windowActive.store(1);
}

// Describes a surface as a drawing centred in the client area, enlarged by the largest whole
// number that fits. A 640 x 480 surface in 1920 x 1080 gets scale 2, becoming 1280 x 960 at (320,
// 60).
int SurfaceDrawForClient(const uint8_t* memory, int width, int height, const SurfaceLayout& layout,
                         int clientWidth, int clientHeight, DibDraw* draw) {
  // The masks together must cover all 16 bits, so a 15-bit layout, whose union is 0x7FFF, is
  // refused.
  if ((layout.redMask | layout.greenMask | layout.blueMask) != 0xFFFFu || memory == nullptr ||
      clientWidth <= 0 || clientHeight <= 0 || width <= 0 || height <= 0) {
    return 0;
  }
  int scale = std::min(clientWidth / width, clientHeight / height);
  // A client area smaller than the surface gets no reduction: at width 600 a 640-pixel surface
  // starts at -20, and DrawDib clips both sides.
  if (scale < 1) scale = 1;
  *draw = {};
  // Rows run from the top, and the stride is the surface's own pitch, which may exceed two bytes
  // per pixel.
  draw->format = {width, height, 1, layout.pitch};
  draw->bits = memory;
  draw->firstScan = 0;
  draw->scanCount = height;
  draw->destWidth = width * scale;
  draw->destHeight = height * scale;
  draw->destX = (clientWidth - draw->destWidth) / 2;
  draw->destY = (clientHeight - draw->destHeight) / 2;
  draw->srcWidth = width;
  draw->srcHeight = height;
  draw->clientWidth = clientWidth;
  draw->clientHeight = clientHeight;
  return 1;
}
