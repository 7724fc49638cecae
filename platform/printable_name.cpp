#include "platform/printable_name.h"

#include <cstddef>
#include <cstdint>

namespace {

bool IsControl(uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// The length of the valid UTF-8 sequence at text[at], or 0 when the bytes
// there are no valid sequence or encode a C1 control (U+0080 to U+009F),
// which terminals obey like the C0 ones.
size_t Utf8Length(const std::string& text, size_t at) {
  const uint8_t lead = static_cast<uint8_t>(text[at]);
  size_t length;
  uint32_t code;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const uint8_t next = static_cast<uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  // Overlong forms, surrogates, and the range beyond Unicode.
  const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  if (code >= 0x80 && code <= 0x9F) return 0;
  return length;
}

// The length of the character at text[at] when it may be shown as it is; 0
// when it must be escaped.
size_t PlainLength(const std::string& text, size_t at) {
  const uint8_t byte = static_cast<uint8_t>(text[at]);
  if (IsControl(byte)) return 0;
  if (byte < 0x80) return 1;
  return Utf8Length(text, at);
}

}  // namespace

std::string PrintableName(const std::string& name) {
  bool plain = true;
  for (size_t at = 0; at < name.size() && plain;) {
    const size_t length = PlainLength(name, at);
    plain = length != 0;
    at += length;
  }
  if (plain) return name;
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (size_t at = 0; at < name.size();) {
    const size_t length = PlainLength(name, at);
    if (length != 0) {
      if (name[at] == '"' || name[at] == '\\') out += '\\';
      out.append(name, at, length);
      at += length;
      continue;
    }
    const uint8_t byte = static_cast<uint8_t>(name[at++]);
    switch (byte) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
  }
  out += '"';
  return out;
}
