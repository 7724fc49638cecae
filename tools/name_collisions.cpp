// Two names collide when, for frames at ms1 and ms2 of the run, they spell
// the same text. For given digit counts L1 of ms1 and L2 of ms2 each name
// is a fixed row of cells, each a character or one digit of its time; two
// rows of one length collide exactly when they can be made equal cell by
// cell. Lining them up gives a handful of classes of digits that must be
// equal, some fixed to a character of the other name. Whichever is fewer is
// then tried: the values of the free classes, or the run's times of L1
// digits; each try fixes both times, which must both be frames of the run.
#include "tools/name_collisions.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "tools/frame_names.h"

namespace {

constexpr int kMaxDigits = 10;  // of a 32-bit time
// Nodes of the classes: the ten digit characters, then the digits of ms1
// (most significant first), then those of ms2.
constexpr int kDigitNodes = 10;
constexpr int kFirstTimeNode = kDigitNodes;
constexpr int kNodes = kDigitNodes + 2 * kMaxDigits;

// One character of a name as written for a time of known digit count.
struct Cell {
  char character;  // when digit < 0
  int digit;       // index of the time's digit shown, or -1
};

char Folded(char c) {
#if defined(_WIN32)
  // File names there do not tell letter case apart.
  if (c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
#endif
  return c;
}

bool IsSeparator(char c) {
#if defined(_WIN32)
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// The root a path starts from ("/", or on Windows also "c:/"), or "" for a
// relative path.
std::string RootOf(const std::string& path) {
  if (!path.empty() && IsSeparator(path[0])) return "/";
#if defined(_WIN32)
  if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) return std::string(1, Folded(path[0])) + ":/";
#endif
  return "";
}

// The name made comparable, as pieces: absolute (when the working folder
// can be known; in a folder that was removed it cannot, and relative names
// are compared as they are), its components joined by single slashes,
// with "." and ".." taken out. The working folder's part is plain text
// whatever it holds; only the name's own part has time fields.
std::vector<NamePiece> ComparablePieces(const std::string& name) {
  std::vector<std::string> components;
  std::vector<bool> ownPart;
  auto add = [&](const std::string& path, size_t from, bool own) {
    for (size_t at = from; at <= path.size();) {
      size_t end = at;
      while (end < path.size() && !IsSeparator(path[end])) ++end;
      const std::string component = path.substr(at, end - at);
      at = end + 1;
      if (component.empty() || component == ".") continue;
      if (component == ".." && !components.empty() && components.back() != "..") {
        components.pop_back();
        ownPart.pop_back();
        continue;
      }
      components.push_back(component);
      ownPart.push_back(own);
    }
  };
  std::string root = RootOf(name);
  if (root.empty()) {
    std::error_code error;
    // In UTF-8, as the names are (on Windows too).
    const std::u8string utf8 = std::filesystem::current_path(error).u8string();
    const std::string folder(utf8.begin(), utf8.end());
    if (!error && !RootOf(folder).empty()) {
      root = RootOf(folder);
      add(folder, IsSeparator(folder[0]) ? 1 : 3, false);
    }
    add(name, 0, true);
  } else {
    add(name, IsSeparator(name[0]) ? 1 : 3, true);
  }
  std::vector<NamePiece> pieces;
  pieces.push_back({root, 0, 0});
  bool first = true;
  for (size_t i = 0; i < components.size(); ++i) {
    // ".." above the root is the root.
    if (!root.empty() && components[i] == "..") continue;
    if (!first) pieces.push_back({"/", 0, 0});
    first = false;
    if (!ownPart[i]) {
      pieces.push_back({components[i], 0, 0});
      continue;
    }
    for (const NamePiece& piece : SplitTimeFields(components[i])) pieces.push_back(piece);
  }
  return pieces;
}

// The file the pieces give at ms, as compared.
std::string FileAt(const std::vector<NamePiece>& pieces, uint32_t ms) {
  const std::string digits = std::to_string(ms);
  std::string file;
  for (const NamePiece& piece : pieces) {
    if (!piece.field) {
      for (char c : piece.text) file += Folded(c);
      continue;
    }
    if (size_t(piece.width) > digits.size()) file.append(piece.width - digits.size(), '0');
    file += digits;
  }
  return file;
}

std::vector<Cell> CellsFor(const std::vector<NamePiece>& pieces, int digits) {
  std::vector<Cell> cells;
  for (const NamePiece& piece : pieces) {
    if (!piece.field) {
      for (char c : piece.text) cells.push_back({Folded(c), -1});
      continue;
    }
    for (int pad = piece.width - digits; pad > 0; --pad) cells.push_back({'0', -1});
    for (int i = 0; i < digits; ++i) cells.push_back({0, i});
  }
  return cells;
}

bool HasField(const std::vector<NamePiece>& pieces) {
  for (const NamePiece& piece : pieces) {
    if (piece.field) return true;
  }
  return false;
}

uint64_t Power10(int n) {
  uint64_t v = 1;
  while (n-- > 0) v *= 10;
  return v;
}

// The times of `digits` digits.
uint64_t LowestOf(int digits) { return digits == 1 ? 0 : Power10(digits - 1); }
uint64_t HighestOf(int digits) {
  const uint64_t high = Power10(digits) - 1;
  return high > 0xFFFFFFFFull ? 0xFFFFFFFFull : high;
}

struct Classes {
  int parent[kNodes];
  int value[kNodes];  // a root's digit, or -1 while free

  Classes() {
    for (int i = 0; i < kNodes; ++i) {
      parent[i] = i;
      value[i] = i < kDigitNodes ? i : -1;
    }
  }
  int Find(int node) {
    while (parent[node] != node) node = parent[node] = parent[parent[node]];
    return node;
  }
  // False when the two hold different digits.
  bool Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a == b) return true;
    if (value[a] >= 0 && value[b] >= 0 && value[a] != value[b]) return false;
    if (value[a] < 0) value[a] = value[b];
    parent[b] = a;
    return true;
  }
};

