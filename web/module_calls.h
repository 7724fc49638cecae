// The calls the web module exports, which the page and the tests make from
// JavaScript (as Module._WebDrawFrame and so on). A frame is three calls:
// WebDrawFrame with the frame's two clock readings, WebResolveFrame, and
// WebConvertRgba, after which WebRgbaPixels() holds the picture for the
// canvas. Addresses are byte offsets into the module's memory, which never
// grows, so views of it stay valid.
#pragma once
#include <cstdint>

extern "C" {

// Sets the effect up once (the fastest kernel set, the frames, the built-in
// logo, the ray set and the clip window): 1 when ready, else 0 and
// WebProblem() says why. A second call does nothing and gives 1.
int WebPrepare();
const char* WebProblem();

// The kernel sets, numbered as the core numbers them; a set this module's
// build lacks is there by name but not available.
int WebKernelSetCount();
const char* WebKernelSetName(int set);
int WebKernelSetAvailable(int set);
// 1 when the set now runs; 0, and no change, when it is not available.
int WebSelectKernelSet(int set);
int WebCurrentKernelSet();

// The scene of the frame whose first clock reading (unsigned milliseconds)
// turns the rays and whose second moves the light, added into the
// AccumFrame, which is all zero before every frame.
void WebDrawFrame(uint32_t firstReading, uint32_t secondReading);
// The AccumFrame into the RGB565 ScreenFrame; clears the AccumFrame.
void WebResolveFrame();
// The ScreenFrame into the RGBA frame, with the packed twin where it is
// built; WebConvertRgbaScalar always with the reference.
void WebConvertRgba();
void WebConvertRgbaScalar();
int WebRgbaPackedBuilt();

const uint32_t* WebAccumPixels();
const uint16_t* WebScreenPixels();
const uint32_t* WebRgbaPixels();

}
