#include "raster/bitmap_loader.h"
#include "resources/little_endian.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/core/utf8_paths.h"

#if defined(_WIN32)
#include <process.h>
#define getpid _getpid
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// ---- a tiny BMP writer ------------------------------------------------------

struct BmpFile {
  uint16_t type = 0x4D42;  // "BM"
  uint32_t offBits = 0;    // 0: where the rows really start
  uint32_t infoSize = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bitCount = 8;
  uint32_t compression = 0;
  uint32_t clrUsed = 0;
  Bytes table;  // colour table bytes as stored: blue, green, red, reserved
  Bytes rows;   // pixel rows in file order
};

Bytes Serialize(const BmpFile& f) {
  const uint32_t rowsAt = static_cast<uint32_t>(54 + f.table.size());
  Bytes out;
  Put16(out, f.type);
  Put32(out, static_cast<uint32_t>(rowsAt + f.rows.size()));
  Put32(out, 0);  // both reserved words
  Put32(out, f.offBits != 0 ? f.offBits : rowsAt);
  Put32(out, f.infoSize);
  Put32(out, static_cast<uint32_t>(f.width));
  Put32(out, static_cast<uint32_t>(f.height));
  Put16(out, f.planes);
  Put16(out, f.bitCount);
  Put32(out, f.compression);
  Put32(out, static_cast<uint32_t>(f.rows.size()));
  Put32(out, 2835);  // 72 dpi, both ways
  Put32(out, 2835);
  Put32(out, f.clrUsed);
  Put32(out, 0);
  out.insert(out.end(), f.table.begin(), f.table.end());
  out.insert(out.end(), f.rows.begin(), f.rows.end());
  return out;
}

int32_t StrideFor(int32_t width, uint16_t bitCount) {
  return static_cast<int32_t>(((int64_t{width} * bitCount + 31) >> 3) & ~int64_t{3});
}

// A picture's rows top to bottom, every byte different from its neighbours
// and from the colour table bytes, so a row read from the wrong place shows.
Bytes Picture(int32_t stride, int32_t rows) {
  Bytes out(static_cast<size_t>(stride) * rows);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < stride; ++x) out[size_t(y) * stride + x] = uint8_t(y * 37 + x * 5 + 1);
  }
  return out;
}

// Colour table entries with a non-zero reserved byte, which must be dropped.
Bytes Table(uint32_t entries) {
  Bytes out;
  for (uint32_t i = 0; i < entries; ++i) {
    out.insert(out.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3 + 7), uint8_t(0xA0 | i)});
  }
  return out;
}

// The 256 words a table of stored bytes converts to: 0x00BBGGRR, zeros past
// the stored entries.
std::vector<uint32_t> Converted(const Bytes& table) {
  std::vector<uint32_t> out(256, 0);
  for (size_t i = 0; i < table.size() / 4; ++i) {
    out[i] = (uint32_t{table[4 * i]} << 16) | (uint32_t{table[4 * i + 1]} << 8) | table[4 * i + 2];
  }
  return out;
}

// A well-formed file of Picture(stride, |height|) with its colour table.
BmpFile Consistent(int32_t width, int32_t height, uint16_t bitCount, uint32_t clrUsed = 0) {
  BmpFile f;
  f.width = width;
  f.height = height;
  f.bitCount = bitCount;
  f.clrUsed = clrUsed;
  f.table = Table(clrUsed == 0 && bitCount == 8 ? 256 : clrUsed);
  const int32_t stride = StrideFor(width, bitCount);
  const int32_t rows = height < 0 ? -height : height;
  const Bytes picture = Picture(stride, rows);
  for (int32_t i = 0; i < rows; ++i) {
    // A bottom-up file stores the last row first.
    int32_t y = height > 0 ? rows - 1 - i : i;
    auto from = picture.begin() + ptrdiff_t(y) * stride;
    f.rows.insert(f.rows.end(), from, from + stride);
  }
  return f;
}

Bytes Cut(Bytes bytes, size_t length) {
  bytes.resize(length);
  return bytes;
}

// ---- loading ------------------------------------------------------------------

