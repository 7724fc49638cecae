// Dialog 103: the data every backend lays out, the committed .rc file's
// DIALOG block written from it, and what the Windows resource compiler
// makes of that block, read back from the compiled resource. The data and
// the compiled resource are each held to the dialog's values as written
// out in this file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "resources/dialog_103.h"

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string DialogBlock() {
  char block[4096];
  EXPECT_GT(WriteDialogRc(g_dialog103, block, sizeof block), 0);
  return block;
}

// What the driver dialog is, written out here rather than taken from the
// data under test. Styles are the platform's values.
constexpr uint32_t kPopup = 0x80000000, kChild = 0x40000000, kVisible = 0x10000000;
constexpr uint32_t kCaption = 0x00C00000, kBorder = 0x00800000, kVerticalScroll = 0x00200000;
constexpr uint32_t kSystemMenu = 0x00080000, kTabStop = 0x00010000;
constexpr uint32_t kModalFrame = 0x80, kSetFont = 0x40, kThreeDLook = 0x4;
constexpr uint32_t kGroupBoxStyle = 0x7, kPushStyle = 0x0, kDefaultPushStyle = 0x1;
constexpr uint32_t kListNotify = 0x1, kListSort = 0x2, kListHasStrings = 0x40;
constexpr uint32_t kEnhancedMetafile = 0xF;

constexpr uint32_t kDialogStyle = kPopup | kVisible | kCaption | kSystemMenu | kModalFrame | kSetFont | kThreeDLook;
static_assert(kDialogStyle == 0x90C800C4, "the styles make up the dialog's style word");

struct ExpectedControl {
  DialogControlKind kind;
  int id;
  const char* className;
  const char* text;  // null: none
  int x, y, width, height;
  uint32_t style;
};

// In tab order.
const ExpectedControl kExpectedControls[] = {
    {kGroupBox, -1, "BUTTON", "Vorhandene Treiber: ", 8, 10, 124, 91, kChild | kVisible | kGroupBoxStyle},
    {kListBox, 102, "LISTBOX", nullptr, 14, 22, 111, 77,
     kChild | kVisible | kBorder | kVerticalScroll | kTabStop | kListNotify | kListSort | kListHasStrings},
    {kDefaultButton, 1, "BUTTON", "&Ok", 140, 69, 40, 14, kChild | kVisible | kTabStop | kDefaultPushStyle},
    {kButton, 2, "BUTTON", "Abbruch", 140, 86, 40, 14, kChild | kVisible | kTabStop | kPushStyle},
    {kPicture, 101, "STATIC", "101", 150, 32, 20, 18, kChild | kVisible | kEnhancedMetafile},
};

std::string OrNone(const char* text) { return text != nullptr ? text : "(none)"; }

TEST(DialogResource, DataIsTheDriverDialog) {
  const DialogTemplate& d = g_dialog103;
  EXPECT_EQ(d.id, 103);
  EXPECT_EQ(d.languagePrimary, 7);  // German
  EXPECT_EQ(d.languageSub, 1);      // Germany
  EXPECT_EQ(d.x, 25);
  EXPECT_EQ(d.y, 32);
  EXPECT_EQ(d.width, 190);
  EXPECT_EQ(d.height, 110);
  EXPECT_EQ(d.style, kDialogStyle);
  EXPECT_STREQ(d.caption, "Direct Draw Display Auswahl");
  EXPECT_STREQ(d.fontName, "Helv");
  EXPECT_EQ(d.fontPoints, 8);
  ASSERT_EQ(d.controlCount, int(std::size(kExpectedControls)));
  for (int i = 0; i < d.controlCount; ++i) {
    const DialogControl& c = d.controls[i];
    const ExpectedControl& e = kExpectedControls[i];
    SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(e.id));
    EXPECT_EQ(c.kind, e.kind);
    EXPECT_EQ(c.id, e.id);
    EXPECT_STREQ(c.className, e.className);
    EXPECT_EQ(OrNone(c.text), OrNone(e.text));
    EXPECT_EQ(c.x, e.x);
    EXPECT_EQ(c.y, e.y);
    EXPECT_EQ(c.width, e.width);
    EXPECT_EQ(c.height, e.height);
    EXPECT_EQ(c.style, e.style) << std::hex << c.style << " against " << e.style;
  }
}

TEST(DialogResource, CommittedRcHoldsTheBlockWrittenFromTheData) {
  std::string rc = ReadText(LIGHTSOURCE_SOURCE_DIR "/resources/lightsource.rc");
  ASSERT_FALSE(rc.empty());
  std::string block = DialogBlock();
  EXPECT_NE(rc.find(block), std::string::npos)
      << "resources/lightsource.rc should hold, as written from resources/dialog_103.cpp:\n"
      << block;
}

TEST(DialogResource, ShortBufferIsRefused) {
  char small[64];
  EXPECT_EQ(WriteDialogRc(g_dialog103, small, sizeof small), -1);
}

// The resource compiler's own reading of the block: compiled and decompiled,
// it gives back the language, placement, caption, font, styles and controls.
TEST(DialogResource, ResourceCompilerGivesTheValuesBack) {
  const char* windres = "i686-w64-mingw32-windres";
  if (std::system("command -v i686-w64-mingw32-windres >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << windres << " is not installed";
  }
  char folder[] = "/tmp/lightsource-rc-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string res = std::string(folder) + "/lightsource.res";
  const std::string compile = std::string(windres) + " -I " LIGHTSOURCE_SOURCE_DIR "/resources " +
                              LIGHTSOURCE_SOURCE_DIR "/resources/lightsource.rc -O res -o " + res;
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
  const std::string decompile = std::string(windres) + " -i " + res + " -O rc";
  FILE* pipe = popen(decompile.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string text;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  pclose(pipe);
  std::remove(res.c_str());
  rmdir(folder);

  // The dialog's part of the decompiled text, from its LANGUAGE line to END.
  size_t start = text.find("Name: 103.");
  ASSERT_NE(start, std::string::npos) << text;
  start = text.find("LANGUAGE", start);
  size_t end = text.find("\nEND", start);
  ASSERT_NE(end, std::string::npos) << text;
  std::vector<std::string> lines;
  std::istringstream in(text.substr(start, end + 4 - start));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }

  // Control ids are 16-bit words in the compiled template: -1 is 65535.
  std::vector<std::string> expected = {
      "LANGUAGE 7, 1",
      "103 DIALOG MOVEABLE PURE DISCARDABLE 25, 32, 190, 110",
      "STYLE 0x90c800c4",
      "CAPTION \"Direct Draw Display Auswahl\"",
      "FONT 8, \"Helv\"",
      "BEGIN",
  };
  char line[256];
  for (const ExpectedControl& c : kExpectedControls) {
    std::snprintf(line, sizeof line, "  CONTROL \"%s\", %d, \"%s\", 0x%08x, %d, %d, %d, %d",
                  c.text != nullptr ? c.text : "", c.id & 0xFFFF, c.className, unsigned(c.style), c.x, c.y,
                  c.width, c.height);
    expected.push_back(line);
  }
  expected.push_back("END");
  EXPECT_EQ(lines, expected) << text;
}

}  // namespace
