/*
 * Converts text between UTF-8 and UTF-16 one code point at a time; malformed bytes are replaced
 * rather than reported. Towards UTF-16, DecodeAt checks one sequence and gives its length, by
 * which the caller moves on. Towards UTF-8, surrogate pairs are joined before AppendUtf8 writes
 * the bytes. The Windows wchar_t versions go through the same two conversions.
 */
#include "platform/utf16_text.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The code point encoded at text[at] and its length in bytes; 0 for a
// length when the bytes there are no sequence. A surrogate's three bytes
// are taken as its value, so that a lone one comes back as it went.
int DecodeAt(std::string_view text, size_t at, uint32_t* code) {
  const uint8_t lead = static_cast<uint8_t>(text[at]);
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  int length;
  uint32_t value;
  // The smallest value that needs this length: E0 80 AF gives 0x2F, below 0x800, and is refused.
  uint32_t least;
  // C0 and C1 are left out because they could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < size_t(length)) return 0;
  for (int i = 1; i < length; ++i) {
    const uint8_t next = static_cast<uint8_t>(text[at + i]);
    if (!IsContinuation(next)) return 0;
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = value << 6 | (next & 0x3F);
  }
  // Overlong forms and values beyond Unicode.
  if (value < least || value > 0x10FFFF) return 0;
  *code = value;
  return length;
}

void AppendUtf8(uint32_t code, std::string* out) {
  if (code < 0x80) {
    *out += char(code);
  } else if (code < 0x800) {
    *out += char(0xC0 | code >> 6);
    *out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += char(0xE0 | code >> 12);
    *out += char(0x80 | (code >> 6 & 0x3F));
    *out += char(0x80 | (code & 0x3F));
  } else {
    *out += char(0xF0 | code >> 18);
    *out += char(0x80 | (code >> 12 & 0x3F));
    *out += char(0x80 | (code >> 6 & 0x3F));
    *out += char(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    uint32_t code = 0;
    const int length = DecodeAt(text, at, &code);
    if (length == 0) {
      out += kReplacement;
      // Only one byte is skipped, so a valid character after a broken sequence survives: E2 82 41
      // gives two replacements, then "A".
      ++at;
      continue;
    }
    at += size_t(length);
    if (code < 0x10000) {
      out += char16_t(code);
    } else {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      code -= 0x10000;
      out += char16_t(0xD800 | code >> 10);
      out += char16_t(0xDC00 | (code & 0x3FF));
    }
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  // Three bytes per unit is the most needed, as a pair's two units take four.
  out.reserve(text.size() * 3);
  for (size_t at = 0; at < text.size(); ++at) {
    uint32_t code = text[at];
    const bool high = code >= 0xD800 && code <= 0xDBFF;
    // A surrogate without its partner skips this and is encoded alone in three bytes.
    if (high && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10 | (text[at + 1] - 0xDC00u));
      ++at;
    }
    AppendUtf8(code, &out);
  }
  return out;
}

#if defined(_WIN32)

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is UTF-16 on Windows");

std::wstring WideFromUtf8(std::string_view text) {
  const std::u16string wide = Utf16FromUtf8(text);
  // wchar_t and char16_t are distinct types even at equal size, so the units are copied across.
  return std::wstring(wide.begin(), wide.end());
}

std::string Utf8FromWide(std::wstring_view text) {
  return Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

#endif