// The descriptor the next open would get: it moves up if a load leaks one.
int LowestFreeDescriptor() {
#if defined(_WIN32)
  return 0;
#else
  int fd = open("/dev/null", O_RDONLY);
  close(fd);
  return fd;
#endif
}

struct Load {
  int result;
  BitmapImage image;
  std::string reason;
};

// Loads from path into a record full of junk that the loader must overwrite.
Load LoadPath(const char* path) {
  static uint8_t junkPixels[4];
  static uint32_t junkPalette[4];
  Load out{0, {9, 9, 9, 9, junkPixels, junkPalette}, ""};
  const int fdBefore = LowestFreeDescriptor();
  out.result = LoadBitmapFile(path, &out.image);
  out.reason = BitmapLoadError();
  EXPECT_EQ(LowestFreeDescriptor(), fdBefore) << "file left open";
  return out;
}

Load LoadBytes(const Bytes& bytes) {
  // Tests run as parallel processes, possibly from several build folders.
  static int serial = 0;
  const std::string path = testing::TempDir() + "bitmap_loader_" + std::to_string(getpid()) + "_" +
                           std::to_string(serial++) + ".bmp";
  FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return {0, {}, ""};
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  Load out = LoadPath(path.c_str());
  std::remove(path.c_str());
  return out;
}

bool IsEmpty(const BitmapImage& image) {
  return image.width == 0 && image.height == 0 && image.bitsPerPixel == 0 && image.stride == 0 &&
         image.pixels == nullptr && image.palette == nullptr;
}

// ---- files that load ----------------------------------------------------------

struct AcceptedCase {
  const char* name;
  BmpFile file;
  int32_t stride;
  size_t rowsAt;  // where the builder put the rows, as the loader must assume
};

BmpFile WithOffBits(BmpFile f, uint32_t offBits) {
  f.offBits = offBits;
  return f;
}

BmpFile WithInfoSize(BmpFile f, uint32_t infoSize) {
  f.infoSize = infoSize;
  return f;
}

TEST(BitmapLoader, LoadsWellFormedFilesTopRowFirst) {
  const AcceptedCase cases[] = {
      {"8-bit 320x240 bottom-up, full table", Consistent(320, 240, 8), 320, 1078},
      {"8-bit 320x240 top-down, full table", Consistent(320, -240, 8), 320, 1078},
      {"8-bit, 16 colours", Consistent(7, 3, 8, 16), 8, 118},
      {"8-bit, 256 colours given", Consistent(2, 2, 8, 256), 4, 1078},
      {"8-bit, one pixel", Consistent(1, 1, 8), 4, 1078},
      {"8-bit, 5 wide", Consistent(5, -2, 8), 8, 1078},
      {"16-bit, 3 wide", Consistent(3, 2, 16), 8, 54},
      {"24-bit, 3 wide, no table", Consistent(3, 2, 24), 12, 54},
      {"24-bit, 2 colours", Consistent(3, -2, 24, 2), 12, 62},
      {"32-bit, 3 wide", Consistent(3, 2, 32), 12, 54},
      {"9-bit, 5 wide", Consistent(5, 1, 9), 8, 54},
      {"65535-bit, 1 wide", Consistent(1, 2, 65535), 8192, 54},
      {"bfOffBits past the rows' start", WithOffBits(Consistent(4, 3, 8, 2), 2000), 4, 62},
      {"bfOffBits inside the headers", WithOffBits(Consistent(4, 3, 8, 2), 14), 4, 62},
      {"height 0", Consistent(4, 0, 8), 4, 1078},
  };
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = Serialize(c.file);
    ASSERT_EQ(bytes.size(), c.rowsAt + c.file.rows.size());
    LoadPath("no such file.bmp");  // leaves a failure behind that success clears
    Load load = LoadBytes(bytes);
    ASSERT_EQ(load.result, 1) << load.reason;
    EXPECT_EQ(load.reason, "");
    const BitmapImage& image = load.image;
    EXPECT_EQ(image.width, c.file.width);
    EXPECT_EQ(image.height, c.file.height);
    EXPECT_EQ(image.bitsPerPixel, c.file.bitCount);
    EXPECT_EQ(image.stride, c.stride);
    const int32_t rows = c.file.height < 0 ? -c.file.height : c.file.height;
    const Bytes picture = Picture(c.stride, rows);
    if (rows == 0) {
      EXPECT_EQ(image.pixels, nullptr);
    } else {
      ASSERT_NE(image.pixels, nullptr);
      EXPECT_EQ(Bytes(image.pixels, image.pixels + picture.size()), picture);
    }
    if (c.file.table.empty()) {
      EXPECT_EQ(image.palette, nullptr);
    } else {
      ASSERT_NE(image.palette, nullptr);
      EXPECT_EQ(std::vector<uint32_t>(image.palette, image.palette + 256), Converted(c.file.table));
    }
    FreeBitmapImage(&load.image);
  }
}

