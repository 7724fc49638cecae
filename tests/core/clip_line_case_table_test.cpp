// The clipper's case table, row by row. Each row's steps are written out as
// text and run by a small interpreter of its own, apart from ClipLine; the
// fixtures of a row are segments whose results depend on the order of the
// row's moves, on the end point each move is anchored at, on each rejection
// test (that it fires, and that it is strict) and on each condition, so that
// a change to any of these in ClipLine turns a fixture's result.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "raster/clip_line.h"

namespace {

using Segment = std::array<int32_t, 4>;  // x1, y1, x2, y2

struct Fixture {
  Segment in;
  int result;     // ClipLine's: 1 accepted, 0 rejected
  Segment out{};  // the clipped segment when accepted
};

struct CaseRow {
  int code;           // end point 1's region code times 16 plus end point 2's
  const char* steps;  // in order, as the interpreter below reads them
  std::vector<Fixture> fixtures;
};

// Every code whose end points share no side of the window and are not both
// inside, against the window x 0 to 316, y 0 to 236. For instance 0x14,
// (-1, 1) to (8, -5): 1->xmin gives y1 = 1 + (-6 * 1) / 9 = 1, so no
// rejection; 2->ymin then gives x2 = 8 + (-8 * 5) / 6 = 2: (0, 1) to (2, 0).
// The other order of the moves gives (0, 1) to (1, 0). The second fixture's
// end point 1 lands on ymin itself (kept, the test being strict), the third
// lands above it.
// clang-format off
const CaseRow kRows[] = {
    {0x01, "2->xmin", {{{2, 4, -2, 27}, 1, {2, 4, 0, 16}}}},
    {0x02, "2->xmax", {{{0, 19, 332, 0}, 1, {0, 19, 316, 0}}}},
    {0x04, "2->ymin", {{{9, 6, 6, -10}, 1, {9, 6, 7, 0}}}},
    {0x05, "2->xmin; if y2 < ymin: 2->ymin",
     {{{17, 10, -4, -3}, 1, {17, 10, 1, 0}}, {{2, 25, -9, -3}, 1, {2, 25, 0, 19}}}},
    {0x06, "2->xmax; if y2 < ymin: 2->ymin",
     {{{3, 5, 330, -5}, 1, {3, 5, 160, 0}}, {{10, 56, 345, -1}, 1, {10, 56, 316, 3}}}},
    {0x08, "2->ymax", {{{0, 9, 15, 238}, 1, {0, 9, 15, 236}}}},
    {0x09, "2->xmin; if y2 > ymax: 2->ymax",
     {{{4, 5, -2, 237}, 1, {4, 5, 0, 160}}, {{18, 9, -1, 317}, 1, {18, 9, 4, 236}}}},
    {0x0A, "2->xmax; if y2 > ymax: 2->ymax",
     {{{6, 1, 319, 248}, 1, {6, 1, 304, 236}}, {{10, 1, 348, 240}, 1, {10, 1, 316, 218}}}},
    {0x10, "1->xmin", {{{-8, 1, 3, 5}, 1, {0, 3, 3, 5}}}},
    {0x12, "1->xmin; 2->xmax", {{{-9, 0, 334, 38}, 1, {0, 0, 316, 36}}}},
    {0x14, "1->xmin; reject if y1 < ymin; 2->ymin",
     {{{-1, 1, 8, -5}, 1, {0, 1, 2, 0}}, {{-10, 4, 10, -5}, 1, {0, 0, 0, 0}}, {{-6, 3, 5, -8}, 0}}},
    {0x16, "1->xmin; reject if y1 < ymin; 2->ymin; if x2 > xmax: 2->xmax",
     {{{-12, 46, 352, -4}, 1, {0, 45, 316, 1}}, {{-1, 0, 326, -6}, 1, {0, 0, 0, 0}}, {{-34, 1, 323, -20}, 0}}},
    {0x18, "1->xmin; reject if y1 > ymax; 2->ymax",
     {{{-4, 4, 3, 238}, 1, {0, 137, 3, 236}}, {{-3, 236, 4, 238}, 1, {0, 236, 0, 236}}, {{-25, 18, 1, 250}, 0}}},
    {0x1A, "1->xmin; reject if y1 > ymax; 2->ymax; if x2 > xmax: 2->xmax",
     {{{-7, 2, 341, 251}, 1, {0, 7, 316, 233}}, {{-11, 236, 317, 237}, 1, {0, 236, 0, 236}},
      {{-19, 235, 321, 272}, 0}}},
    {0x20, "1->xmax", {{{322, 1, 4, 8}, 1, {316, 1, 4, 8}}}},
    {0x21, "1->xmax; 2->xmin", {{{336, 0, -22, 16}, 1, {316, 0, 0, 15}}}},
    {0x24, "1->xmax; reject if y1 < ymin; 2->ymin",
     {{{331, 5, 0, -3}, 1, {316, 5, 118, 0}}, {{319, 0, 23, -3}, 1, {316, 0, 316, 0}}, {{352, 1, 0, -21}, 0}}},
    {0x25, "1->xmax; reject if y1 < ymin; 2->ymin; if x2 < xmin: 2->xmin",
     {{{343, 60, -29, -2}, 1, {316, 56, 0, 3}}, {{319, 0, -5, -2}, 1, {316, 0, 316, 0}}, {{341, 1, -2, -30}, 0}}},
    {0x28, "1->xmax; reject if y1 > ymax; 2->ymax",
     {{{322, 18, 3, 257}, 1, {316, 22, 30, 236}}, {{327, 236, 0, 244}, 1, {316, 236, 316, 236}},
      {{331, 235, 13, 280}, 0}}},
    {0x29, "1->xmax; reject if y1 > ymax; 2->ymax; if x2 < xmin: 2->xmin",
     {{{333, 26, -11, 241}, 1, {316, 36, 0, 234}}, {{317, 236, -1, 238}, 1, {316, 236, 316, 236}},
      {{349, 234, -1, 269}, 0}}},
    {0x40, "1->ymin", {{{0, -7, 5, 1}, 1, {4, 0, 5, 1}}}},
    {0x41, "1->ymin; reject if x1 < xmin; 2->xmin",
     {{{2, -8, -4, 19}, 1, {1, 0, 0, 4}}, {{7, -19, -13, 30}, 1, {0, 0, 0, 0}}, {{4, -1, -17, 3}, 0}}},
    {0x42, "1->ymin; reject if x1 > xmax; 2->xmax",
     {{{3, -5, 320, 2}, 1, {229, 0, 316, 2}}, {{310, -21, 317, 2}, 1, {316, 0, 316, 0}}, {{3, -19, 346, 1}, 0}}},
    {0x48, "1->ymin; 2->ymax", {{{0, -34, 8, 241}, 1, {0, 0, 8, 236}}}},
    {0x49, "1->ymin; reject if x1 < xmin; 2->xmin; if y2 > ymax: 2->ymax",
     {{{23, -33, -2, 271}, 1, {21, 0, 1, 236}}, {{0, -2, -3, 256}, 1, {0, 0, 0, 0}}, {{1, -31, -21, 237}, 0}}},
    {0x4A, "1->ymin; reject if x1 > xmax; 2->xmax; if y2 > ymax: 2->ymax",
     {{{8, -10, 317, 247}, 1, {20, 0, 303, 236}}, {{316, -3, 318, 240}, 1, {316, 0, 316, 0}},
      {{315, -27, 342, 238}, 0}}},
    {0x50, "1->xmin; if y1 < ymin: 1->ymin",
     {{{-6, -7, 7, 2}, 1, {4, 0, 7, 2}}, {{-1, -1, 1, 24}, 1, {0, 11, 1, 24}}}},
    {0x52, "2->xmax; reject if y2 < ymin; 1->ymin; if x1 < xmin: 1->xmin",
     {{{-55, -1, 355, 28}, 1, {0, 3, 316, 26}}, {{-3, -22, 319, 0}, 1, {316, 0, 316, 0}}, {{-1, -32, 341, 1}, 0}}},
    {0x58, "2->ymax; reject if x2 < xmin; 1->ymin; if x1 < xmin: 1->xmin",
     {{{-6, -18, 9, 254}, 1, {0, 84, 9, 236}}, {{-9, -26, 110, 260}, 1, {1, 0, 101, 236}},
      {{-3, -525, 1, 768}, 1, {0, 236, 0, 236}}, {{-20, -7, 1, 263}, 0}}},
    {0x5A, "1->xmin; reject if y1 > ymax; 2->xmax; reject if y2 < ymin; if y1 < ymin: 1->ymin; if y2 > ymax: 2->ymax",
     {{{-9, -24, 323, 260}, 1, {19, 0, 295, 236}}, {{-107, -405, 662, 331}, 1, {316, 0, 316, 0}},
      {{-281, -92, 538, 866}, 1, {0, 236, 0, 236}}, {{-309, -4, 406, 564}, 0}, {{-98, -268, 1010, 447}, 0}}},
    {0x60, "1->xmax; if y1 < ymin: 1->ymin",
     {{{320, -7, 3, 10}, 1, {188, 0, 3, 10}}, {{338, -1, 21, 56}, 1, {316, 2, 21, 56}}}},
    {0x61, "2->xmin; reject if y2 < ymin; 1->ymin; if x1 > xmax: 1->xmax",
     {{{347, -1, -24, 45}, 1, {316, 3, 0, 43}}, {{327, -3, -1, 0}, 1, {0, 0, 0, 0}}, {{318, -25, -29, 1}, 0}}},
    {0x68, "2->ymax; reject if x2 > xmax; 1->xmax; if y1 < ymin: 1->ymin",
     {{{318, -18, 1, 246}, 1, {296, 0, 13, 236}}, {{319, -5, 316, 240}, 1, {316, 236, 316, 236}},
      {{348, -2, 315, 261}, 0}}},
    {0x69, "2->xmin; reject if y2 < ymin; 1->xmax; reject if y1 > ymax; if y2 > ymax: 2->ymax; if y1 < ymin: 1->ymin",
     {{{325, -14, -10, 246}, 1, {307, 0, 3, 236}}, {{319, -293, -372, 340}, 1, {0, 0, 0, 0}},
      {{857, -129, -102, 518}, 1, {316, 236, 316, 236}}, {{335, -296, -296, 240}, 0}, {{1001, -100, -363, 571}, 0}}},
    {0x80, "1->ymax", {{{0, 237, 3, 13}, 1, {0, 236, 3, 13}}}},
    {0x81, "1->ymax; reject if x1 < xmin; 2->xmin",
     {{{1, 237, -23, 3}, 1, {1, 236, 0, 226}}, {{0, 244, -29, 3}, 1, {0, 236, 0, 236}}, {{1, 267, -22, 8}, 0}}},
    {0x82, "1->ymax; reject if x1 > xmax; 2->xmax",
     {{{9, 237, 346, 1}, 1, {10, 236, 316, 21}}, {{316, 238, 330, 11}, 1, {316, 236, 316, 236}},
      {{3, 257, 336, 235}, 0}}},
    {0x84, "1->ymax; 2->ymin", {{{25, 240, 7, -14}, 1, {25, 236, 8, 0}}}},
    {0x85, "1->ymax; reject if x1 < xmin; 2->xmin; if y2 < ymin: 2->ymin",
     {{{30, 242, -2, -33}, 1, {30, 236, 2, 0}}, {{0, 245, -3, -6}, 1, {0, 236, 0, 236}}, {{1, 266, -19, -5}, 0}}},
    {0x86, "1->ymax; reject if x1 > xmax; 2->xmax; if y2 < ymin: 2->ymin",
     {{{12, 245, 319, -6}, 1, {23, 236, 312, 0}}, {{316, 243, 325, -3}, 1, {316, 236, 316, 236}},
      {{315, 268, 336, -2}, 0}}},
    {0x90, "1->xmin; if y1 > ymax: 1->ymax",
     {{{-2, 237, 1, 14}, 1, {0, 89, 1, 14}}, {{-3, 275, 35, 31}, 1, {3, 236, 35, 31}}}},
    {0x92, "2->xmax; reject if y2 > ymax; 1->ymax; if x1 < xmin: 1->xmin",
     {{{-3, 237, 352, 10}, 1, {0, 235, 316, 33}}, {{-4, 248, 320, 236}, 1, {316, 236, 316, 236}},
      {{-4, 270, 336, 235}, 0}}},
    {0x94, "2->ymin; reject if x2 < xmin; 1->xmin; if y1 > ymax: 1->ymax",
     {{{-1, 275, 27, -6}, 1, {3, 236, 27, 0}}, {{-1, 252, 0, -6}, 1, {0, 0, 0, 0}}, {{-31, 237, 2, -32}, 0}}},
    {0x96, "1->xmin; reject if y1 < ymin; 2->xmax; reject if y2 > ymax; if y1 > ymax: 1->ymax; if y2 < ymin: 2->ymin",
     {{{-3, 241, 334, -21}, 1, {3, 236, 307, 0}}, {{-6, 529, 608, -30}, 1, {316, 236, 316, 236}},
      {{-378, 350, 388, -361}, 1, {0, 0, 0, 0}}, {{-297, 250, 327, -292}, 0}, {{-401, 755, 810, -120}, 0}}},
    {0xA0, "1->xmax; if y1 > ymax: 1->ymax",
     {{{319, 239, 3, 8}, 1, {315, 236, 3, 8}}, {{322, 237, 31, 0}, 1, {316, 233, 31, 0}}}},
    {0xA1, "2->xmin; reject if y2 > ymax; 1->ymax; if x1 > xmax: 1->xmax",
     {{{349, 241, -27, 4}, 1, {316, 220, 0, 21}}, {{323, 237, -3, 236}, 1, {0, 236, 0, 236}},
      {{321, 272, -26, 235}, 0}}},
    {0xA4, "2->ymin; reject if x2 > xmax; 1->xmax; if y1 > ymax: 1->ymax",
     {{{317, 237, 16, -9}, 1, {315, 236, 27, 0}}, {{326, 248, 316, -1}, 1, {316, 0, 316, 0}},
      {{340, 240, 315, -35}, 0}}},
    {0xA5, "2->xmin; reject if y2 > ymax; 1->xmax; reject if y1 < ymin; if y2 < ymin: 2->ymin; if y1 > ymax: 1->ymax",
     {{{326, 257, -3, -6}, 1, {300, 236, 4, 0}}, {{575, 576, -426, -15}, 1, {0, 236, 0, 236}},
      {{674, 503, -17, -467}, 1, {316, 0, 316, 0}}, {{339, 521, -286, -2}, 0}, {{707, 255, -526, -552}, 0}}},
};
// clang-format on

constexpr int32_t kWindow[4] = {0, 316, 0, 236};  // xmin, xmax, ymin, ymax: ClipRect's order

int RegionCode(int32_t x, int32_t y) {
  return (x > kWindow[1] ? 2 : x < kWindow[0] ? 1 : 0) | (y > kWindow[3] ? 8 : y < kWindow[2] ? 4 : 0);
}

int CombinedCode(const Segment& s) { return RegionCode(s[0], s[1]) << 4 | RegionCode(s[2], s[3]); }

std::string Text(const Segment& s) {
  char text[64];
  std::snprintf(text, sizeof text, "(%d, %d) to (%d, %d)", s[0], s[1], s[2], s[3]);
  return text;
}

// One step of a row. A move puts end point `point` onto `edge` (an index
// into kWindow); a rejection returns 0 when its test holds; a conditional
// move is made only when its test holds. A test compares one coordinate
// of one end point with an edge.
struct Step {
  bool move = false;
  bool tested = false;  // a rejection, or a move with a condition
  int point = 0;
  int edge = 0;
  int testPoint = 0;
  int testAxis = 0;  // 0: x, 1: y
  char testOp = '<';
  int testEdge = 0;
  // The changes the fixtures must notice.
  bool testOrEqual = false;
  bool anchoredAtOther = false;
};

int Coordinate(int point, int axis) { return (point - 1) * 2 + axis; }

int EdgeIndex(const std::string& name) {
  const char* const names[] = {"xmin", "xmax", "ymin", "ymax"};
  for (int i = 0; i < 4; ++i) {
    if (name == names[i]) return i;
  }
  ADD_FAILURE() << "no edge named " << name;
  return 0;
}

// "y1 < ymin"
void ReadTest(const std::string& text, Step* step) {
  ASSERT_EQ(text.size(), 9u) << text;
  step->tested = true;
  step->testAxis = text[0] == 'y' ? 1 : 0;
  step->testPoint = text[1] - '0';
  step->testOp = text[3];
  step->testEdge = EdgeIndex(text.substr(5));
}

// "2->xmin"
void ReadMove(const std::string& text, Step* step) {
  ASSERT_EQ(text.substr(1, 2), "->") << text;
  step->move = true;
  step->point = text[0] - '0';
  step->edge = EdgeIndex(text.substr(3));
}

// "2->xmin", "reject if y2 < ymin", "if y2 < ymin: 2->ymin", joined by "; ".
std::vector<Step> ReadSteps(const std::string& text) {
  std::vector<Step> steps;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("; ", start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    start = end + 2;
    Step step;
    if (part.rfind("reject if ", 0) == 0) {
      ReadTest(part.substr(10), &step);
    } else if (part.rfind("if ", 0) == 0) {
      const size_t colon = part.find(": ");
      ReadTest(part.substr(3, colon - 3), &step);
      ReadMove(part.substr(colon + 2), &step);
    } else {
      ReadMove(part, &step);
    }
    steps.push_back(step);
  }
  return steps;
}

// The steps run on s in 64-bit arithmetic, with C++'s division, which
// truncates toward zero: 1 and s clipped, or 0 when a rejection fires (or
// a move would divide by zero, which only a changed row can make).
int RunSteps(const std::vector<Step>& steps, Segment* s) {
  for (const Step& step : steps) {
    if (step.tested) {
      const int64_t v = (*s)[Coordinate(step.testPoint, step.testAxis)];
      const int64_t e = kWindow[step.testEdge];
      const bool holds = (step.testOp == '<' ? v < e : v > e) || (step.testOrEqual && v == e);
      if (!step.move && holds) return 0;
      if (step.move && !holds) continue;
    }
    if (!step.move) continue;
    // The moved end point P goes onto the edge on axis a; its coordinate on
    // the other axis b follows the line to Q, interpolated from P (or, as a
    // change, from Q).
    const int a = step.edge / 2;
    const int b = 1 - a;
    const int p = step.point;
    const int q = 3 - p;
    const int64_t pa = (*s)[Coordinate(p, a)], pb = (*s)[Coordinate(p, b)];
    const int64_t qa = (*s)[Coordinate(q, a)], qb = (*s)[Coordinate(q, b)];
    const int64_t e = kWindow[step.edge];
    const int64_t from = step.anchoredAtOther ? qb : pb;
    const int64_t fromA = step.anchoredAtOther ? qa : pa;
    const int64_t toward = step.anchoredAtOther ? pb : qb;
    const int64_t towardA = step.anchoredAtOther ? pa : qa;
    if (towardA == fromA) return 0;
    (*s)[Coordinate(p, b)] = int32_t(from + (toward - from) * (e - fromA) / (towardA - fromA));
    (*s)[Coordinate(p, a)] = int32_t(e);
  }
  return 1;
}

// The row with one change: two moves swapped, a move anchored at the other
// end point, a condition left out or its move left out, a rejection left
// out, made to fire on equality too or moved before the step ahead of it.
std::vector<std::pair<std::string, std::vector<Step>>> Changes(const std::vector<Step>& steps) {
  std::vector<std::pair<std::string, std::vector<Step>>> changes;
  auto add = [&](const std::string& name, std::vector<Step> changed) { changes.emplace_back(name, changed); };
  const int n = int(steps.size());
  for (int i = 0; i < n; ++i) {
    const std::string at = " (step " + std::to_string(i + 1) + ")";
    std::vector<Step> changed = steps;
    if (steps[i].move) {
      for (int j = i + 1; j < n; ++j) {
        if (!steps[j].move) continue;
        changed = steps;
        std::swap(changed[i], changed[j]);
        add("moves swapped" + at + " and (step " + std::to_string(j + 1) + ")", changed);
      }
      changed = steps;
      changed[i].anchoredAtOther = true;
      add("move anchored at the other end point" + at, changed);
      if (steps[i].tested) {
        changed = steps;
        changed[i].tested = false;
        add("condition left out" + at, changed);
        changed = steps;
        changed.erase(changed.begin() + i);
        add("conditional move left out" + at, changed);
      }
    } else {
      changed.erase(changed.begin() + i);
      add("rejection left out" + at, changed);
      changed = steps;
      changed[i].testOrEqual = true;
      add("rejection not strict" + at, changed);
      if (i > 0) {
        changed = steps;
        std::swap(changed[i - 1], changed[i]);
        add("rejection before the step ahead of it" + at, changed);
      }
    }
  }
  return changes;
}

// Whether ClipLine, or the steps, give the fixture's result: a rejected
// segment's values are of no further use and are not compared.
bool Gives(int result, const Segment& out, const Fixture& f) {
  return result == f.result && (result == 0 || out == f.out);
}

class ClipLineCaseTable : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_clipRect;
    SetClipRect(kWindow[0], kWindow[2], kWindow[1], kWindow[3]);
  }
  void TearDown() override { g_clipRect = saved_; }

 private:
  ClipRect saved_{};
};

