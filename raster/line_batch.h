// Lines of one drawing phase drawn as a batch. Every brush addend is
// non-negative and saturating addition of non-negative bytes is associative
// and commutative (each byte ends as min(255, start + everything added to
// it)), so the lines of a batch may be drawn in any order: the fast kernels
// choose one that keeps the frame's cache lines warm.
#pragma once
#include <cstdint>

#include "raster/clip_line.h"

// The most lines a batch reorders; beyond that the rest are drawn in list
// order (same result, only slower).
constexpr int kLineBatchCapacity = 1536;

// Draws lines[0 .. count - 1] into g_accumFrame through the selected kernel
// set's twin. The frame ends exactly as drawing them one by one with
// DrawLine, in list order, leaves it.
void DrawLineBatch(const ClippedLine* lines, int count);
using DrawLineBatchFunction = void (*)(const ClippedLine* lines, int count);

// The twins behind DrawLineBatch, same contract. The scalar one (the
// reference) and the straight one draw in list order with their DrawLine
// twins; the row twins in an order of their own (line_order.h): the
// four-lane ones by the lines' directions, the eight-lane ones by their
// shapes (the AVX2 one only when CpuSupportsAvx2(), the AVX-512 one only
// when CpuSupportsAvx512()), and without the short lines that can only add
// to white pixels (white_core.h).
void DrawLineBatchScalar(const ClippedLine* lines, int count);
void DrawLineBatchStraight(const ClippedLine* lines, int count);
void DrawLineBatchRows(const ClippedLine* lines, int count);
void DrawLineBatchRowsAvx2(const ClippedLine* lines, int count);
void DrawLineBatchRowsAvx512(const ClippedLine* lines, int count);
