// The newest drawing of a window, handed from the thread that presents to
// the thread that shows it without either ever waiting for the other: three
// buffers that change hands by a single atomic exchange. The showing side
// always gets a complete drawing, the newest one put, and skips older ones.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/dib_blit.h"

struct HandoverBuffer {
  DibDraw draw = {};
  std::vector<uint8_t> bytes;  // grows to the largest drawing, then stays
};

struct DrawingHandover {
  HandoverBuffer buffers[3];
  std::atomic<int> ready{0};  // buffer index, plus kHandoverFresh when not yet taken
  int writing = 1;            // owned by the putting side
  int reading = 2;            // owned by the taking side
  std::mutex putters;         // several presenting threads take turns; never the taker
};

constexpr int kHandoverFresh = 4;
// A drawing whose pixels need more than this is dropped.
constexpr int64_t kHandoverMaxBytes = int64_t(64) << 20;

// Copies the drawing and its pixels in; returns at once. 0 when dropped.
int PutDrawing(DrawingHandover& handover, const DibDraw& draw);

// The newest drawing put since the last take, or null. It stays valid until
// the next take.
const DibDraw* TakeDrawing(DrawingHandover& handover);

// The same, with the drawing's pixels moved into *storage: the drawing
// points into it and stays valid for as long as the caller keeps it there.
// The hand-over takes the storage *storage had before in exchange.
const DibDraw* TakeDrawingInto(DrawingHandover& handover, std::vector<uint8_t>* storage);