// The node a cell stands for on side 0 (ms1) or 1 (ms2); -1 for a
// character that is no digit.
int NodeOf(const Cell& cell, int side) {
  if (cell.digit >= 0) return kFirstTimeNode + side * kMaxDigits + cell.digit;
  if (cell.character >= '0' && cell.character <= '9') return cell.character - '0';
  return -1;
}

// What lining two names up says about their times: each digit of ms1 is
// free, fixed, or equal to an earlier one; each digit of ms2 is fixed or
// equal to a digit of ms1 (it is shown at a place the other name fills
// with a character or a digit of ms1).
struct Links {
  int digitsA;
  int digitsB;
  int fixedA[kMaxDigits];  // the digit it must be, or -1
  int sameA[kMaxDigits];   // an earlier digit of ms1 it equals, or -1
  int fromB[kMaxDigits];   // ms2's digit: the digit of ms1 it equals, or -1 - the digit it must be
};

// The run's times, for asking often whether a time is one of them.
struct RunTimes {
  const FrameTimes& times;
  uint64_t lastTime;  // of the last frame

  explicit RunTimes(const FrameTimes& t) : times(t), lastTime(FrameTimeAt(t, FrameTimeCount(t) - 1)) {}
  bool Has(uint64_t ms) const {
    if (ms < times.first || ms > lastTime) return false;
    if (times.rateNumerator == 0) return (ms - times.first) % times.step == 0;
    return HasFrameAt(times, ms) != 0;
  }
};

// True with both times when ms1's digits (most significant first) fit the
// links and give an ms2 of its digit count; both must be frames of the run
// (ms1 is known to be one when aFrame).
bool Try(const Links& links, const int* digitsA, const RunTimes& run, bool aFrame, uint64_t* msA,
         uint64_t* msB) {
  uint64_t a = 0;
  for (int i = 0; i < links.digitsA; ++i) {
    const int d = digitsA[i];
    if ((links.fixedA[i] >= 0 && d != links.fixedA[i]) || (links.sameA[i] >= 0 && d != digitsA[links.sameA[i]])) {
      return false;
    }
    a = a * 10 + uint64_t(d);
  }
  uint64_t b = 0;
  for (int j = 0; j < links.digitsB; ++j) {
    const int d = links.fromB[j] >= 0 ? digitsA[links.fromB[j]] : -1 - links.fromB[j];
    b = b * 10 + uint64_t(d);
    // No leading zero but for the time 0 itself.
    if (j == 0 && d == 0 && links.digitsB > 1) return false;
  }
  if (links.digitsA > 1 && digitsA[0] == 0) return false;
  if (!run.Has(b) || (!aFrame && !run.Has(a))) return false;
  *msA = a;
  *msB = b;
  return true;
}

