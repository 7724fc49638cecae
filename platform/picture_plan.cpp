#include "platform/picture_plan.h"

#include <algorithm>
#include <cstring>

#include "platform/pixel_rows.h"

namespace {

// One axis of a drawing onto a client of clientLength pixels: 0 when the
// drawing reaches none of them.
int PlanAxis(int destStart, int destLength, int sourceStart, int sourceLength, int clientLength, int enlarge,
             PictureAxis* axis) {
  const int64_t destEnd = int64_t(destStart) + destLength;
  const int64_t first = std::max<int64_t>(0, destStart);
  const int64_t end = std::min<int64_t>(clientLength, destEnd);
  if (first >= end) return 0;
  axis->start = int(first);
  axis->length = int(end - first);
  axis->source = sourceStart;
  if (enlarge && first == destStart && end == destEnd && destLength % sourceLength == 0) {
    // Uncut and a whole multiple: the renderer repeats each source pixel
    // destLength / sourceLength times, which is DrawDib's mapping exactly.
    axis->texture = sourceLength;
    axis->offset = 0;
    axis->numerator = 1;
    axis->denominator = 1;
  } else {
    axis->texture = axis->length;
    axis->offset = first - destStart;
    axis->numerator = sourceLength;
    axis->denominator = destLength;
  }
  return 1;
}

const uint8_t* SourceRow(const DibDraw& draw, int pictureRow) {
  return draw.bits + int64_t(DibMemoryRow(draw, pictureRow)) * draw.format.stride;
}

}  // namespace

int SourcePixel(const PictureAxis& axis, int t) {
  return axis.source + int((axis.offset + t) * axis.numerator / axis.denominator);
}

int PlanPicture(const DibDraw& draw, int clientWidth, int clientHeight, int enlarge, PicturePlan* plan) {
  if (draw.bits == nullptr || draw.destWidth <= 0 || draw.destHeight <= 0 || draw.srcWidth <= 0 ||
      draw.srcHeight <= 0) {
    return kPlanNothing;
  }
  if (!PlanAxis(draw.destX, draw.destWidth, draw.srcX, draw.srcWidth, clientWidth, enlarge, &plan->x) ||
      !PlanAxis(draw.destY, draw.destHeight, draw.srcY, draw.srcHeight, clientHeight, enlarge, &plan->y)) {
    return kPlanNothing;
  }
  // The source pixels shown run from the first texture pixel's to the
  // last's on each axis; the rows the memory holds are one unbroken range.
  const int left = SourcePixel(plan->x, 0), right = SourcePixel(plan->x, plan->x.texture - 1);
  const int top = SourcePixel(plan->y, 0), bottom = SourcePixel(plan->y, plan->y.texture - 1);
  if (left < 0 || right >= draw.format.width || DibMemoryRow(draw, top) < 0 || DibMemoryRow(draw, bottom) < 0) {
    return kPlanPartial;
  }
  return kPlanPicture;
}

int PictureIsUniform(const DibDraw& draw, const PicturePlan& plan, uint16_t* pixel) {
  const int left = SourcePixel(plan.x, 0), count = SourcePixel(plan.x, plan.x.texture - 1) - left + 1;
  const int top = SourcePixel(plan.y, 0), bottom = SourcePixel(plan.y, plan.y.texture - 1);
  uint16_t first;
  std::memcpy(&first, SourceRow(draw, top) + 2 * left, 2);
  for (int y = top; y <= bottom; ++y) {
    const uint8_t* row = SourceRow(draw, y) + 2 * left;
    for (int x = 0; x < count; ++x) {
      uint16_t value;
      std::memcpy(&value, row + 2 * x, 2);
      if (value != first) return 0;
    }
  }
  *pixel = first;
  return 1;
}

void FillPictureTexture(const DibDraw& draw, const PicturePlan& plan, uint32_t* texture, int pitch,
                        PictureScratch* scratch) {
  const PixelRowKernels& kernels = FastestPixelRowKernels();
  const int width = plan.x.texture;
  const int left = SourcePixel(plan.x, 0);
  const int columns = SourcePixel(plan.x, width - 1) - left + 1;
  // As many source columns as texture columns: each shown once, in order,
  // so a row is widened straight into the texture. Otherwise the row is
  // widened once and its columns picked as the mapping says.
  const bool direct = columns == width;
  if (!direct) {
    scratch->columns.resize(size_t(width));
    for (int t = 0; t < width; ++t) scratch->columns[size_t(t)] = SourcePixel(plan.x, t) - left;
    if (scratch->row.size() < size_t(columns + kColumnSlack)) scratch->row.resize(size_t(columns + kColumnSlack));
  }
  uint8_t* out = reinterpret_cast<uint8_t*>(texture);
  int shownRow = -1;
  for (int t = 0; t < plan.y.texture; ++t, out += pitch) {
    uint32_t* outRow = reinterpret_cast<uint32_t*>(out);
    const int sourceRow = SourcePixel(plan.y, t);
    if (sourceRow == shownRow) {
      // The same source row as the texture row above: a copy of it.
      std::memcpy(out, out - pitch, size_t(width) * 4);
      continue;
    }
    const uint8_t* source = SourceRow(draw, sourceRow) + 2 * left;
    if (direct) {
      kernels.widen(source, outRow, width);
    } else {
      kernels.widen(source, scratch->row.data(), columns);
      kernels.pick(scratch->row.data(), scratch->columns.data(), width, outRow);
    }
    shownRow = sourceRow;
  }
}
