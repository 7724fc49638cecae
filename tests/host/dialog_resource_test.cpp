// Dialog 103: the data every backend lays out, the committed .rc file's
// DIALOG block written from it, and what the Windows resource compiler
// makes of that block, read back from the compiled resource.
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

TEST(DialogResource, DataIsTheDriverDialog) {
  const DialogTemplate& d = g_dialog103;
  EXPECT_EQ(d.id, 103);
  EXPECT_EQ(d.languagePrimary, 7);
  EXPECT_EQ(d.languageSub, 1);
  EXPECT_EQ(d.style, 0x90C800C4u);
  EXPECT_STREQ(d.caption, "Direct Draw Display Auswahl");
  EXPECT_STREQ(d.fontName, "Helv");
  EXPECT_EQ(d.fontPoints, 8);
  ASSERT_EQ(d.controlCount, 5);
  // In tab order: group box, list box, Ok (the default), Abbruch, picture.
  const int ids[] = {-1, 102, 1, 2, 101};
  const DialogControlKind kinds[] = {kGroupBox, kListBox, kDefaultButton, kButton, kPicture};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d.controls[i].id, ids[i]);
    EXPECT_EQ(d.controls[i].kind, kinds[i]);
  }
  EXPECT_STREQ(d.controls[0].text, "Vorhandene Treiber: ");  // ends in a blank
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

  const DialogTemplate& d = g_dialog103;
  char line[256];
  std::vector<std::string> expected;
  std::snprintf(line, sizeof line, "LANGUAGE %d, %d", d.languagePrimary, d.languageSub);
  expected.push_back(line);
  std::snprintf(line, sizeof line, "%d DIALOG MOVEABLE PURE DISCARDABLE %d, %d, %d, %d", d.id, d.x,
                d.y, d.width, d.height);
  expected.push_back(line);
  std::snprintf(line, sizeof line, "STYLE 0x%08x", unsigned(d.style));
  expected.push_back(line);
  std::snprintf(line, sizeof line, "CAPTION \"%s\"", d.caption);
  expected.push_back(line);
  std::snprintf(line, sizeof line, "FONT %d, \"%s\"", d.fontPoints, d.fontName);
  expected.push_back(line);
  expected.push_back("BEGIN");
  for (int i = 0; i < d.controlCount; ++i) {
    const DialogControl& c = d.controls[i];
    // Control ids are 16-bit words in the compiled template: -1 is 65535.
    std::snprintf(line, sizeof line, "  CONTROL \"%s\", %d, \"%s\", 0x%08x, %d, %d, %d, %d",
                  c.text != nullptr ? c.text : "", c.id & 0xFFFF, c.className, unsigned(c.style),
                  c.x, c.y, c.width, c.height);
    expected.push_back(line);
  }
  expected.push_back("END");
  EXPECT_EQ(lines, expected) << text;
}

}  // namespace
