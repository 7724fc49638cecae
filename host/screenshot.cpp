#include "host/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "raster/screen_png.h"

std::atomic<int32_t> g_screenshotAsked{0};

namespace {

// The copy the writer encodes: set aside with the program, so taking a
// screenshot allocates nothing on the worker.
ScreenFrame g_shotFrame;
uint32_t g_shotFirst = 0;
uint32_t g_shotSecond = 0;
// 1 from the start of a writer until it has done everything but return.
std::atomic<int32_t> g_writerBusy{0};
// The writer's thread; touched by the worker, and by the destroy sequence
// once the worker has ended.
HANDLE g_writerThread = nullptr;

#ifdef _WIN32
const char kFolderSeparator = '\\';
#else
const char kFolderSeparator = '/';
#endif

std::string WorkingFolder() {
  DWORD needed = GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) return std::string();
  std::string folder(needed, '\0');
  DWORD length = GetCurrentDirectoryA(needed, folder.data());
  if (length == 0 || length >= needed) return std::string();
  folder.resize(length);
  return folder;
}

// Writes the bytes to `temporary`, then renames it to `target`; 0 after one
// line on standard error naming the file and the reason.
int WriteWhole(const std::vector<uint8_t>& bytes, const std::string& temporary, const std::string& target) {
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "lightsource: %s: cannot create the screenshot: %s\n", temporary.c_str(),
                 std::strerror(errno));
    return 0;
  }
  size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
  int closed = std::fclose(file);
  if (written != bytes.size() || closed != 0) {
    const char* reason = std::strerror(errno);
    std::remove(temporary.c_str());
    std::fprintf(stderr, "lightsource: %s: cannot write the screenshot: %s\n", temporary.c_str(), reason);
    return 0;
  }
#ifdef _WIN32
  // Renaming onto an existing name fails there: an older file of the same
  // frame makes way.
  std::remove(target.c_str());
#endif
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    const char* reason = std::strerror(errno);
    std::remove(temporary.c_str());
    std::fprintf(stderr, "lightsource: %s: cannot rename the screenshot into place: %s\n", target.c_str(),
                 reason);
    return 0;
  }
  return 1;
}

void WriteShot() {
  char name[kScreenshotNameSize];
  ScreenshotFileName(g_shotFirst, g_shotSecond, name, sizeof name);
  std::string folder = WorkingFolder();
  if (folder.empty()) {
    std::fprintf(stderr, "lightsource: %s: the working folder is unknown\n", name);
    return;
  }
  std::string target = folder;
  if (target.back() != kFolderSeparator && target.back() != '/') target += kFolderSeparator;
  target += name;
  std::vector<uint8_t> png;
  if (!EncodeScreenPng(g_shotFrame, kPngCompressionFast, &png)) {
    std::fprintf(stderr, "lightsource: %s: out of memory encoding the screenshot\n", target.c_str());
    return;
  }
  if (!WriteWhole(png, target + ".part", target)) return;
  std::printf("%s\n", target.c_str());
  std::fflush(stdout);
}

DWORD WINAPI WriterMain(LPVOID) {
  // No exception may leave the thread: a failed allocation of the path is
  // one more failure to report.
  try {
    WriteShot();
  } catch (...) {
    std::fprintf(stderr, "lightsource: out of memory writing the screenshot\n");
  }
  g_writerBusy.store(0);
  return 0;
}

void LetWriterGo() {
  if (g_writerThread == nullptr) return;
  WaitForSingleObject(g_writerThread, INFINITE);
  CloseHandle(g_writerThread);
  g_writerThread = nullptr;
}

}  // namespace

void ScreenshotFileName(uint32_t first, uint32_t second, char* name, int size) {
  std::snprintf(name, size_t(size), "lightsource-%lu-%lu.png", static_cast<unsigned long>(first),
                static_cast<unsigned long>(second));
}

void TakeScreenshotIfAsked(const ScreenFrame& frame, uint32_t first, uint32_t second) {
  // While a writer is busy the press stays noted; taking it clears it in
  // one step, so a press that comes meanwhile asks for the next frame.
  if (g_writerBusy.load() != 0 || g_screenshotAsked.exchange(0) == 0) return;
  // The last writer has done its work; its thread is about to return.
  LetWriterGo();
  std::memcpy(g_shotFrame.pixels, frame.pixels, sizeof g_shotFrame.pixels);
  g_shotFirst = first;
  g_shotSecond = second;
  g_writerBusy.store(1);
  DWORD id = 0;
  g_writerThread = CreateThread(nullptr, 0, WriterMain, nullptr, 0, &id);
  if (g_writerThread == nullptr) {
    g_writerBusy.store(0);
    std::fprintf(stderr, "lightsource: no thread for writing the screenshot\n");
  }
}

int ScreenshotWriterBusy() { return g_writerBusy.load() != 0 ? 1 : 0; }

void FinishScreenshot() {
  LetWriterGo();
  g_screenshotAsked.store(0);
}
