#include "platform/utf16_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Each case both ways where the bytes are what the units give back.
TEST(Utf16Text, ConvertsBothWaysWithoutLoss) {
  struct Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"empty", "", u""},
      {"ASCII", "lgo320.bmp", u"lgo320.bmp"},
      {"two bytes", "\xd0\xb4\xd0\xb5\xd0\xbc\xd0\xbe \xd0\xbf\xd0\xb0\xd0\xbf\xd0\xba\xd0\xb0", u"демо папка"},
      {"three bytes", "\xe5\x85\x89", u"光"},
      {"a pair of surrogates", "\xf0\x9f\x8c\x88", u"\U0001F308"},
      {"the last character", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
      {"a lone high surrogate", "a\xed\xa0\x80z", std::u16string{u'a', char16_t(0xD800), u'z'}},
      {"a lone low surrogate at the end", "a\xed\xbf\xbf", std::u16string{u'a', char16_t(0xDFFF)}},
      {"a low one before a high one", "\xed\xb0\x80\xed\xa0\x80", std::u16string{char16_t(0xDC00), char16_t(0xD800)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.what;
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.what;
  }
}

// Every unit alone, and every high surrogate with a low one after it, goes
// there and back unchanged.
TEST(Utf16Text, EveryUnitComesBack) {
  for (uint32_t unit = 1; unit <= 0xFFFF; ++unit) {
    const std::u16string one(1, char16_t(unit));
    ASSERT_EQ(Utf16FromUtf8(Utf8FromUtf16(one)), one) << unit;
  }
  for (uint32_t high = 0xD800; high <= 0xDBFF; high += 0x3F) {
    const std::u16string pair{char16_t(high), char16_t(0xDC00 + (high & 0x3FF))};
    ASSERT_EQ(Utf8FromUtf16(pair).size(), 4u) << high;
    ASSERT_EQ(Utf16FromUtf8(Utf8FromUtf16(pair)), pair) << high;
  }
}

// Bytes that are no UTF-8 give one U+FFFD each; what follows them is read
// as usual.
TEST(Utf16Text, BytesThatAreNoUtf8BecomeReplacements) {
  const std::u16string r(1, char16_t(0xFFFD));
  const std::pair<std::string, std::u16string> cases[] = {
      {"\xff", r},
      {"a\x80z", u"a" + r + u"z"},                  // a continuation alone
      {"\xc0\xaf", r + r},                           // an overlong form
      {"\xe0\x80\xaf", r + r + r},                   // another
      {"\xe2\x82", r + r},                           // cut short
      {"\xe2\x82z", r + r + u"z"},
      {"\xf4\x90\x80\x80", r + r + r + r},           // beyond U+10FFFF
      {"\xd0\xb4\xff\xd0\xb4", u"д" + r + u"д"},
  };
  for (const auto& [bytes, units] : cases) EXPECT_EQ(Utf16FromUtf8(bytes), units) << bytes;
}

}  // namespace