TEST_F(ClipLineCaseTable, EveryRowGivesItsFixturesResults) {
  for (const CaseRow& row : kRows) {
    for (const Fixture& f : row.fixtures) {
      ASSERT_EQ(CombinedCode(f.in), row.code) << Text(f.in);
      Segment s = f.in;
      const int result = ClipLine(s[0], s[1], s[2], s[3]);
      EXPECT_TRUE(Gives(result, s, f)) << "code " << std::hex << row.code << ": " << Text(f.in) << " gave "
                                       << result << ", " << Text(s);
    }
  }
}

TEST(ClipLineCaseTableSteps, FixturesFollowFromTheSteps) {
  for (const CaseRow& row : kRows) {
    const std::vector<Step> steps = ReadSteps(row.steps);
    for (const Fixture& f : row.fixtures) {
      Segment s = f.in;
      const int result = RunSteps(steps, &s);
      EXPECT_TRUE(Gives(result, s, f)) << row.steps << ": " << Text(f.in) << " gave " << result << ", " << Text(s);
    }
  }
}

// So that each such change to ClipLine turns a test red.
TEST(ClipLineCaseTableSteps, EveryChangeToARowChangesAFixturesResult) {
  for (const CaseRow& row : kRows) {
    for (const auto& [name, changed] : Changes(ReadSteps(row.steps))) {
      bool noticed = false;
      for (const Fixture& f : row.fixtures) {
        Segment s = f.in;
        const int result = RunSteps(changed, &s);
        noticed = noticed || !Gives(result, s, f);
      }
      EXPECT_TRUE(noticed) << row.steps << ": no fixture notices " << name;
    }
  }
}

