#include "host/direct_draw.h"

#include <cstring>

#include "host/display_driver.h"
#include "host/startup_failure.h"
#include "host/surface_copy.h"

IDirectDraw* g_directDraw = nullptr;
IDirectDraw2* g_directDraw2 = nullptr;
IDirectDrawSurface* g_primarySurface = nullptr;
int32_t g_modeWidth = 0;
int32_t g_modeHeight = 0;

namespace {

int Failed(const char* why) {
  ReportStartupFailure("the full-screen display", why);
  return 0;
}

void ClearDescription(DDSURFACEDESC* description) {
  std::memset(description, 0, sizeof(*description));
  description->dwSize = sizeof(*description);
}

// Gives back a lost surface's memory; 1 when the surface is usable.
int EnsureRestored(IDirectDrawSurface* surface) {
  return surface->IsLost() == DD_OK || surface->Restore() == DD_OK;
}

// Steps from the lock on, with the back buffer's added reference still held.
int FillBackBufferAndFlip(IDirectDrawSurface* backBuffer, const uint16_t* frame) {
  if (!EnsureRestored(backBuffer)) return 0;
  DDSURFACEDESC description;
  ClearDescription(&description);
  if (backBuffer->Lock(nullptr, &description, DDLOCK_WAIT, nullptr) != DD_OK) return 0;
  const DDPIXELFORMAT& format = description.ddpfPixelFormat;
  // A surface whose rows are shorter than the frame's gets nothing, and
  // the present fails once the surface is unlocked again.
  int written = WriteFrameToSurface(description.lpSurface, description.lPitch,
                                    format.dwRBitMask, format.dwGBitMask, format.dwBBitMask, frame,
                                    g_modeWidth, g_modeHeight);
  if (backBuffer->Unlock(description.lpSurface) != DD_OK || !written) return 0;
  return g_primarySurface->Flip(nullptr, DDFLIP_WAIT) == DD_OK;
}

}  // namespace

int InitDirectDraw(HWND window, int32_t width, int32_t height) {
  g_directDraw = nullptr;
  g_directDraw2 = nullptr;
  g_primarySurface = nullptr;
  g_modeWidth = width;
  g_modeHeight = height;
  // The system's entry point takes the GUID as writable; it only reads it.
  if (DirectDrawCreate(const_cast<GUID*>(g_selectedDriverGuid), &g_directDraw, nullptr) != DD_OK) {
    g_directDraw = nullptr;
    return Failed("DirectDrawCreate failed");
  }
  if (g_directDraw->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT |
                                                    DDSCL_EXCLUSIVE) != DD_OK) {
    return Failed("SetCooperativeLevel failed");
  }
  if (g_directDraw->QueryInterface(IID_IDirectDraw2, reinterpret_cast<LPVOID*>(&g_directDraw2)) !=
      DD_OK) {
    g_directDraw2 = nullptr;
    return Failed("QueryInterface failed");
  }
  if (g_directDraw2->SetDisplayMode(DWORD(width), DWORD(height), 16, 0, 0) != DD_OK) {
    return Failed("SetDisplayMode failed");
  }
  DDSURFACEDESC description;
  ClearDescription(&description);
  description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  description.dwBackBufferCount = 1;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  if (g_directDraw2->CreateSurface(&description, &g_primarySurface, nullptr) != DD_OK) {
    g_primarySurface = nullptr;
    return Failed("CreateSurface failed");
  }
  return 1;
}

int PresentDirectDraw(const uint16_t* frame) {
  if (g_primarySurface == nullptr) return 0;
  if (!EnsureRestored(g_primarySurface)) return 0;
  DDSCAPS caps = {};
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  IDirectDrawSurface* backBuffer = nullptr;
  if (g_primarySurface->GetAttachedSurface(&caps, &backBuffer) != DD_OK || backBuffer == nullptr) {
    return 0;
  }
  int presented = FillBackBufferAndFlip(backBuffer, frame);
  // The reference GetAttachedSurface added goes back on every path.
  backBuffer->Release();
  return presented;
}

void ShutdownDirectDraw() {
  if (g_primarySurface != nullptr) {
    g_primarySurface->Release();  // the back buffer goes with the chain
    g_primarySurface = nullptr;
  }
  if (g_directDraw2 != nullptr) {
    g_directDraw2->RestoreDisplayMode();
    g_directDraw2->Release();
    g_directDraw2 = nullptr;
  }
  if (g_directDraw != nullptr) {
    g_directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    g_directDraw->Release();
    g_directDraw = nullptr;
  }
}
