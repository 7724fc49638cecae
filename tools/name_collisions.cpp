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
    const std::string folder = std::filesystem::current_path(error).string();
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

// The time whose digits the classes give; false when a digit is still free
// or the number is no time of that many digits.
bool TimeOf(Classes* classes, const int* values, int side, int digits, uint64_t* ms) {
  uint64_t v = 0;
  for (int i = 0; i < digits; ++i) {
    const int d = values[classes->Find(kFirstTimeNode + side * kMaxDigits + i)];
    if (d < 0 || (i == 0 && d == 0 && digits > 1)) return false;
    v = v * 10 + uint64_t(d);
  }
  *ms = v;
  return v <= 0xFFFFFFFFull;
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
  // The classes still free: every digit of ms2 lies in a class with a
  // character or a digit of ms1, so these are ms1's.
  std::vector<int> free;
  for (int i = 0; i < digitsA; ++i) {
    const int root = classes.Find(kFirstTimeNode + i);
    bool seen = classes.value[root] >= 0;
    for (int r : free) seen = seen || r == root;
    if (!seen) free.push_back(root);
  }
  const uint64_t low = LowestOf(digitsA);
  const uint64_t high = HighestOf(digitsA);
  const uint64_t first = FrameIndexFrom(times, low);
  const uint64_t runTimes = FrameIndexFrom(times, high + 1) - first;
  int values[kNodes];
  if (free.size() < 12 && Power10(int(free.size())) <= runTimes) {
    // Every value of the free classes.
    for (uint64_t combination = 0; combination < Power10(int(free.size())); ++combination) {
      for (int i = 0; i < kNodes; ++i) values[i] = classes.value[i];
      uint64_t rest = combination;
      for (int root : free) {
        values[root] = int(rest % 10);
        rest /= 10;
      }
      if (TimeOf(&classes, values, 0, digitsA, msA) && TimeOf(&classes, values, 1, digitsB, msB) &&
          HasFrameAt(times, *msA) && HasFrameAt(times, *msB)) {
        return true;
      }
    }
    return false;
  }
  // Every time of the run with digitsA digits.
  const uint64_t count = FrameTimeCount(times);
  for (uint64_t index = first; index < count; ++index) {
    const uint64_t ms = FrameTimeAt(times, index);
    if (ms > high) break;
    for (int i = 0; i < kNodes; ++i) values[i] = classes.value[i];
    uint64_t rest = ms;
    bool fits = true;
    for (int i = digitsA - 1; i >= 0 && fits; --i, rest /= 10) {
      const int root = classes.Find(kFirstTimeNode + i);
      const int d = int(rest % 10);
      fits = values[root] < 0 || values[root] == d;
      values[root] = d;
    }
    if (fits && TimeOf(&classes, values, 1, digitsB, msB) && HasFrameAt(times, *msB)) {
      *msA = ms;
      return true;
    }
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
