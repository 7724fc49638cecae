/*
 * Puts the effect behind plain C calls for JavaScript. Until WebPrepare succeeds, the draw,
 * resolve and convert calls do nothing and the first two pixel addresses are null. After that the
 * picture passes from g_accumFrame to g_screenFrame to g_rgbaFrame, one call for each step, so the
 * order of the calls matters.
 */
#include "web/module_calls.h"

#include <emscripten.h>

#include "effect/effect_setup.h"
#include "effect/kernel_sets.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"
#include "web/logo_bytes.h"
#include "web/rgba_frame.h"

namespace {

int g_prepared = 0;
const char* g_problem = "";
// Made once with the module; the page reads the picture from here.
alignas(16) RgbaFrame g_rgbaFrame;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int WebPrepare() {
  // Only success is remembered: after a failure g_prepared is still 0 and the next call tries
  // again.
  if (g_prepared) return 1;
  g_prepared = PrepareEffectFrames(kLogoName, &g_problem);
  return g_prepared;
}

EMSCRIPTEN_KEEPALIVE const char* WebProblem() { return g_problem; }

EMSCRIPTEN_KEEPALIVE int WebKernelSetCount() { return kKernelSetCount; }
EMSCRIPTEN_KEEPALIVE const char* WebKernelSetName(int set) { return KernelSetName(set); }
EMSCRIPTEN_KEEPALIVE int WebKernelSetAvailable(int set) { return KernelSetAvailable(set); }
EMSCRIPTEN_KEEPALIVE int WebSelectKernelSet(int set) { return SelectKernelSet(set); }
EMSCRIPTEN_KEEPALIVE int WebCurrentKernelSet() { return CurrentKernelSet(); }

// A second draw before WebResolveFrame would add its scene onto the first.
EMSCRIPTEN_KEEPALIVE void WebDrawFrame(uint32_t firstReading, uint32_t secondReading) {
  if (g_prepared) RenderEffectFrame(firstReading, secondReading);
}

EMSCRIPTEN_KEEPALIVE void WebResolveFrame() {
  if (g_prepared) ResolveFrame(g_accumFrame, g_screenFrame);
}

EMSCRIPTEN_KEEPALIVE void WebConvertRgba() {
  if (g_prepared) ConvertToRgba(*g_screenFrame, &g_rgbaFrame);
}

EMSCRIPTEN_KEEPALIVE void WebConvertRgbaScalar() {
  if (g_prepared) ConvertToRgbaScalar(*g_screenFrame, &g_rgbaFrame);
}

EMSCRIPTEN_KEEPALIVE int WebRgbaPackedBuilt() { return kRgbaPackedBuilt; }

EMSCRIPTEN_KEEPALIVE const uint32_t* WebAccumPixels() { return g_prepared ? g_accumFrame->pixels : nullptr; }
EMSCRIPTEN_KEEPALIVE const uint16_t* WebScreenPixels() { return g_prepared ? g_screenFrame->pixels : nullptr; }
// Needs no check, as g_rgbaFrame is static and its address holds even before setup.
EMSCRIPTEN_KEEPALIVE const uint32_t* WebRgbaPixels() { return g_rgbaFrame.pixels; }

}