// Tries name a at times of digitsA digits against name b at times of
// digitsB digits; true with both times when they meet.
bool Meet(const std::vector<Cell>& a, int digitsA, const std::vector<Cell>& b, int digitsB,
          const FrameTimes& times, uint64_t* msA, uint64_t* msB) {
  if (a.size() != b.size()) return false;
  Classes classes;
  for (size_t i = 0; i < a.size(); ++i) {
    const int nodeA = NodeOf(a[i], 0);
    const int nodeB = NodeOf(b[i], 1);
    if (nodeA < 0 || nodeB < 0) {
      if (nodeA < 0 && nodeB < 0 && a[i].character == b[i].character) continue;
      return false;
    }
    if (!classes.Join(nodeA, nodeB)) return false;
  }
  Links links = {digitsA, digitsB, {}, {}, {}};
  int leaders = 0;  // digits of ms1 that are free and equal to no earlier one
  for (int i = 0; i < digitsA; ++i) {
    const int root = classes.Find(kFirstTimeNode + i);
    links.fixedA[i] = classes.value[root];
    links.sameA[i] = -1;
    for (int k = 0; k < i && links.sameA[i] < 0; ++k) {
      if (classes.Find(kFirstTimeNode + k) == root) links.sameA[i] = k;
    }
    if (links.fixedA[i] < 0 && links.sameA[i] < 0) ++leaders;
  }
  for (int j = 0; j < digitsB; ++j) {
    const int root = classes.Find(kFirstTimeNode + kMaxDigits + j);
    links.fromB[j] = classes.value[root] >= 0 ? -1 - classes.value[root] : -1;
    for (int k = 0; k < digitsA && links.fromB[j] == -1 && classes.value[root] < 0; ++k) {
      if (classes.Find(kFirstTimeNode + k) == root) links.fromB[j] = k;
    }
  }
  const uint64_t low = LowestOf(digitsA);
  const uint64_t high = HighestOf(digitsA);
  const uint64_t first = FrameIndexFrom(times, low);
  const uint64_t runTimes = FrameIndexFrom(times, high + 1) - first;
  const RunTimes run(times);
  int digits[kMaxDigits];
  if (Power10(leaders) <= runTimes) {
    // Every value of the free digits.
    for (uint64_t combination = 0; combination < Power10(leaders); ++combination) {
      uint64_t rest = combination;
      for (int i = 0; i < digitsA; ++i) {
        if (links.fixedA[i] >= 0) {
          digits[i] = links.fixedA[i];
        } else if (links.sameA[i] >= 0) {
          digits[i] = digits[links.sameA[i]];
        } else {
          digits[i] = int(rest % 10);
          rest /= 10;
        }
      }
      if (Try(links, digits, run, false, msA, msB)) return true;
    }
    return false;
  }
  // Every time of the run with digitsA digits.
  const uint64_t count = FrameTimeCount(times);
  for (uint64_t index = first; index < count; ++index) {
    uint64_t rest = FrameTimeAt(times, index);
    if (rest > high) break;
    for (int i = digitsA - 1; i >= 0; --i, rest /= 10) digits[i] = int(rest % 10);
    if (Try(links, digits, run, true, msA, msB)) return true;
  }
  return false;
}

}  // namespace

int FindNameCollision(const std::vector<std::string>& names, const FrameTimes& times, NameCollision* collision) {
  std::vector<std::vector<NamePiece>> pieces;
  for (const std::string& name : names) pieces.push_back(ComparablePieces(name));
  const uint64_t count = FrameTimeCount(times);
  if (count == 1) {
    const uint32_t ms = FrameTimeAt(times, 0);
    for (size_t a = 0; a < names.size(); ++a) {
      for (size_t b = a + 1; b < names.size(); ++b) {
        if (FileAt(pieces[a], ms) == FileAt(pieces[b], ms)) {
          *collision = {a, b, ms, ms};
          return 1;
        }
      }
    }
    return 0;
  }
  for (size_t a = 0; a < names.size(); ++a) {
    // Without a time field (none given, or "{ms}/.." taken out) a name
    // gives one file for every frame.
    if (!HasField(pieces[a])) {
      *collision = {a, a, FrameTimeAt(times, 0), FrameTimeAt(times, 1)};
      return 1;
    }
  }
  // The digit counts the run's times have.
  std::vector<int> counts;
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    if (FrameIndexFrom(times, LowestOf(digits)) < FrameIndexFrom(times, HighestOf(digits) + 1)) {
      counts.push_back(digits);
    }
  }
  for (size_t a = 0; a < names.size(); ++a) {
    for (size_t b = a + 1; b < names.size(); ++b) {
      for (int digitsA : counts) {
        const std::vector<Cell> cellsA = CellsFor(pieces[a], digitsA);
        for (int digitsB : counts) {
          uint64_t msA = 0;
          uint64_t msB = 0;
          if (Meet(cellsA, digitsA, CellsFor(pieces[b], digitsB), digitsB, times, &msA, &msB)) {
            *collision = {a, b, uint32_t(msA), uint32_t(msB)};
            return 1;
          }
        }
      }
    }
  }
  return 0;
}
