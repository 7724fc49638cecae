#include "platform/drawing_handover.h"

#include <cstring>
#include <utility>

int PutDrawing(DrawingHandover& handover, const DibDraw& draw) {
  int64_t size = DibDrawBytes(draw);
  if (size < 0 || size > kHandoverMaxBytes || draw.bits == nullptr) return 0;
  std::lock_guard<std::mutex> lock(handover.putters);
  HandoverBuffer& buffer = handover.buffers[handover.writing];
  if (buffer.bytes.size() < size_t(size)) buffer.bytes.resize(size_t(size));
  std::memcpy(buffer.bytes.data(), draw.bits, size_t(size));
  buffer.draw = draw;
  buffer.draw.bits = buffer.bytes.data();
  // Publish this buffer; the one given back is free to write next.
  int previous = handover.ready.exchange(handover.writing | kHandoverFresh, std::memory_order_acq_rel);
  handover.writing = previous & 3;
  return 1;
}

const DibDraw* TakeDrawing(DrawingHandover& handover) {
  if ((handover.ready.load(std::memory_order_acquire) & kHandoverFresh) == 0) return nullptr;
  int previous = handover.ready.exchange(handover.reading, std::memory_order_acq_rel);
  handover.reading = previous & 3;
  return &handover.buffers[handover.reading].draw;
}

const DibDraw* TakeDrawingInto(DrawingHandover& handover, std::vector<uint8_t>* storage) {
  const DibDraw* draw = TakeDrawing(handover);
  // Exchanging the vectors moves their memory, not their bytes: draw.bits
  // keeps pointing at the pixels, now in *storage.
  if (draw != nullptr) std::swap(handover.buffers[handover.reading].bytes, *storage);
  return draw;
}