TEST(BitmapLoader, BottomUpAndTopDownFilesGiveTheSameStore) {
  Load bottomUp = LoadBytes(Serialize(Consistent(320, 240, 8)));
  Load topDown = LoadBytes(Serialize(Consistent(320, -240, 8)));
  ASSERT_EQ(bottomUp.result, 1);
  ASSERT_EQ(topDown.result, 1);
  EXPECT_EQ(std::memcmp(bottomUp.image.pixels, topDown.image.pixels, 320 * 240), 0);
  // The bottom-up file's last row is the store's first.
  const Bytes file = Serialize(Consistent(320, 240, 8));
  EXPECT_EQ(std::memcmp(bottomUp.image.pixels, file.data() + file.size() - 320, 320), 0);
  FreeBitmapImage(&bottomUp.image);
  FreeBitmapImage(&topDown.image);
}

TEST(BitmapLoader, ColourEntriesBecomeBlueGreenRedWords) {
  BmpFile f = Consistent(4, 1, 8, 3);
  f.table = {0x11, 0x22, 0x33, 0x00,   // the plain case
             0x11, 0x22, 0x33, 0xFF,   // reserved byte dropped
             0xFF, 0x00, 0x80, 0x01};
  Load load = LoadBytes(Serialize(f));
  ASSERT_EQ(load.result, 1);
  const uint32_t* palette = load.image.palette;
  EXPECT_EQ(palette[0], 0x00112233u);
  EXPECT_EQ(palette[1], 0x00112233u);
  EXPECT_EQ(palette[2], 0x00FF0080u);
  uint8_t inMemory[4];
  std::memcpy(inMemory, palette, 4);
  EXPECT_EQ(Bytes(inMemory, inMemory + 4), (Bytes{0x33, 0x22, 0x11, 0x00}));
  for (int i = 3; i < 256; ++i) EXPECT_EQ(palette[i], 0u) << "entry " << i;
  FreeBitmapImage(&load.image);
}

// ---- files that are refused -----------------------------------------------------

struct RefusedCase {
  const char* name;
  Bytes bytes;
  const char* reason;
};

BmpFile Header(int32_t width, int32_t height, uint16_t bitCount = 8, uint32_t clrUsed = 0) {
  BmpFile f;
  f.width = width;
  f.height = height;
  f.bitCount = bitCount;
  f.clrUsed = clrUsed;
  return f;
}

BmpFile Altered(BmpFile f, uint16_t type, uint16_t planes, uint32_t compression, uint16_t bitCount) {
  f.type = type;
  f.planes = planes;
  f.compression = compression;
  f.bitCount = bitCount;
  return f;
}

void ExpectRefused(const RefusedCase& c) {
  SCOPED_TRACE(c.name);
  Load load = LoadBytes(c.bytes);
  EXPECT_EQ(load.result, -2);
  EXPECT_TRUE(IsEmpty(load.image));
  EXPECT_EQ(load.reason, c.reason);
}

