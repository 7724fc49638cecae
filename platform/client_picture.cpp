/*
 * Keeps a client area as up to two layers: a canvas in client pixels and, above it, one picture
 * held as its own bits and plan. ApplyDrawing chooses the layer for each drawing: a picture of
 * several colours replaces the held one, while a single-colour or partial drawing mostly goes into
 * the canvas. When the held picture could still show around or through a new drawing that meets
 * it, it is drawn into the canvas first, which keeps the drawing order.
 */
#include "platform/client_picture.h"

#include <utility>

#include "platform/pixel_rows.h"

namespace {

struct Area {
  int x, y, width, height;
};

Area Reached(const PicturePlan& plan) { return {plan.x.start, plan.y.start, plan.x.length, plan.y.length}; }

bool Contains(const Area& outer, const Area& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// The comparisons are strict, so areas that only touch do not meet: x 0 with width 10 and x 10
// give false.
bool Intersects(const Area& a, const Area& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void EnsureCanvas(ClientPicture* picture) {
  if (picture->useCanvas) return;
  picture->canvas.assign(size_t(picture->width) * size_t(picture->height), picture->fill);
  picture->useCanvas = 1;
  picture->canvasChanged = 1;
}

void DrawIntoCanvas(ClientPicture* picture, const DibDraw& draw) {
  EnsureCanvas(picture);
  DrawDib(Canvas{picture->canvas.data(), picture->width, picture->height}, draw);
  picture->canvasChanged = 1;
}

void KeepPicture(ClientPicture* picture, const DibDraw& draw, const PicturePlan& plan,
                 std::vector<uint8_t>* storage) {
  if (storage != nullptr) {
    // Swapping takes the bits without a copy and leaves the caller the previous buffer.
    std::swap(picture->bits, *storage);
  } else {
    picture->bits.assign(draw.bits, draw.bits + DibDrawBytes(draw));
  }
  picture->draw = draw;
  // The copied drawing still holds the caller's pointer, so it is turned to the bits kept here.
  picture->draw.bits = picture->bits.data();
  picture->plan = plan;
  picture->hasPicture = 1;
  picture->pictureChanged = 1;
}

}  // namespace

void ResetClientPicture(ClientPicture* picture, int width, int height, uint32_t fill, int enlarge) {
  picture->width = width;
  picture->height = height;
  picture->enlarge = enlarge;
  picture->fill = fill;
  // Clearing the flag is enough: EnsureCanvas refills the canvas at the new size before its next
  // use.
  picture->useCanvas = 0;
  picture->hasPicture = 0;
  picture->pictureChanged = 1;
  picture->canvasChanged = 1;
}

int ApplyDrawing(ClientPicture* picture, const DibDraw& draw, std::vector<uint8_t>* storage) {
  PicturePlan plan;
  const int kind = PlanPicture(draw, picture->width, picture->height, picture->enlarge, &plan);
  if (kind == kPlanNothing) return 0;
  const Area reached = Reached(plan);
  const bool overPicture = picture->hasPicture && Intersects(reached, Reached(picture->plan));
  const bool coversPicture = picture->hasPicture && Contains(reached, Reached(picture->plan));
  if (kind == kPlanPicture) {
    if (Contains(reached, {0, 0, picture->width, picture->height})) {
      // Nothing of what was there shows any more.
      picture->useCanvas = 0;
      KeepPicture(picture, draw, plan, storage);
      return 1;
    }
    uint16_t pixel;
    if (!PictureIsUniform(draw, plan, &pixel)) {
      // Only one picture is held, so an old one not wholly covered goes into the canvas before it
      // is replaced.
      if (picture->hasPicture && !coversPicture) MaterialiseClientPicture(picture);
      KeepPicture(picture, draw, plan, storage);
      return 1;
    }
    // One colour: the picture goes where it is all covered, and the
    // colour changes nothing where it is there already.
    if (coversPicture) picture->hasPicture = 0;
    if (!picture->hasPicture || !overPicture) {
      // Without a canvas the background is already fill, so an equal colour needs no drawing; the
      // result is 1 only if a picture was removed.
      if (!picture->useCanvas && picture->fill == Widen565(pixel)) return coversPicture ? 1 : 0;
      DrawIntoCanvas(picture, draw);
      return 1;
    }
  }
  // Over part of the picture, or leaving pixels of its rectangle as they
  // were: into the canvas, after the picture.
  if (overPicture) MaterialiseClientPicture(picture);
  DrawIntoCanvas(picture, draw);
  return 1;
}

void MaterialiseClientPicture(ClientPicture* picture) {
  if (!picture->hasPicture) return;
  EnsureCanvas(picture);
  DrawDib(Canvas{picture->canvas.data(), picture->width, picture->height}, picture->draw);
  picture->hasPicture = 0;
  picture->canvasChanged = 1;
}
