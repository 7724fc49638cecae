// A window's client area as the drawings into it have left it, kept in the
// form that is quick to show: one colour, or a canvas of pixels, under at
// most one picture (a drawing that set every pixel of the rectangle it
// reached, kept as its own RGB565 pixels and shown from a texture). A
// drawing over the whole client area replaces everything; one of a single
// colour beside the picture (the bars around a fitted frame) changes
// nothing where that colour is already there; anything else is drawn into
// the canvas with DrawDib. Shown so, every pixel is the one DrawDib would
// have left in a canvas given the same drawings in the same order.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/dib_blit.h"
#include "platform/picture_plan.h"

struct ClientPicture {
  int width = 0;
  int height = 0;
  // 1 when the texture may keep the source's size on an axis enlarged by a
  // whole number, for the renderer to enlarge (see PlanPicture).
  int enlarge = 0;
  // Outside the picture: fill everywhere, or canvas's pixels (0x00RRGGBB,
  // width x height) once useCanvas is 1.
  uint32_t fill = 0;
  int useCanvas = 0;
  std::vector<uint32_t> canvas;
  // The picture, its drawing's pixels held in bits.
  int hasPicture = 0;
  DibDraw draw = {};
  PicturePlan plan = {};
  std::vector<uint8_t> bits;
  // Set by a change, cleared by whoever shows it.
  int pictureChanged = 0;
  int canvasChanged = 0;
};

// A client area of width x height in one colour (its class brush).
void ResetClientPicture(ClientPicture* picture, int width, int height, uint32_t fill, int enlarge);

// Applies one drawing. Its pixels are copied where the picture keeps them;
// with storage given, draw.bits must point into *storage, and the picture
// takes that storage instead, leaving *storage with storage of its own.
// 1 when the client area may have changed, 0 when it cannot have.
int ApplyDrawing(ClientPicture* picture, const DibDraw& draw, std::vector<uint8_t>* storage);

// Draws the picture into the canvas, which then holds the whole client
// area, as for a display that cannot show the picture by whole numbers.
void MaterialiseClientPicture(ClientPicture* picture);