// The signature first, so that whatever is no BMP is named as such; then
// the information header's size, as only the 40-byte form is laid out as
// read; then planes, compression and bit count.
TEST(BitmapLoader, HeaderTestsRefuseInOrder) {
  const BmpFile good = Consistent(4, 2, 8);
  const uint16_t bm = 0x4D42, ba = 0x4142;
  const RefusedCase cases[] = {
      {"planes 0", Serialize(Altered(good, bm, 0, 0, 8)), "plane count is not 1"},
      {"planes 2", Serialize(Altered(good, bm, 2, 0, 8)), "plane count is not 1"},
      {"run-length", Serialize(Altered(good, bm, 1, 1, 8)), "compressed"},
      {"bit fields", Serialize(Altered(good, bm, 1, 3, 8)), "compressed"},
      {"4 bits", Serialize(Altered(good, bm, 1, 0, 4)), "fewer than 8 bits per pixel"},
      {"1 bit", Serialize(Altered(good, bm, 1, 0, 1)), "fewer than 8 bits per pixel"},
      {"0 bits", Serialize(Altered(good, bm, 1, 0, 0)), "fewer than 8 bits per pixel"},
      {"first word BA", Serialize(Altered(good, ba, 1, 0, 8)), "not a BMP file"},
      {"first word 0", Serialize(Altered(good, 0, 1, 0, 8)), "not a BMP file"},
      {"all four wrong", Serialize(Altered(good, ba, 2, 1, 4)), "not a BMP file"},
      {"the last three wrong", Serialize(Altered(good, bm, 2, 1, 4)), "plane count is not 1"},
      {"the last two wrong", Serialize(Altered(good, bm, 1, 1, 4)), "compressed"},
      {"wrong word before width 0", Serialize(Altered(Header(0, 2), ba, 1, 0, 8)), "not a BMP file"},
      {"wrong word and header size", Serialize(WithInfoSize(Altered(good, ba, 1, 0, 8), 124)), "not a BMP file"},
      {"header size and planes wrong", Serialize(WithInfoSize(Altered(good, bm, 2, 0, 8), 108)),
       "info header of 108 bytes: only the 40-byte form is read"},
  };
  for (const RefusedCase& c : cases) ExpectRefused(c);
}

