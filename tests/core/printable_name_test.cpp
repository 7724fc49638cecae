#include "platform/printable_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Plain names as they are; any other in quotes, with every control
// character, quote and backslash escaped.
TEST(PrintableName, ShowsControlCharactersAsEscapes) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"lgo320.bmp", "lgo320.bmp"},
      {"a b/\"c\"\\d.png", "a b/\"c\"\\d.png"},  // nothing to escape: shown as it is
      {"", ""},
      {"a\nb", "\"a\\nb\""},
      {"tab\there\r", "\"tab\\there\\r\""},
      {"\x1b[31mred", "\"\\x1b[31mred\""},
      {std::string("nul\0x", 5), "\"nul\\x00x\""},
      {"del\x7f", "\"del\\x7f\""},
      {"q\"\n\\", "\"q\\\"\\n\\\\\""},
      {"gr\xc3\xbc\xc3\x9f", "gr\xc3\xbc\xc3\x9f"},       // UTF-8 as it is
      {"\xe2\x82\xac", "\xe2\x82\xac"},                  // three bytes
      {"\xf0\x9f\x99\x82", "\xf0\x9f\x99\x82"},          // four bytes
      {"c1\xc2\x9b" "31m", "\"c1\\xc2\\x9b31m\""},       // a C1 control
      {"bad\xff", "\"bad\\xff\""},                       // no UTF-8
      {"cut\xe2\x82", "\"cut\\xe2\\x82\""},              // a sequence cut short
      {"long\xc0\xaf", "\"long\\xc0\\xaf\""},            // an overlong form
      {"half\xed\xa0\x80", "\"half\\xed\\xa0\\x80\""},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableName(c.name), c.shown) << c.shown;
}

}  // namespace
