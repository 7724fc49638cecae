// One drawing seen as a picture: the part of the client area it reaches,
// and a texture from which that part is the texture enlarged by whole
// numbers (1 on an axis the texture already has at the client's size).
// Showing the texture so gives exactly the pixels DrawDib gives: every
// texture pixel is the source pixel DrawDib maps to its first client pixel.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/dib_blit.h"

// One axis. Texture pixel t shows source pixel
// source + (offset + t) * numerator / denominator (rounded down).
struct PictureAxis {
  int start;          // first client pixel reached
  int length;         // client pixels reached, from start on
  int texture;        // texture pixels: length, or a whole part of it
  int source;         // the source rectangle's first pixel
  int64_t offset, numerator, denominator;
};

struct PicturePlan {
  PictureAxis x, y;
};

// What a drawing does to the client area.
constexpr int kPlanNothing = 0;   // reaches no pixel of it
constexpr int kPlanPicture = 1;   // sets every pixel of the rectangle it reaches
constexpr int kPlanPartial = -1;  // leaves some of them as they were (scans not given, a source
                                  // rectangle beyond the bitmap)

// Plans the drawing over a client area of that size. Where enlarge is 1
// the texture keeps the source's own size on each axis that the drawing
// enlarges by a whole number without being cut by the client's edges, for
// a renderer to enlarge; else the texture has the reached part's size. For
// kPlanPartial the plan's starts and lengths still say the part reached.
int PlanPicture(const DibDraw& draw, int clientWidth, int clientHeight, int enlarge, PicturePlan* plan);

// Source pixel of texture pixel t.
int SourcePixel(const PictureAxis& axis, int t);

// 1 with *pixel set when every source pixel the plan shows is that one
// RGB565 value.
int PictureIsUniform(const DibDraw& draw, const PicturePlan& plan, uint16_t* pixel);

// The texture of a kPlanPicture plan, texture.x by texture.y pixels of
// 0x00RRGGBB at pitch bytes per row. The scratch space is the caller's,
// kept between calls so that nothing is allocated per frame once it has
// grown.
struct PictureScratch {
  std::vector<int32_t> columns;  // the source column of each texture column, from the first
  std::vector<uint32_t> row;     // one source row widened
};
void FillPictureTexture(const DibDraw& draw, const PicturePlan& plan, uint32_t* texture, int pitch,
                        PictureScratch* scratch);