// Every other size of information header is refused with its own reason,
// also in a file too short to hold the 40 bytes (the 12-byte form's
// headers end at offset 26).
TEST(BitmapLoader, RefusesEveryOtherInfoHeaderSize) {
  for (uint32_t size : {0u, 12u, 39u, 41u, 52u, 56u, 64u, 108u, 124u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(size);
    const std::string reason =
        "info header of " + std::to_string(size) + " bytes: only the 40-byte form is read";
    ExpectRefused({"whole file", Serialize(WithInfoSize(Consistent(4, 3, 8), size)), reason.c_str()});
    ExpectRefused({"26 bytes", Cut(Serialize(WithInfoSize(Consistent(4, 3, 8), size)), 26), reason.c_str()});
  }
}

// What is no BMP at all is named so, whatever its first bytes.
TEST(BitmapLoader, NamesEveryOtherKindOfFileNotABmp) {
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  Bytes elf = {0x7F, 'E', 'L', 'F', 2, 1, 1, 0};
  elf.resize(64, 0);
  const std::string text = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1:daemon:/usr/sbin\n";
  const std::string readme = "# Zinnober Lightsource Logo\n\nA real-time, software-rendered graphics demo.\n";
  const RefusedCase cases[] = {
      {"a PNG", png, "not a BMP file"},
      {"a program", elf, "not a BMP file"},
      {"a password file", Bytes(text.begin(), text.end()), "not a BMP file"},
      {"a text", Bytes(readme.begin(), readme.end()), "not a BMP file"},
  };
  for (const RefusedCase& c : cases) ExpectRefused(c);
}

TEST(BitmapLoader, RefusesHostileFilesWithoutHarm) {
  const Bytes full = Serialize(Consistent(4, 3, 8));  // 54 + 1024 + 3 rows of 4
  ASSERT_EQ(full.size(), 1090u);
  const Bytes truecolour = Serialize(Consistent(3, -2, 24));  // 54 + 2 rows of 12
  const char* truncated = "file is truncated";
  const char* tooLarge = "image is larger than 256 MiB";
  const RefusedCase cases[] = {
      {"empty file", {}, "not a BMP file"},
      {"one byte", Cut(full, 1), "not a BMP file"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a BMP file"},
      {"signature only", Cut(full, 2), truncated},
      {"file header cut", Cut(full, 13), truncated},
      {"file header only", Cut(full, 14), truncated},
      {"information header cut", Cut(full, 53), truncated},
      {"no colour table", Cut(full, 54), truncated},
      {"colour table cut", Cut(full, 54 + 1023), truncated},
      {"no rows", Cut(full, 1078), truncated},
      {"row cut", Cut(full, 1078 + 5), truncated},
      {"last byte missing", Cut(full, 1089), truncated},
      {"24-bit last byte missing", Cut(truecolour, 77), truncated},
      {"257 colours", Serialize(Consistent(4, 3, 8, 257)), "colour count above 256"},
      {"1000 colours", Serialize(Consistent(4, 3, 8, 1000)), "colour count above 256"},
      {"2^32-1 colours, 24-bit", Serialize(Header(3, 2, 24, 0xFFFFFFFF)), "colour count above 256"},
      {"width 0", Serialize(Consistent(0, 3, 8)), "width is not positive"},
      {"width -1", Serialize(Header(-1, 3)), "width is not positive"},
      {"width -2^31", Serialize(Header(INT32_MIN, 3)), "width is not positive"},
      {"height -2^31", Serialize(Header(4, INT32_MIN)), "height is out of range"},
      {"100000 x 100000", Serialize(Header(100000, 100000)), tooLarge},
      {"rows of 2^31-1 32-bit pixels", Serialize(Header(INT32_MAX, 1, 32)), tooLarge},
      {"rows of 2^31-1 65535-bit pixels", Serialize(Header(INT32_MAX, -1, 65535)), tooLarge},
      {"2^31-1 rows", Serialize(Header(1, INT32_MAX)), tooLarge},
      {"one row over the cap", Serialize(Header(16384, 16385)), tooLarge},
      {"one row over the cap, top-down", Serialize(Header(16384, -16385)), tooLarge},
      {"a row over the cap", Serialize(Header((1 << 28) + 1, 0)), tooLarge},
      // Exactly at the cap, with a row bit count of 2^31: taken on, then short.
      {"a row at the cap", Serialize(Header(1 << 27, 1, 16)), truncated},
  };
  for (const RefusedCase& c : cases) ExpectRefused(c);
}

TEST(BitmapLoader, UnopenablePathsGiveMinusOneWithTheSystemsReason) {
  const std::string folder = testing::TempDir();
  // The system's words for a missing file; on Windows its own sentence.
#if defined(_WIN32)
  const std::string missing = "cannot be opened: ";
#else
  const std::string missing = std::string("cannot be opened: ") + std::strerror(ENOENT);
#endif
  struct Case {
    const char* path;
    std::string reason;
  };
  const Case cases[] = {
      {"no such file.bmp", missing},
      {"", missing},
#if !defined(_WIN32)
      // A folder opens on POSIX, but is no file to read.
      {folder.c_str(), "not a regular file"},
#endif
  };
  for (const Case& c : cases) {
    Load load = LoadPath(c.path);
    EXPECT_EQ(load.result, -1) << c.path;
    EXPECT_TRUE(IsEmpty(load.image)) << c.path;
#if defined(_WIN32)
    EXPECT_EQ(load.reason.rfind(c.reason, 0), 0u) << load.reason;
    EXPECT_GT(load.reason.size(), c.reason.size()) << load.reason;
#else
    EXPECT_EQ(load.reason, c.reason) << c.path;
#endif
  }
  EXPECT_EQ(LoadPath(nullptr).result, -1);
  EXPECT_EQ(LoadBitmapFile("no such file.bmp", nullptr), -2);
}

// A name is UTF-8 on every system: a file in a folder named in several
// scripts opens by that name, and one that is not there is named missing.
TEST(BitmapLoader, OpensNamesInAnyScript) {
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / PathOf("bitmap_loader_" + std::to_string(getpid()) + " " +
                                                          kFolderInManyScripts);
  std::filesystem::create_directories(folder);
  const Bytes bytes = Serialize(Consistent(4, 3, 8));
  std::ofstream(folder / PathOf("\xd0\xbb\xd0\xbe\xd0\xb3\xd0\xbe.bmp"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  Load load = LoadPath(NameOf(folder / PathOf("\xd0\xbb\xd0\xbe\xd0\xb3\xd0\xbe.bmp")).c_str());
  EXPECT_EQ(load.result, 1) << load.reason;
  EXPECT_EQ(load.image.width, 4);
  FreeBitmapImage(&load.image);
  Load missing = LoadPath(NameOf(folder / "lgo320.bmp").c_str());
  EXPECT_EQ(missing.result, -1);
  EXPECT_EQ(missing.reason.rfind("cannot be opened: ", 0), 0u) << missing.reason;
  std::filesystem::remove_all(folder);
}

#if !defined(_WIN32)
// Whatever the name leads to must be a regular file, tested on the opened
// handle: a FIFO with no writer, a device, a socket and a folder, each also
// behind a symbolic link, are refused at once (never waited on), with the
// file closed; a loop of links and an unreadable file give the system's
// reason. A test that hangs here has found the fault.
TEST(BitmapLoader, RefusesWhatIsNoRegularFileWithoutWaiting) {
  const std::string dir = testing::TempDir() + "bitmap_loader_not_regular_" + std::to_string(getpid());
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0) << std::strerror(errno);
  const std::string fifo = dir + "/fifo.bmp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  const std::string socketPath = dir + "/socket.bmp";
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  ASSERT_EQ(symlink("/dev/zero", (dir + "/device-link.bmp").c_str()), 0);
  ASSERT_EQ(symlink("fifo.bmp", (dir + "/fifo-link.bmp").c_str()), 0);
  ASSERT_EQ(symlink("loop-b.bmp", (dir + "/loop-a.bmp").c_str()), 0);
  ASSERT_EQ(symlink("loop-a.bmp", (dir + "/loop-b.bmp").c_str()), 0);
  const std::string locked = dir + "/locked.bmp";
  FILE* file = std::fopen(locked.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  chmod(locked.c_str(), 0);

  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases = {
      {fifo, "not a regular file"},
      {dir + "/fifo-link.bmp", "not a regular file"},
      {"/dev/null", "not a regular file"},
      {dir + "/device-link.bmp", "not a regular file"},
      {dir, "not a regular file"},
      // A socket cannot even be opened; it is no file either.
      {socketPath, "not a regular file"},
      {dir + "/loop-a.bmp", std::string("cannot be opened: ") + std::strerror(ELOOP)},
  };
  // Permission checks do not apply to root.
  if (geteuid() != 0) cases.push_back({locked, std::string("cannot be opened: ") + std::strerror(EACCES)});
  for (const Case& c : cases) {
    Load load = LoadPath(c.path.c_str());
    EXPECT_EQ(load.result, -1) << c.path;
    EXPECT_TRUE(IsEmpty(load.image)) << c.path;
    EXPECT_EQ(load.reason, c.reason) << c.path;
  }
  close(sock);
  for (const char* name : {"fifo.bmp", "socket.bmp", "device-link.bmp", "fifo-link.bmp", "loop-a.bmp",
                           "loop-b.bmp", "locked.bmp"}) {
    unlink((dir + "/" + name).c_str());
  }
  rmdir(dir.c_str());
}
#endif

TEST(BitmapLoader, FreeEmptiesTheRecordAndIsSafeTwice) {
  Load load = LoadBytes(Serialize(Consistent(4, 3, 8)));
  ASSERT_EQ(load.result, 1);
  FreeBitmapImage(&load.image);
  EXPECT_TRUE(IsEmpty(load.image));
  FreeBitmapImage(&load.image);
  EXPECT_TRUE(IsEmpty(load.image));
  BitmapImage empty{};
  FreeBitmapImage(&empty);
  EXPECT_TRUE(IsEmpty(empty));
  FreeBitmapImage(nullptr);
}

}  // namespace
