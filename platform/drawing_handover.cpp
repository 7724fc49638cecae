#include "platform/drawing_handover.h"

#include <cstring>

int PutFrame(FrameSlot& slot, const DibDraw& draw) {
  int64_t size = DibDrawBytes(draw);
  if (size < 0 || size > kSlotMaxBytes || draw.bits == nullptr) return 0;
  std::lock_guard<std::mutex> lock(slot.putters);
  SlotBuffer& buffer = slot.buffers[slot.writing];
  if (buffer.bytes.size() < size_t(size)) buffer.bytes.resize(size_t(size));
  std::memcpy(buffer.bytes.data(), draw.bits, size_t(size));
  buffer.draw = draw;
  buffer.draw.bits = buffer.bytes.data();
  // Publish this buffer; the one given back is free to write next.
  int previous = slot.ready.exchange(slot.writing | kSlotFresh, std::memory_order_acq_rel);
  slot.writing = previous & 3;
  return 1;
}

const DibDraw* TakeFrame(FrameSlot& slot) {
  if ((slot.ready.load(std::memory_order_acquire) & kSlotFresh) == 0) return nullptr;
  int previous = slot.ready.exchange(slot.reading, std::memory_order_acq_rel);
  slot.reading = previous & 3;
  return &slot.buffers[slot.reading].draw;
}
