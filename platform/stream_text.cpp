#include "platform/stream_text.h"

#include <cstdarg>
#include <string>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>

#include "platform/utf16_text.h"
#else
#include <unistd.h>

#include <cerrno>
#endif

namespace {

#if defined(_WIN32)

// The handle behind the descriptor when it may be a console (a character
// device), else null. Whether it is one shows when it is written to: the
// console's own call refuses every other device.
HANDLE CharacterDeviceOf(int fd) {
  if (fd < 0) return nullptr;
  const intptr_t handle = _get_osfhandle(fd);
  if (handle == -1 || handle == -2) return nullptr;
  return GetFileType(reinterpret_cast<HANDLE>(handle)) == FILE_TYPE_CHAR ? reinterpret_cast<HANDLE>(handle)
                                                                         : nullptr;
}

constexpr int kNoConsole = -1;

// The text as characters on the console: 1 once all are shown, 0 when the
// console fails part way, kNoConsole when the handle is no console (and
// nothing was written).
int WriteConsoleText(HANDLE device, const char* text, size_t size) {
  const std::wstring wide = WideFromUtf8(std::string_view(text, size));
  // In pieces a console of any version takes, never between the two halves
  // of a character beyond the first 65,536.
  constexpr size_t kPiece = 8192;
  for (size_t at = 0; at < wide.size();) {
    size_t count = wide.size() - at < kPiece ? wide.size() - at : kPiece;
    if (at + count < wide.size() && wide[at + count - 1] >= 0xD800 && wide[at + count - 1] <= 0xDBFF) --count;
    DWORD written = 0;
    if (!WriteConsoleW(device, wide.data() + at, DWORD(count), &written, nullptr) || written == 0) {
      return at == 0 ? kNoConsole : 0;
    }
    at += written;
  }
  return 1;
}

#endif

int PutBytes(const std::string& text, FILE* stream) {
#if defined(_WIN32)
  if (HANDLE device = CharacterDeviceOf(_fileno(stream))) {
    // What the stream holds yet goes first, to keep the order.
    std::fflush(stream);
    const int shown = WriteConsoleText(device, text.data(), text.size());
    if (shown != kNoConsole) return shown ? int(text.size()) : -1;
  }
#endif
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return -1;
  return int(text.size());
}

}  // namespace

int PrintText(FILE* stream, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  if (length < 0) {
    va_end(again);
    return -1;
  }
  std::string text(size_t(length) + 1, '\0');
  std::vsnprintf(&text[0], text.size(), format, again);
  va_end(again);
  text.resize(size_t(length));
  return PutBytes(text, stream);
}

int PutText(const char* text, FILE* stream) { return PutBytes(text, stream) < 0 ? EOF : 0; }

int WriteDescriptorText(int fd, const char* text, size_t size) {
#if defined(_WIN32)
  if (HANDLE device = CharacterDeviceOf(fd)) {
    const int shown = WriteConsoleText(device, text, size);
    if (shown != kNoConsole) return shown;
  }
#endif
  size_t done = 0;
  while (done < size) {
#if defined(_WIN32)
    const int wrote = _write(fd, text + done, unsigned(size - done));
    if (wrote <= 0) return 0;
#else
    const ssize_t wrote = write(fd, text + done, size - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return 0;
#endif
    done += size_t(wrote);
  }
  return 1;
}