// Of the 81 combined codes, both ends inside is accepted as it stands, the
// 32 whose end points share a side are rejected untouched, and every other
// one has its row above.
TEST_F(ClipLineCaseTable, EveryCombinedCodeIsSettledByTheRegionsOrHasARow) {
  // A point of each region (none, L, R, T, LT, RT, B, LB, RB), and a second
  // one, so that no segment is a single point.
  const int32_t first[9][2] = {{100, 100}, {-7, 100}, {330, 100}, {100, -9}, {-7, -9},
                               {330, -9},  {100, 250}, {-7, 250}, {330, 250}};
  const int32_t second[9][2] = {{200, 50}, {-3, 50}, {320, 50}, {200, -2}, {-3, -2},
                                {320, -2}, {200, 240}, {-3, 240}, {320, 240}};
  int rows = 0;
  for (const auto& p : first) {
    for (const auto& q : second) {
      const Segment in = {p[0], p[1], q[0], q[1]};
      const int code1 = RegionCode(in[0], in[1]), code2 = RegionCode(in[2], in[3]);
      int hasRow = 0;
      for (const CaseRow& row : kRows) hasRow += row.code == (code1 << 4 | code2);
      Segment s = in;
      const int result = ClipLine(s[0], s[1], s[2], s[3]);
      if ((code1 | code2) == 0 || (code1 & code2) != 0) {
        EXPECT_EQ(hasRow, 0) << Text(in);
        EXPECT_EQ(result, (code1 | code2) == 0 ? 1 : 0) << Text(in);
        EXPECT_EQ(s, in) << Text(in);
      } else {
        EXPECT_EQ(hasRow, 1) << Text(in);
        ++rows;
      }
    }
  }
  EXPECT_EQ(rows, 48);
  EXPECT_EQ(std::size(kRows), 48u);
}

}  // namespace
